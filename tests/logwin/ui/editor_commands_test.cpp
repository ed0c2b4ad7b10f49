// The Log window's commands that show texts and open addresses: 一覧表示 (menu and toolbar)
// putting the result list on the clipboard and in the Editor, the question above 100
// messages, ReadMe.txt, the About box, the support page and the browse menu with its
// safety rule, driven through the real window.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QtTest>

#include "app/ui/about_box.h"
#include "editor/ui/editor_window.h"
#include "log_window_fixture.h"
#include "logwin/ui/log_toolbar.h"
#include "platform/cp932.h"
#include "platform/storage/database.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/desktop_opener.h"
#include "search/result_list.h"
#include "support/recording_opener.h"
#include "support/sql_fixture.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// A recursive CTE fills ログ with count rows, row i getting BBS 1, number i, title 題名i, poster pi, a
// fixed date and body; count 3 gives titles 題名1 to 題名3.
void insert_messages(const QString& path, int count) {
    exec_sql(path, QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO \"ログ\" (BBS, \"番号\", \"題名\", \"投稿者\", \"投稿日\", "
                       "\"内容\") SELECT 1, i, '題名' || i, 'p' || i, '1999-05-12 10:00:00', "
                       "'本文 ' || i FROM n")
                       .arg(count));
}

// The list the text function makes of the whole table in ID order.
QString expected_list(const QString& path, const OptionRec& options) {
    // Opens the file on its own connection and formats the whole table with the same options, so
    // the expectation follows the formatter instead of a fixed text.
    const auto db = Database::open(path);
    const auto rs = db->open_recordset(QStringLiteral("ログ"));
    const auto shown = rs->open_recordset();
    return result_list_text(*shown, options);
}

void add_format(const QString& path, const QString& name, const QString& address) {
    // A null name or address becomes SQL NULL; single quotes in the name are doubled so it's is
    // stored intact, while the address is quoted as given. The column is spelled adress as in the
    // table.
    exec_sql(path, QStringLiteral("INSERT INTO format (name, adress) VALUES (%1, %2)")
                       .arg(name.isNull() ? QStringLiteral("NULL")
                                          : QLatin1Char('\'') +
                                                QString(name).replace(QLatin1Char('\''),
                                                                      QStringLiteral("''")) +
                                                QLatin1Char('\''),
                            address.isNull() ? QStringLiteral("NULL")
                                             : QLatin1Char('\'') + address + QLatin1Char('\'')));
}

// The browse menu's visible entries as captions.
QStringList browse_entries(WindowFixture& f) {
    QStringList captions;
    // Hidden actions are skipped and separators become -, giving the menu's captions in order.
    for (const QAction* a : region<LogMenus>(f.log()).menu(MenuKey::menu_Internet)->actions())
        if (a->isVisible()) captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

// Closes an open Editor by answering No to its closing question, then waits until open_editor
// returns null, so the next test starts without one.
void close_editor() {
    if (EditorWindow* editor = open_editor()) {
        ScriptedPrompts no;
        no.box_answers.clear();
        no.box_answers.enqueue(box_answer::no);
        editor->set_prompts(&no);
        editor->close();
        QTRY_VERIFY(!open_editor());
    }
}

}  // namespace

class EditorCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() {
        close_editor();
        // Each test's RecordingOpener is a local that ends with the test, so the shell opener is
        // reset to nullptr here.
        replace_shell_opener(nullptr);
    }

    void result_list_shown_data() {
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("menu") << false;
        QTest::newRow("toolbar dsp") << true;
    }

    // Three messages: the text function's list on the clipboard and in the Editor, which
    // counts it as unchanged; a second list in the open window asks on closing.
    void result_list_shown() {
        QFETCH(bool, toolbar);
        WindowFixture f;
        const QString path = f.make_database(QStringLiteral("log.mdb"));
        insert_messages(path, 3);
        f.open();
        set_clipboard_text(QStringLiteral("before"));
        // The toolbar row triggers the dsp button's action, the other row the menu command.
        QAction* command = toolbar ? region<LogToolbar>(f.log()).button(QStringLiteral("dsp"))
                                   : f.action(Command::menu_dsp);
        QVERIFY(command->isEnabled());
        command->trigger();

        const QString expected = expected_list(path, f.state.option_rec);
        // The last of the three messages is in the expected list, so it is not empty.
        QVERIFY(expected.contains(QStringLiteral("題名3")));
        QCOMPARE(clipboard_text(), std::optional<QString>(expected));
        EditorWindow* editor = open_editor();
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), expected);
        // After the first list the Editor flag is 0 and the editor mode 0.
        QCOMPARE(editor->changed_flag(), 0);
        QCOMPARE(f.state.editor_mode, 0);
        QVERIFY(f.prompts.texts().isEmpty());

        command->trigger();
        QCOMPARE(open_editor(), editor);
        // A second list reuses the open Editor and sets its flag to -1, which makes closing ask.
        QCOMPARE(editor->changed_flag(), -1);
        ScriptedPrompts asked;
        asked.box_answers.clear();
        asked.box_answers.enqueue(box_answer::no);
        editor->set_prompts(&asked);
        editor->close();
        QCOMPARE(asked.texts(), QStringList{"データーが変更されています。登録しますか？"});
    }

    // 101 messages: the question; No changes nothing (clipboard, no Editor); Yes lists all.
    void question_above_100() {
        WindowFixture f;
        const QString path = f.make_database(QStringLiteral("log.mdb"));
        insert_messages(path, 101);
        f.open();
        set_clipboard_text(QStringLiteral("before"));
        // The answer queue is emptied first, so No is the only answer given.
        f.prompts.box_answers.clear();
        f.prompts.box_answers.enqueue(box_answer::no);
        f.action(Command::menu_dsp)->trigger();
        // 101 is the first count above 100; the question names the count.
        QCOMPARE(f.prompts.texts(), QStringList{"検索結果が 101 あります。表示しますか。"});
        // After No, the clipboard still holds before and no Editor is open.
        QCOMPARE(clipboard_text(), std::optional<QString>(QStringLiteral("before")));
        QVERIFY(!open_editor());
        QCOMPARE(f.state.editor_mode, 0);

        f.prompts.box_answers.clear();
        f.prompts.box_answers.enqueue(box_answer::yes);
        f.action(Command::menu_dsp)->trigger();
        QVERIFY(open_editor());
        // After Yes all 101 messages are listed.
        QCOMPARE(open_editor()->text(), expected_list(path, f.state.option_rec));
    }

    // ReadMe.txt of the application folder in the Editor: caption, every line with CR LF.
    void readme_in_editor() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        // Written in CP932 without a final line break; the Editor shows it decoded with CR LF
        // after the last line too.
        write_file(f.home() + QStringLiteral("/ReadMe.txt"),
                   to_cp932(QStringLiteral("読んでね\r\n最後の行")));
        f.open();
        f.action(Command::menu_readme)->trigger();
        EditorWindow* editor = open_editor();
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("ReadMe.txt"));
        QCOMPARE(editor->text(), QStringLiteral("読んでね\r\n最後の行\r\n"));
        QCOMPARE(editor->rich_text_box1()->font().family(), QStringLiteral("ＭＳ ゴシック"));
    }

    // The About box: shown above all windows, centred, closed by its timer.
    void about_box() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.open();
        region<LogToolbar>(f.log()).button(QStringLiteral("ver"))->trigger();
        AboutBox* box = shown_about_box();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QVERIFY(box->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(box->windowFlags() & Qt::FramelessWindowHint);
        // 2000 ms closing timer, already running.
        QCOMPARE(box->timer1()->interval(), 2000);
        QVERIFY(box->timer1()->isActive());
        const QStringList texts = {QStringLiteral("Tobrin ｆｏｒ Ｗｉｎｄｏｗｓ95/NT"),
                                   QStringLiteral("Version 1.22")};
        for (const QString& text : texts) {
            bool found = false;
            // Every label is searched, since the texts' positions are not fixed.
            for (const QLabel* label : box->findChildren<QLabel*>()) found |= label->text() == text;
            QVERIFY2(found, qPrintable(text));
        }
        f.action(Command::menu_ver)->trigger();
        // A second trigger reuses the shown box instead of opening another.
        QCOMPARE(shown_about_box(), box);
        // Restarting the timer at 0 ms closes the box at once instead of after two seconds.
        box->timer1()->start(0);
        QTRY_VERIFY(!shown_about_box());
    }

    void support_page_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("messages");
        // answer is the code the recording opener returns: 31 gives the error message even though
        // the address was passed on; a program path is refused before the opener with the same
        // message.
        QTest::newRow("web address") << "https://example.org/tobrin/" << 0
                                     << QStringList{"https://example.org/tobrin/"} << QStringList();
        QTest::newRow("no program: 31")
            << "http://example.org/" << 31 << QStringList{"http://example.org/"}
            << QStringList{"ブラウザを起動できません。\r\rerror no : 31\rSE_ERR_NOASSOC"};
        QTest::newRow("a program is refused")
            << "/bin/sh" << 0 << QStringList()
            << QStringList{"ブラウザを起動できません。\r\rerror no : 31\rSE_ERR_NOASSOC"};
    }

    void support_page() {
        QFETCH(QString, address);
        QFETCH(int, answer);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, messages);
        RecordingOpener opener;
        opener.answer = answer;
        replace_shell_opener(&opener);
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        f.state.setting_rec.HomeADR = address;
        f.open();
        region<LogToolbar>(f.log()).button(QStringLiteral("home"))->trigger();
        QCOMPARE(opener.opened, opened);
        QCOMPARE(f.prompts.texts(), messages);
    }

    // The formats with an address in the board list's order, rebuilt when the window
    // becomes active after a format was added; clicks open web addresses only.
    void browse_menu() {
        RecordingOpener opener;
        replace_shell_opener(&opener);
        WindowFixture f;
        const QString path = f.make_database(QStringLiteral("log.mdb"));  // ALPHA-NET, no address
        add_format(path, QStringLiteral("Cboard"), QStringLiteral("http://c.example/"));
        add_format(path, QStringLiteral("Bboard"), QString());
        // A file address and a bare program name are both listed but refused when clicked.
        add_format(path, QStringLiteral("it's"), QStringLiteral("file:///bin/sh"));
        add_format(path, QStringLiteral("Aboard"), QStringLiteral("sh"));
        f.open();
        // Bboard has no address and is left out; entries are numbered with accelerators in the
        // board list's order.
        QCOMPARE(browse_entries(f), QStringList({"&1. Aboard", "&2. Cboard", "&3. it's"}));

        // Triggers the action named by its zero-based position, so k = 1 is Cboard.
        const auto click = [&](int k) {
            const QString name = QStringLiteral("mnuIEFileArray(%1)").arg(k);
            region<LogMenus>(f.log())
                .menu(MenuKey::menu_Internet)
                ->findChild<QAction*>(name)
                ->trigger();
        };
        click(1);
        QCOMPARE(opener.opened, QStringList{"http://c.example/"});
        QVERIFY(f.prompts.texts().isEmpty());
        const QString refused =
            QStringLiteral("ブラウザを起動できません。\r\rerror no : 31\rSE_ERR_NOASSOC");
        // Aboard (sh) and it's (file address) are refused with one message each, and the opener is
        // not called again.
        click(0);
        click(2);
        QCOMPARE(opener.opened, QStringList{"http://c.example/"});
        QCOMPARE(f.prompts.texts(), QStringList({refused, refused}));

        add_format(path, QStringLiteral("Dboard"), QStringLiteral("https://d.example/"));
        // Activate rebuilds the menu, placing the new Dboard between Cboard and it's.
        f.log().activate();
        QCOMPARE(browse_entries(f),
                 QStringList({"&1. Aboard", "&2. Cboard", "&3. Dboard", "&4. it's"}));
    }
};

QTEST_MAIN(EditorCommandsTest)
#include "editor_commands_test.moc"
