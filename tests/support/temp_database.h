#pragma once
// Temporary databases made from the built template, removed with the object.
#include <QString>
#include <QTemporaryDir>

namespace tobrin::test {

class TempFolder {
public:
    TempFolder();
    QString path() const;                          // without a trailing separator
    QString file(const QString& name) const;       // path joined to name
    // A copy of the built template named `name` in this folder; its full path.
    QString copy_template(const QString& name = QStringLiteral("test.mdb")) const;

private:
    QTemporaryDir m_dir;
};

}  // namespace tobrin::test
