// The log creation commands in the Log window: ＬＯＧ作成 on the clipboard's text with the
// progress panel and its STOP button, the base-date variant, and the continuous processing
// of the transfer folder.
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include "log_window_fixture.h"
#include "logwin/ui/log_creation_window_commands.h"
#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/progress_panel.h"
#include "logwin/ui/record_view.h"
#include "platform/ui/data_control.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Prompts that copy a capture to the clipboard while the input box is open, as a user may,
// and note the pointer each box is shown with.
class CopyingPrompts : public ScriptedPrompts {
  public:
    QString copied;
    QList<Qt::CursorShape> pointers;

    int message_box(const QString& text, int style, const QString& title) override {
        pointers << pointer();
        return ScriptedPrompts::message_box(text, style, title);
    }
    QString input_box(const QString& prompt, const QString& title,
                      const QString& default_text) override {
        pointers << pointer();
        if (!copied.isEmpty()) QGuiApplication::clipboard()->setText(copied);
        return ScriptedPrompts::input_box(prompt, title, default_text);
    }
    static Qt::CursorShape pointer() {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor ? cursor->shape() : Qt::ArrowCursor;
    }
};

// Enough messages that the import runs across several turns of the event loop.
constexpr int long_capture = 50000;

void put_on_clipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// Every stored row is a whole message: its fields are those of the message its number names.
void verify_whole_messages(const std::vector<StoredMessage>& rows) {
    for (const StoredMessage& row : rows) {
        const QString n = row.number;
        QCOMPARE(row.poster, QStringLiteral("p") + n);
        QCOMPARE(row.subject, QStringLiteral("s") + n);
        QCOMPARE(row.body, QStringLiteral("body ") + n);
    }
}

// Runs `act` from a timer once the bar of a long run has moved: by then the import is
// under way, and the timer can only fire if the import lets events run.
void when_long_import_moves(WindowFixture& f, std::function<void()> act) {
    ProgressPanel& panel = region<ProgressPanel>(f.log());
    auto fired = std::make_shared<bool>(false);
    QObject::connect(panel.progress_bar1(), &QProgressBar::valueChanged, &panel,
                     [&panel, fired, act](int value) {
                         if (*fired || value == 0 || panel.steps().progress_total() < 100000)
                             return;
                         *fired = true;
                         QTimer::singleShot(0, &panel, act);
                     });
}

}  // namespace

class LogCreationWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // The capture's messages are stored, the count is told, and the window shows the last
    // of them with the counter at N/N; the toolbar's "start" runs the same command.
    void log_create_stores_and_shows_the_last_message_data() {
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("menu") << false;
        QTest::newRow("toolbar") << true;
    }
    void log_create_stores_and_shows_the_last_message() {
        QFETCH(bool, toolbar);
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        put_on_clipboard(board_capture(1, 3));
        if (toolbar)
            region<LogToolbar>(f.log()).button(QStringLiteral("start"))->trigger();
        else
            f.action(Command::menu_log)->trigger();

        QCOMPARE(f.prompts.texts(), QStringList{"登録 : 3　重複 : 0"});
        const auto rows = stored_messages(*f.log().session().log_db);
        QCOMPARE(rows.size(), size_t(3));
        RecordView& view = region<RecordView>(f.log());
        QCOMPARE(view.count_text()->text(), QStringLiteral("3/3"));
        QCOMPARE(view.text2(1)->text(), QStringLiteral("3"));
        QCOMPARE(view.text2(3)->text(), QStringLiteral("s3"));
        QCOMPARE(view.rich_text_box1()->toPlainText(), QStringLiteral("body 3"));
        QVERIFY(!region<ProgressPanel>(f.log()).sspanel2()->isVisible());
        QVERIFY(!f.state.base_date.isEmpty());  // today, kept for the rest of the run
    }

    // Pasting the same capture again stores nothing and leaves the displayed set alone.
    void duplicates_only_leave_the_display() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        put_on_clipboard(board_capture(1, 3));
        f.action(Command::menu_log)->trigger();
        RecordView& view = region<RecordView>(f.log());
        region<DataControl>(f.log()).move_first();
        QCOMPARE(view.count_text()->text(), QStringLiteral("1/3"));

        f.action(Command::menu_log)->trigger();
        QCOMPARE(f.prompts.texts().last(), QStringLiteral("登録 : 0　重複 : 3"));
        QCOMPARE(view.text2(1)->text(), QStringLiteral("1"));
    }

    // STOP during a long import: what was stored before it stays, whole messages only,
    // and the count told is the count stored.
    void stop_during_a_long_import() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        ProgressPanel& panel = region<ProgressPanel>(f.log());
        bool panel_seen = false;
        when_long_import_moves(f, [&] {
            panel_seen = panel.sspanel2()->isVisible();
            QTest::mouseClick(panel.sscommand9(), Qt::LeftButton);
        });
        put_on_clipboard(board_capture(1, long_capture));
        f.action(Command::menu_log)->trigger();

        QVERIFY(panel_seen);
        const auto rows = stored_messages(*f.log().session().log_db);
        QVERIFY(rows.size() > 0);
        QVERIFY(rows.size() < size_t(long_capture));
        verify_whole_messages(rows);
        QCOMPARE(f.prompts.texts(),
                 QStringList{QStringLiteral("登録 : %1　重複 : 0").arg(rows.size())});
        QCOMPARE(f.state.stop_flag, 0);
        QVERIFY(!panel.sspanel2()->isVisible());
    }

    // While the import runs the window takes no other command; closing it stops the
    // import, and the window closes once the import has ended.
    void closing_during_an_import_stops_it_first() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        bool second_run = false;
        QObject::connect(f.action(Command::menu_log), &QAction::triggered,
                         [&] { second_run = f.log().document().is_busy(); });
        when_long_import_moves(f, [&] {
            // A click on the toolbar's "start" and the window's close box.
            QToolBar* toolbar = region<LogToolbar>(f.log()).toolbar1();
            QWidget* start = toolbar->widgetForAction(
                region<LogToolbar>(f.log()).button(QStringLiteral("start")));
            QTest::mouseClick(start, Qt::LeftButton);
            f.log().close();
        });
        put_on_clipboard(board_capture(1, long_capture));
        f.action(Command::menu_log)->trigger();

        QVERIFY(!second_run);
        QCOMPARE(f.prompts.texts().size(), 1);
        QVERIFY(f.log().isVisible());
        QTRY_VERIFY(!f.log().isVisible());
    }

    // No database open: a message, nothing else.
    void log_create_without_a_database() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        f.log().close_database();
        put_on_clipboard(board_capture(1, 2));
        f.action(Command::menu_log)->trigger();
        QCOMPARE(f.prompts.texts(), QStringList{"データが開かれていません。"});
    }

    // Cancelling the base-date prompt imports nothing; a date given in the prompt's own
    // form is used for that import only.
    void base_date_prompt() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        put_on_clipboard(board_capture(1, 2));
        f.prompts.input_answers << QString();
        f.action(Command::menu_log2)->trigger();
        QVERIFY(stored_messages(*f.log().session().log_db).empty());
        QCOMPARE(f.prompts.prompts.size(), 1);
        QVERIFY(f.prompts.prompts[0].input);
        QCOMPARE(f.prompts.prompts[0].text,
                 QStringLiteral("基準日指定を指定しＬＯＧを作成します。\r\n例）９９／０１／０１"));

        f.prompts.input_answers << QStringLiteral("99/06/01");
        f.action(Command::menu_log2)->trigger();
        QCOMPARE(f.prompts.texts().last(), QStringLiteral("登録 : 2　重複 : 0"));
        QCOMPARE(region<RecordView>(f.log()).count_text()->text(), QStringLiteral("2/2"));
        QCOMPARE(f.state.base_date, QString());
    }

    // The base-date command takes the clipboard's text once its prompt is answered; the
    // pointer is the hourglass while the messages are stored, and back before the result.
    void base_date_command_reads_the_clipboard_after_its_prompt() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        CopyingPrompts prompts;
        f.log().set_prompts(&prompts);
        put_on_clipboard(QStringLiteral("not a capture"));
        prompts.copied = board_capture(1, 3);
        prompts.input_answers << QStringLiteral("99/06/01");
        // The positions told while storing; the full bar of the completion comes after the
        // pointer is back.
        QList<Qt::CursorShape> while_running;
        QProgressBar* bar = region<ProgressPanel>(f.log()).progress_bar1();
        QObject::connect(bar, &QProgressBar::valueChanged, [&while_running, bar](int value) {
            if (value > 0 && value < bar->maximum()) while_running << CopyingPrompts::pointer();
        });
        f.action(Command::menu_log2)->trigger();

        QCOMPARE(prompts.texts().last(), QStringLiteral("登録 : 3　重複 : 0"));
        QCOMPARE(stored_messages(*f.log().session().log_db).size(), size_t(3));
        QVERIFY(!while_running.isEmpty());
        for (Qt::CursorShape shape : while_running) QCOMPARE(shape, Qt::WaitCursor);
        QCOMPARE(prompts.pointers, (QList<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Ctrl+R: a file with duplicates stays in the transfer folder, an all-new one goes; the
    // panel's caption ends with the last file's result and the display is refreshed at the end.
    void continuous_processing_keeps_files_with_duplicates() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        put_on_clipboard(board_capture(1, 2));
        f.action(Command::menu_log)->trigger();
        f.prompts.prompts.clear();

        const QString transfer = f.state.setting_rec.TensouHld;
        QDir().mkpath(transfer);
        auto write = [&](const QString& name, const QString& text) {
            QFile file(transfer + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        };
        write(QStringLiteral("a.txt"), board_capture(2, 3));  // message 2 is stored already
        write(QStringLiteral("b.txt"), board_capture(10, 2));
        // The entry is hidden: the user starts it with its key, reading a message.
        QApplication::setActiveWindow(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        region<RecordView>(f.log()).rich_text_box1()->setFocus();
        QTest::keyClick(f.window.get(), Qt::Key_R, Qt::ControlModifier);

        QCOMPARE(QDir(transfer).entryList(QDir::Files), QStringList{"a.txt"});
        QVERIFY(f.prompts.texts().isEmpty());
        QCOMPARE(region<ProgressPanel>(f.log()).caption(), QStringLiteral("登録 : 2　重複 : 0"));
        QCOMPARE(stored_messages(*f.log().session().log_db).size(), size_t(6));
        QCOMPARE(region<RecordView>(f.log()).count_text()->text(), QStringLiteral("6/6"));
        QCOMPARE(QGuiApplication::clipboard()->text(), board_capture(10, 2));
    }

    // STOP ends the whole run: the stopped file and those after it stay.
    void continuous_processing_keeps_a_stopped_file() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        const QString transfer = f.state.setting_rec.TensouHld;
        QDir().mkpath(transfer);
        for (const auto& [name, text] :
             {std::pair{QStringLiteral("a.txt"), board_capture(1, long_capture)},
              std::pair{QStringLiteral("b.txt"), board_capture(long_capture + 1, 2)}}) {
            QFile file(transfer + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        when_long_import_moves(f, [&] {
            QTest::mouseClick(region<ProgressPanel>(f.log()).sscommand9(), Qt::LeftButton);
        });
        f.action(Command::menu_renzoku)->trigger();

        QCOMPARE(QDir(transfer).entryList(QDir::Files), (QStringList{"a.txt", "b.txt"}));
        const auto rows = stored_messages(*f.log().session().log_db);
        QVERIFY(rows.size() > 0 && rows.size() < size_t(long_capture));
        verify_whole_messages(rows);
        QCOMPARE(region<RecordView>(f.log()).count_text()->text(),
                 QStringLiteral("%1/%1").arg(rows.size()));
    }

    // The panel redraws its label only when the position enters a new twentieth, and shows
    // the bar, the scale and the times.
    void panel_draws_twentieths() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        ProgressPanel& panel = region<ProgressPanel>(f.log());
        QCOMPARE(panel.label4(0)->text(), QStringLiteral("  0"));
        QCOMPARE(panel.label4(1)->text(), QStringLiteral("50"));
        QCOMPARE(panel.label4(2)->text(), QStringLiteral("100"));
        QCOMPARE(panel.label6()->text(), QStringLiteral("処理中"));

        int redraws = 0;
        QString drawn;
        panel.dsp_ProgressBar(progress_code::open, 100);
        QVERIFY(panel.sspanel2()->isVisible());
        QCOMPARE(panel.progress_bar1()->maximum(), 100);
        QCOMPARE(panel.progress_bar1()->value(), 0);
        for (int p = 1; p <= 100; ++p) {
            panel.label5()->clear();
            panel.dsp_ProgressBar(p, 0);
            if (panel.label5()->text().isEmpty()) continue;
            ++redraws;
            drawn = panel.label5()->text();
        }
        QCOMPARE(redraws, 21);
        QCOMPARE(panel.progress_bar1()->value(), 98);  // the last redraw: position 98 opens step 20
        QVERIFY2(drawn.startsWith(QStringLiteral("経過 00:00:")), qPrintable(drawn));
        QVERIFY2(drawn.contains(QStringLiteral("　残り ")), qPrintable(drawn));
        panel.dsp_ProgressBar(progress_code::complete, 0);
        QCOMPARE(panel.progress_bar1()->value(), 100);
        QVERIFY(panel.label5()->text().startsWith(QStringLiteral("経過時間 ")));
        panel.dsp_ProgressBar(progress_code::close, 0);
        QVERIFY(!panel.sspanel2()->isVisible());
        QCOMPARE(panel.progress_bar1()->value(), 0);

        // A total below 10 has no step: every position redraws.
        panel.dsp_ProgressBar(progress_code::open, 8);
        redraws = 0;
        for (int p = 1; p <= 8; ++p) {
            panel.label5()->clear();
            panel.dsp_ProgressBar(p, 0);
            if (!panel.label5()->text().isEmpty()) ++redraws;
        }
        QCOMPARE(redraws, 8);
        panel.dsp_ProgressBar(progress_code::close, 0);
    }
};

QTEST_MAIN(LogCreationWindowTest)
#include "log_creation_window_test.moc"
