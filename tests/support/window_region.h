#pragma once
// A region or command object of a window, found by its type as a test finds a control by its
// name: the window keeps them to itself.
#include <QObject>
#include <QtTest>

namespace tobrin::test {

template <typename Region>
Region& region(const QObject& window) {
    Region* found = window.findChild<Region*>();
    if (!found) qFatal("the window has no %s", Region::staticMetaObject.className());
    return *found;
}

}  // namespace tobrin::test
