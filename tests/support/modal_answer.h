#pragma once
// Answering a modal dialog from a test: exec() does not return to the test until the dialog
// closes, so the answer runs from the event loop as soon as a dialog of the type asked for is
// the active modal window.
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace tobrin::test {

template <typename T>
void answer_next_modal(std::function<void(T*)> answer, QWidget* not_this = nullptr) {
    auto* timer = new QTimer;
    QPointer<QWidget> skip(not_this);
    int tries = 0;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, skip, tries]() mutable {
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && dialog != skip.data() && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        } else if (++tries > 500) {
            timer->stop();
            timer->deleteLater();
            qWarning("answer_next_modal: no dialog appeared");
        }
    });
    timer->start();
}

}  // namespace tobrin::test
