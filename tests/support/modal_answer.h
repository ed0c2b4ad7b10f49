#pragma once
// Answering a modal dialog from a test. exec() does not return to the test until the dialog
// closes, so the answer is armed before the action that opens the dialog, and it runs from
// the dialog's own event loop once the dialog has been shown (a dialog answered while it is
// still being shown would leave its loop waiting for ever).
//
// The armed answer, a ModalAnswer, names the dialog by its window title and checks itself
// where it goes out of scope (or in wait()): a dialog that never came fails the test with
// that title. One that opens after the action returned is waited for, by its Show event, up
// to a bound far above any machine's delay. No test hangs on a dialog: a modal window that
// no armed answer awaits, one of another title, and a dialog still open long after its answer
// are closed and fail the test.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

namespace tobrin::test {

namespace modal_detail {

// How long a dialog may take to come after the action that opens it returned, and how long
// an answered dialog may stay open: only a broken test or program waits that long.
constexpr int bound_ms = 30'000;

struct Watch {
    QString title;
    std::function<bool(QWidget*)> has_type;
    std::function<void(QWidget*)> answer;
    QPointer<QWidget> dialog;  // the dialog answered, once shown
    QPointer<QTimer> stuck;    // fires when the answered dialog stays open
    bool shown = false;
    bool answered = false;
    QString failure;  // why the watch failed, when it did

    bool closed() const { return answered && (!dialog || !dialog->isVisible()); }
};

inline QString quoted(const QString& title) { return QStringLiteral("\u300C%1\u300D").arg(title); }

// Runs `act` on the dialog from the dialog's own event loop: a call posted while it is being
// shown waits until exec() has entered its loop.
inline void from_dialog_loop(QWidget* dialog, int level_at_show, std::function<void()> act) {
    QPointer<QWidget> guard(dialog);
    QMetaObject::invokeMethod(
        qApp,
        [guard, level_at_show, act] {
            if (!guard || !guard->isVisible()) return;
            if (QThread::currentThread()->loopLevel() <= level_at_show)
                return from_dialog_loop(guard, level_at_show, act);
            act();
        },
        Qt::QueuedConnection);
}

inline void reject_later(QWidget* dialog, int level_at_show) {
    from_dialog_loop(dialog, level_at_show, [dialog = QPointer<QWidget>(dialog)] {
        if (!dialog) return;
        if (auto* modal = qobject_cast<QDialog*>(dialog.data()))
            modal->done(QDialog::Rejected);
        else
            dialog->close();
    });
}

// One filter on the application sees every modal window shown while answers are armed (from
// the arming until the answer's check).
class Watcher : public QObject {
  public:
    std::vector<std::shared_ptr<Watch>> armed;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show || armed.empty()) return false;
        auto* window = qobject_cast<QWidget*>(object);
        if (!window || !window->isWindow() || !window->isModal()) return false;
        const int level = QThread::currentThread()->loopLevel();
        QStringList awaited;
        std::shared_ptr<Watch> same_type;
        for (const std::shared_ptr<Watch>& watch : armed) {
            if (watch->shown) continue;
            awaited << quoted(watch->title);
            if (!watch->has_type(window)) continue;
            if (window->windowTitle() == watch->title) {
                take(watch, window, level);
                return false;
            }
            if (!same_type) same_type = watch;
        }
        // A modal window no answer awaits would hold the test in exec() for ever.
        const QString came = quoted(window->windowTitle());
        if (same_type)
            same_type->failure = QStringLiteral("the dialog %1 came where %2 was awaited")
                                     .arg(came, quoted(same_type->title));
        else
            QTest::qFail(qPrintable(QStringLiteral("the modal window %1 came while %2")
                                        .arg(came, awaited.isEmpty()
                                                       ? QStringLiteral("no dialog was awaited")
                                                       : awaited.join(QStringLiteral(", ")) +
                                                             QStringLiteral(" was awaited"))),
                         __FILE__, __LINE__);
        reject_later(window, level);
        return false;
    }

  private:
    static void take(const std::shared_ptr<Watch>& watch, QWidget* dialog, int level) {
        watch->shown = true;
        watch->dialog = dialog;
        from_dialog_loop(dialog, level, [watch, dialog = QPointer<QWidget>(dialog), level] {
            watch->answered = true;
            watch->answer(dialog);
            // An answer that did not close its dialog would hold the test in exec() for ever.
            watch->stuck = new QTimer(qApp);
            watch->stuck->setSingleShot(true);
            QObject::connect(watch->stuck, &QTimer::timeout, [watch, dialog, level] {
                if (!dialog || !dialog->isVisible()) return;
                watch->failure = QStringLiteral("the dialog %1 stayed open after its answer")
                                     .arg(quoted(watch->title));
                QTest::qFail(qPrintable(watch->failure), __FILE__, __LINE__);
                reject_later(dialog, level);
            });
            watch->stuck->start(bound_ms);
        });
    }
};

inline Watcher& watcher() {
    static QPointer<Watcher> instance;
    if (!instance) {
        instance = new Watcher;
        instance->setParent(qApp);
        qApp->installEventFilter(instance);
    }
    return *instance;
}

}  // namespace modal_detail

// An answer armed for the next modal dialog of a type and title; see the top of this file.
class [[nodiscard]] ModalAnswer {
  public:
    explicit ModalAnswer(std::shared_ptr<modal_detail::Watch> watch) : m_watch(std::move(watch)) {
        modal_detail::watcher().armed.push_back(m_watch);
    }
    ModalAnswer(ModalAnswer&& other) noexcept = default;
    ModalAnswer& operator=(ModalAnswer&&) = delete;
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    // Fails the test unless the dialog came, was answered and closed (unless the test has
    // already failed).
    ~ModalAnswer() {
        if (!m_watch) return;
        if (!QTest::currentTestFailed() && !wait())
            QTest::qFail(qPrintable(failure()), __FILE__, __LINE__);
        std::erase(modal_detail::watcher().armed, m_watch);
        if (m_watch->stuck) m_watch->stuck->deleteLater();
    }

    // Waits, by events, for the dialog to come, be answered and close; false when it did not
    // (failure() says why).
    bool wait() const {
        modal_detail::Watch& watch = *m_watch;
        const bool ended =
            QTest::qWaitFor([&watch] { return watch.closed() || !watch.failure.isEmpty(); },
                            modal_detail::bound_ms);
        return ended && watch.failure.isEmpty();
    }

    // True once the dialog was answered and has closed.
    bool done() const { return m_watch->closed() && m_watch->failure.isEmpty(); }

    QString failure() const {
        const modal_detail::Watch& watch = *m_watch;
        if (!watch.failure.isEmpty()) return watch.failure;
        const QString title = modal_detail::quoted(watch.title);
        if (!watch.shown) return QStringLiteral("the dialog %1 did not appear").arg(title);
        if (!watch.answered) return QStringLiteral("the dialog %1 was not answered").arg(title);
        return QStringLiteral("the dialog %1 did not close").arg(title);
    }

  private:
    std::shared_ptr<modal_detail::Watch> m_watch;
};

// Arms `answer` for the next modal dialog of type T whose window title is `title`.
template <typename T>
ModalAnswer answer_next_modal(const QString& title, std::function<void(T*)> answer) {
    auto watch = std::make_shared<modal_detail::Watch>();
    watch->title = title;
    watch->has_type = [](QWidget* window) { return qobject_cast<T*>(window) != nullptr; };
    watch->answer = [answer = std::move(answer)](QWidget* window) {
        answer(qobject_cast<T*>(window));
    };
    return ModalAnswer(std::move(watch));
}

}  // namespace tobrin::test
