#pragma once
// Answering a modal dialog from a test: exec() does not return to the test until the dialog
// closes, so the answer runs from the event loop as soon as a dialog of the type asked for is
// the active modal window and its own event loop runs (a dialog answered while it is still
// being shown would leave its loop waiting for ever). No test waits for ever on a dialog: a
// modal window still open long after the answer (which did not close it), or open instead of
// the dialog asked for, is closed and the test fails.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace tobrin::test {

// Closes every visible modal window; true when there was one.
inline bool close_open_modals() {
    bool closed = false;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->isVisible()) break;
        closed = true;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        if (modal->isVisible()) modal->hide();
    }
    return closed;
}

template <typename T>
void answer_next_modal(std::function<void(T*)> answer, QWidget* not_this = nullptr) {
    constexpr qint64 give_up_ms = 5'000;  // no modal window at all came
    constexpr qint64 stuck_ms = 30'000;   // a modal window stays open
    struct Watch {
        QPointer<QWidget> skip;
        QPointer<T> answered;
        bool answering_done = false;
        int armed_level = 0;
        QElapsedTimer since;
    };
    auto watch = std::make_shared<Watch>();
    watch->skip = not_this;
    watch->armed_level = QThread::currentThread()->loopLevel();
    watch->since.start();
    // Owned by the application, so a watch still running when the tests end is freed.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    const auto finish = [timer] {
        timer->stop();
        timer->deleteLater();
    };
    QObject::connect(timer, &QTimer::timeout, [watch, answer, finish] {
        if (watch->answering_done) {
            if (!watch->answered || !watch->answered->isVisible()) return finish();
            if (watch->since.elapsed() < stuck_ms) return;
            finish();
            close_open_modals();
            QTest::qFail("the answered dialog stayed open", __FILE__, __LINE__);
            return;
        }
        T* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog && dialog != watch->skip.data() && dialog->isVisible() &&
            QThread::currentThread()->loopLevel() > watch->armed_level) {
            watch->answered = dialog;
            watch->answering_done = true;
            watch->since.restart();
            answer(dialog);
            return;
        }
        const bool other_open =
            QApplication::activeModalWidget() && QApplication::activeModalWidget()->isVisible();
        if (!other_open && watch->since.elapsed() > give_up_ms) {
            finish();
            qWarning("answer_next_modal: no dialog appeared");
        } else if (other_open && watch->since.elapsed() > stuck_ms) {
            finish();
            close_open_modals();
            QTest::qFail("another modal window came instead of the dialog awaited", __FILE__,
                         __LINE__);
        }
    });
    timer->start();
}

}  // namespace tobrin::test
