// QtPrompts shows real dialogs: each case opens one, answers it from a timer and checks
// what the user saw (buttons, default, icon, line breaks) and what the caller got back.
#include "platform/ui/qt_prompts.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace tobrin;

namespace {

// Runs handle on the first modal dialog that opens (polling, as exec() blocks the caller).
void when_dialog_opens(std::function<void(QWidget*)> handle) {
    // The timer has no parent and outlives this function, which returns before the dialog opens;
    // deleteLater frees it once control is back in the event loop.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The handler is captured by value, so it is still there when the timer fires after
    // when_dialog_opens has returned.
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        // This polls every 10 ms and does nothing until a modal widget is up.
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        // The timer is stopped before handle runs, so only the first dialog seen is handled, even
        // if handle leaves a dialog open.
        timer->stop();
        timer->deleteLater();
        handle(dialog);
    });
    timer->start();
}

// The message box is gone once message_box returns, so the handler copies what it showed into
// this.
struct SeenBox {
    QString text, title;
    QMessageBox::StandardButtons buttons;
    // These defaults stay if the handler met some other dialog, and then the comparisons against
    // the expected row fail.
    QMessageBox::StandardButton default_button = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget* parent = nullptr;
};

}  // namespace

class QtPromptsTest : public QObject {
    Q_OBJECT

  private slots:
    // press: the button to click, or NoButton to press Enter (which answers the default).
    void message_box_data() {
        // All columns are ints, so QMessageBox flags and box_answer values compare as plain
        // numbers.
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("default_button");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("answer");
        const int yes_no = QMessageBox::Yes | QMessageBox::No;
        QTest::newRow("0 OK") << 0 << int(QMessageBox::NoButton) << int(QMessageBox::Ok)
                              << int(QMessageBox::Ok) << int(QMessageBox::NoIcon) << box_answer::ok;
        QTest::newRow("4 Enter answers Yes")
            << 4 << int(QMessageBox::NoButton) << yes_no << int(QMessageBox::Yes)
            << int(QMessageBox::NoIcon) << box_answer::yes;
        QTest::newRow("4 No clicked")
            << 4 << int(QMessageBox::No) << yes_no << int(QMessageBox::Yes)
            << int(QMessageBox::NoIcon) << box_answer::no;
        QTest::newRow("260 Enter answers No")
            << 260 << int(QMessageBox::NoButton) << yes_no << int(QMessageBox::No)
            << int(QMessageBox::NoIcon) << box_answer::no;
        QTest::newRow("260 Yes clicked")
            << 260 << int(QMessageBox::Yes) << yes_no << int(QMessageBox::No)
            << int(QMessageBox::NoIcon) << box_answer::yes;
        QTest::newRow("48 exclamation")
            << 48 << int(QMessageBox::Ok) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
            << int(QMessageBox::Warning) << box_answer::ok;
        QTest::newRow("52 Yes/No exclamation")
            << 52 << int(QMessageBox::No) << yes_no << int(QMessageBox::Yes)
            << int(QMessageBox::Warning) << box_answer::no;
    }
    void message_box() {
        QFETCH(int, style);
        QFETCH(int, press);
        QFETCH(int, buttons);
        QFETCH(int, default_button);
        QFETCH(int, icon);
        QFETCH(int, answer);
        QWidget owner;
        QtPrompts prompts(&owner);
        SeenBox seen;
        when_dialog_opens([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            // Any dialog that is not a message box is closed so that exec returns. Both branches
            // return bool, so the lambda's deduced type agrees, and std::function<void(QWidget*)>
            // drops the value.
            if (!box) return dialog->close();
            seen = {box->text(),
                    box->windowTitle(),
                    box->standardButtons(),
                    box->defaultButton() ? box->standardButton(box->defaultButton())
                                         : QMessageBox::NoButton,
                    box->icon(),
                    box->parentWidget()};
            // Enter triggers the default button, so the answer checks which button the box made
            // default.
            if (press == QMessageBox::NoButton)
                QTest::keyClick(box, Qt::Key_Return);
            else
                box->button(QMessageBox::StandardButton(press))->click();
            return true;
        });

        // The text mixes a lone CR, a CR LF and a lone LF; the box must show each of them as a
        // single LF.
        const int result =
            prompts.message_box(QStringLiteral("削除しますか。\r全件\r\nです。\n終わり"), style);

        QCOMPARE(result, answer);
        QCOMPARE(int(seen.buttons), buttons);
        QCOMPARE(int(seen.default_button), default_button);
        QCOMPARE(int(seen.icon), icon);
        QCOMPARE(seen.text, QStringLiteral("削除しますか。\n全件\nです。\n終わり"));
        QCOMPARE(seen.title, QStringLiteral("Tobrin"));
        // The widget given to QtPrompts must become the box's parent.
        QCOMPARE(seen.parent, &owner);
    }

    // Texts that look like markup are shown as typed (subjects and paths reach boxes).
    void message_box_shows_plain_text() {
        // This is built with no owner, so the box has no parent widget.
        QtPrompts prompts;
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        when_dialog_opens([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (!box) return dialog->close();
            shown = box->text();
            format = box->textFormat();
            box->button(QMessageBox::Ok)->click();
            return true;
        });
        prompts.message_box(QStringLiteral("<b>題名</b>"), box_style::ok, QStringLiteral("題"));
        QCOMPARE(shown, QStringLiteral("<b>題名</b>"));
        QCOMPARE(format, Qt::PlainText);
    }

    void input_box_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK gives the text") << true << QStringLiteral("1999/01/10");
        QTest::newRow("cancel gives empty") << false << QString();
    }
    void input_box() {
        QFETCH(bool, accept);
        QFETCH(QString, expected);
        QWidget owner;
        QtPrompts prompts(&owner);
        QString label, title, initial;
        when_dialog_opens([&](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            if (!input) return dialog->close();
            label = input->labelText();
            title = input->windowTitle();
            // The initial value is read before the handler overwrites it. On OK the caller gets
            // the overwritten text, not the initial one; on cancel it gets an empty string.
            initial = input->textValue();
            input->setTextValue(QStringLiteral("1999/01/10"));
            accept ? input->accept() : input->reject();
            return true;
        });

        const QString result =
            prompts.input_box(QStringLiteral("基準日を\r\n入力してください"),
                              QStringLiteral("基準日"), QStringLiteral("1999/01/01"));
        QCOMPARE(result, expected);
        QCOMPARE(label, QStringLiteral("基準日を\n入力してください"));
        QCOMPARE(title, QStringLiteral("基準日"));
        QCOMPARE(initial, QStringLiteral("1999/01/01"));
    }
};

// Unlike the file tests, this needs QTEST_MAIN, because dialogs need a QApplication.
QTEST_MAIN(QtPromptsTest)
#include "qt_prompts_test.moc"
