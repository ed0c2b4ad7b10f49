// The format editor driven through its controls: opening over a capture, defining a board
// and importing with it, the step test, copy and paste, the deletions, the counter and the
// pickers, the hand-back of the sample, and what happens when the Log window's database
// goes while the editor is open.
#include "format/ui/set_format_window.h"

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>

#include "app/ui/main_window.h"
#include "format/ui/format_status_line.h"
#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/log_window_fixture.h"
#include "platform/ui/colors.h"
#include "platform/ui/data_control.h"
#include "propose/board_captures.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// A board of three fields: "#number date time" / body, its name as the first line.
const QString beta_name = QStringLiteral("BETA-BBS");
QString beta_capture() {
    return beta_name + QStringLiteral("\r\n#1 1999/05/12 10:00\r\nbody one\r\n") +
           QStringLiteral("#2 1999/05/13 11:30\r\nbody two\r\n");
}

void put_on_clipboard(const QString& text) { QApplication::clipboard()->setText(text); }

// The rows of table format, every column but ID, in table order.
QList<QStringList> format_rows(const QString& path) {
    QList<QStringList> rows;
    const auto db = Database::open(path);
    const auto rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
    if (rs->record_count() == 0) return rows;
    for (rs->move_first(); !rs->eof(); rs->move_next()) {
        QStringList row;
        for (const FieldInfo& field : rs->fields())
            if (field.name != QLatin1String("ID")) row.append(rs->value(field.name).toString());
        rows.append(row);
    }
    return rows;
}

// A database made from the template alone (its own format "検索結果一覧" only).
QString plain_database(WindowFixture& f, const QString& name) {
    const QString path = f.data_file(name);
    QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

QString selected(const QTextEdit* pane) {
    return pane->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

// The editor and its controls by their design names.
struct Editor {
    QPointer<SetFormatWindow> window;

    template <typename T = QWidget>
    T* control(const QString& name) const {
        T* found = window->findChild<T*>(name);
        if (!found) qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit* text1(int i) const { return control<QLineEdit>(QStringLiteral("Text1(%1)").arg(i)); }
    QLabel* label2(int i) const { return control<QLabel>(QStringLiteral("Label2(%1)").arg(i)); }
    QLabel* label3(int i) const { return control<QLabel>(QStringLiteral("Label3(%1)").arg(i)); }
    QLineEdit* count_text() const { return control<QLineEdit>(QStringLiteral("CountText")); }
    QTextEdit* pane() const { return control<QTextEdit>(QStringLiteral("RichTextBox1")); }
    QComboBox* combo1() const { return control<QComboBox>(QStringLiteral("Combo1")); }
    void click(const QString& button) const {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    void trigger(const QString& name) const { window->action(name)->trigger(); }
    // Chooses list entry `position` (0-based) for the piece after 区切り(i+1).
    void choose_name(int i, int position) const {
        QTest::mouseClick(label3(i), Qt::LeftButton);
        QComboBox* list = combo1();
        QVERIFY(list->isVisible());
        list->setCurrentIndex(position);
        text1(10)->setFocus();  // the list loses the focus and closes
    }
    void type_counter(const QString& text) const {
        QLineEdit* counter = count_text();
        counter->setFocus();
        counter->setText(text);
        QTest::keyClick(counter, Qt::Key_Return);
    }
    QColor back(QLineEdit* box) const {
        return box->palette().color(QPalette::Active, QPalette::Base);
    }
};

// The Log window standing alone with its format editor command, as the application sets
// it up.
void open_log(WindowFixture& f) {
    f.open();
    install_format_editor(f.log());
}

// Opens the editor from the Log window's menu; the window stands alone as the Log window
// does in these tests.
Editor open_editor(WindowFixture& f) {
    f.action(Command::menu_format)->trigger();
    Editor editor;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("SetFormat") && widget->isVisible())
            editor.window = qobject_cast<SetFormatWindow*>(widget);
    if (!editor.window) qFatal("the format editor did not open");
    editor.window->activateWindow();
    if (!QTest::qWaitForWindowActive(editor.window)) qFatal("the format editor is not active");
    return editor;
}

}  // namespace

class SetFormatWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // The capture on the clipboard shows in the sample pane; the first format is shown
    // with its counter, the boxes in the colours of the options.
    void opens_over_the_capture() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        open_log(f);
        QVERIFY(region<LogToolbar>(f.log()).button(QStringLiteral("format"))->isEnabled());
        put_on_clipboard(board_capture(1, 2));
        Editor e = open_editor(f);

        QCOMPARE(e.window->windowTitle(), QStringLiteral("ﾌｫｰﾏｯﾄ作成"));
        QCOMPARE(e.pane()->toPlainText(), QString(board_capture(1, 2)).replace("\r\n", "\n"));
        QCOMPARE(e.count_text()->text(), QStringLiteral("1/2"));
        e.control<DataControl>(QStringLiteral("Data1"))->move_last();
        QCOMPARE(e.count_text()->text(), QStringLiteral("2/2"));
        QCOMPARE(e.text1(10)->text(), board_name);
        QCOMPARE(e.text1(3)->text(), QStringLiteral("#"));
        QCOMPARE(e.text1(7)->text(), QStringLiteral("{ENTER}"));
        QCOMPARE(e.label2(0)->text(), QStringLiteral("2"));
        QCOMPARE(e.label3(0)->text(), QStringLiteral("番号"));
        QCOMPARE(e.label3(2)->text(), QStringLiteral("投稿日"));
        QVERIFY(!e.label2(0)->isVisible());
        QCOMPARE(e.control<QLabel>(QStringLiteral("Label1(0)"))->text(),
                 QStringLiteral("   識別名"));
        QCOMPARE(e.control<QPushButton>(QStringLiteral("SSCommand3"))->text(),
                 QStringLiteral("テｽﾄ(&T)"));
        const OptionRec& options = f.state.option_rec;
        QCOMPARE(e.back(e.text1(5)), color_from_bgr(options.colors[0].color));
        QCOMPARE(e.pane()->palette().color(QPalette::Base),
                 color_from_bgr(options.colors[1].color));
        e.window->close_window();
    }

    // The road of a new board: "新規(&N)", the delimiters and the pickers of a three-field
    // board, closing; then the Log window's log creation stores its messages field by field.
    void define_a_board_and_import_with_it() {
        WindowFixture f;
        const QString path = plain_database(f, QStringLiteral("log.mdb"));
        open_log(f);
        put_on_clipboard(beta_capture());
        Editor e = open_editor(f);
        QCOMPARE(e.count_text()->text(), QStringLiteral("1/1"));

        e.click(QStringLiteral("SSCommand1"));
        QCOMPARE(e.count_text()->text(), QStringLiteral("2/2"));
        QCOMPARE(e.text1(10)->text(), QString());
        e.text1(10)->setText(beta_name);
        e.text1(3)->setText(QStringLiteral("#"));
        e.text1(4)->setText(QStringLiteral(" "));
        e.text1(5)->setText(QStringLiteral("{ENTER}"));
        // Entries of the template's 名称: 0 "－", 1 番号, 5 投稿日, 6 内容.
        e.choose_name(0, 1);
        e.choose_name(1, 5);
        e.choose_name(2, 6);
        QVERIFY(!e.combo1()->isVisible());
        QCOMPARE(e.label3(1)->text(), QStringLiteral("投稿日"));
        QCOMPARE(e.label2(1)->text(), QStringLiteral("6"));
        e.click(QStringLiteral("SSCommand4"));
        QTRY_VERIFY(!e.window);

        const QList<QStringList> rows = format_rows(path);
        QCOMPARE(rows.size(), 2);
        const QStringList expected = {beta_name, "", "",  "",  "#", " ", "{ENTER}", "", "",
                                      "",        "", "2", "6", "7", "",  "",        "", ""};
        QCOMPARE(rows[1], expected);

        f.log().activate();
        QCOMPARE(QApplication::clipboard()->text(), beta_capture());
        f.action(Command::menu_log)->trigger();
        QCOMPARE(f.prompts.texts().last(), QStringLiteral("登録 : 2　重複 : 0"));
        const auto db = Database::open(path);
        const auto rs = db->open_recordset(QStringLiteral("ログ"), RecordsetType::Dynaset);
        QCOMPARE(rs->record_count(), 2);
        rs->move_first();
        QCOMPARE(rs->value(QStringLiteral("番号")).toString(), QStringLiteral("1"));
        QCOMPARE(rs->value(QStringLiteral("内容")).toString(), QStringLiteral("body one"));
        QCOMPARE(rs->value(QStringLiteral("投稿日")).toDateTime(),
                 QDateTime(QDate(1999, 5, 12), QTime(10, 0)));
        rs->move_next();
        QCOMPARE(rs->value(QStringLiteral("番号")).toString(), QStringLiteral("2"));
        QCOMPARE(rs->value(QStringLiteral("内容")).toString(), QStringLiteral("body two"));
    }

    // Each press shows the next piece, the delimiter that opens it yellow; an edit of a
    // field while the test waits ends it, and the next test starts from the first piece.
    void step_test_walks_the_pieces() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        open_log(f);
        put_on_clipboard(board_capture(1, 2));
        Editor e = open_editor(f);
        e.control<DataControl>(QStringLiteral("Data1"))->move_last();  // ALPHA-NET
        const QColor normal = e.back(e.text1(2));
        const QColor yellow(255, 255, 0);

        struct Step {
            QString piece;
            int box;  // Text1 index of the delimiter shown yellow
        };
        // A place inside a CR LF pair shows after the line break.
        const QList<Step> walk = {{"1", 3},  {"p1", 4},       {"1999/05/12 10:00\n", 5},
                                  {"s1", 6}, {"body 1\n", 7}, {"2", 3}};
        for (int i = 0; i < walk.size(); ++i) {
            e.click(QStringLiteral("SSCommand3"));
            QCOMPARE(e.window->walk_state, 1);
            QCOMPARE(selected(e.pane()), walk[i].piece);
            for (int box = 3; box <= 9; ++box)
                QCOMPARE(e.back(e.text1(box)), box == walk[i].box ? yellow : normal);
        }

        // The walk waits on events only: the press returned to the event loop, which soon has
        // nothing left to run (a walk that polled its state would keep it busy), and the walk
        // still waits.
        QTRY_VERIFY_WITH_TIMEOUT(
            !QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents), 30000);
        QCOMPARE(e.window->walk_state, 1);

        e.text1(1)->setText(QStringLiteral("http://beta.example/"));
        QVERIFY(e.window->walk_state != 1);
        for (int box = 3; box <= 9; ++box) QCOMPARE(e.back(e.text1(box)), normal);
        e.click(QStringLiteral("SSCommand3"));
        QCOMPARE(selected(e.pane()), QStringLiteral("1"));
        QCOMPARE(e.back(e.text1(3)), yellow);
        e.window->close_window();
    }

    // A sample without the delimiters: the test ends at once, nothing selected or lit.
    void step_test_on_a_foreign_sample() {
        WindowFixture f;
        f.make_database(QStringLiteral("log.mdb"));
        open_log(f);
        put_on_clipboard(QStringLiteral("nothing to cut here\r\n"));
        Editor e = open_editor(f);
        e.control<DataControl>(QStringLiteral("Data1"))->move_last();
        const QColor normal = e.back(e.text1(3));
        e.click(QStringLiteral("SSCommand3"));
        QCOMPARE(e.window->walk_state, 0);
        QCOMPARE(selected(e.pane()), QString());
        QCOMPARE(e.back(e.text1(3)), normal);
        e.window->close_window();
    }

    // "コピー", "新規(&N)", "貼り付け": the new format holds the same 18 values.
    void copy_new_paste_gives_an_identical_format() {
        WindowFixture f;
        const QString path = f.make_database(QStringLiteral("log.mdb"));
        open_log(f);
        Editor e = open_editor(f);
        e.control<DataControl>(QStringLiteral("Data1"))->move_last();
        QVERIFY(!e.window->action(QStringLiteral("meni_past"))->isEnabled());
        e.trigger(QStringLiteral("menu_copy"));
        QCOMPARE(e.window->copied_count, 18);
        QVERIFY(e.window->action(QStringLiteral("meni_past"))->isEnabled());
        e.click(QStringLiteral("SSCommand1"));
        QCOMPARE(e.count_text()->text(), QStringLiteral("3/3"));
        QCOMPARE(e.label3(0)->text(), QString());
        e.trigger(QStringLiteral("meni_past"));
        QCOMPARE(e.label3(0)->text(), QStringLiteral("番号"));
        QCOMPARE(e.text1(10)->text(), board_name);
        e.window->close_window();
        QTRY_VERIFY(!e.window);

        const QList<QStringList> rows = format_rows(path);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2], rows[1]);
    }

    // "全" asks with the count and No as default; No keeps the formats, Yes deletes them
    // all. "削除(&D)" on the empty table then does nothing; becoming active adds one.
    void delete_all_asks_with_the_count() {
        WindowFixture f;
        const QString path = f.make_database(QStringLiteral("log.mdb"));
        add_board_format(path);  // three formats with the template's own
        open_log(f);
        Editor e = open_editor(f);
        QCOMPARE(e.count_text()->text(), QStringLiteral("1/3"));

        f.prompts.box_answers.enqueue(box_answer::no);
        e.click(QStringLiteral("SSCommand0"));
        QCOMPARE(f.prompts.prompts.last().text,
                 QStringLiteral("3 件のデータを削除してもよろしいですか？"));
        QCOMPARE(f.prompts.prompts.last().style, 260);
        QCOMPARE(format_rows(path).size(), 3);

        f.prompts.box_answers.enqueue(box_answer::yes);
        e.click(QStringLiteral("SSCommand0"));
        QCOMPARE(format_rows(path).size(), 0);
        QCOMPARE(e.count_text()->text(), QStringLiteral("0/0"));

        const qsizetype asked = f.prompts.prompts.size();
        e.click(QStringLiteral("SSCommand2"));
        QCOMPARE(f.prompts.prompts.size(), asked);  // nothing to delete: no question

        e.window->activate();
        QCOMPARE(e.count_text()->text(), QStringLiteral("1/1"));
        QCOMPARE(format_rows(path).size(), 1);
        e.window->close_window();
    }

    // "削除(&D)" deletes the current format after a Yes and shows the next one, or the
    // last when the deleted one was last.
    void delete_one_format() {
        WindowFixture f;
        const QString path = f.make_database(QStringLiteral("log.mdb"));
        open_log(f);
        Editor e = open_editor(f);
        e.control<DataControl>(QStringLiteral("Data1"))->move_last();
        f.prompts.box_answers.enqueue(box_answer::yes);
        e.click(QStringLiteral("SSCommand2"));
        QCOMPARE(f.prompts.prompts.last().text, QStringLiteral("削除してもよろしいですか？"));
        QCOMPARE(f.prompts.prompts.last().style, 260);
        QCOMPARE(format_rows(path).size(), 1);
        QCOMPARE(e.count_text()->text(), QStringLiteral("1/1"));
        QCOMPARE(e.text1(10)->text(), QStringLiteral("検索結果一覧"));
        e.window->close_window();
    }

    // The status line follows the typing: nothing cut while 区切り1 is empty or the date
    // piece is missing, then the count of log creation's own cutting, with the board
    // recognised once its name is typed.
    void status_line_follows_the_delimiters() {
        WindowFixture f;
        plain_database(f, QStringLiteral("log.mdb"));
        open_log(f);
        put_on_clipboard(beta_capture());
        Editor e = open_editor(f);
        e.click(QStringLiteral("SSCommand1"));
        QLabel* status = e.control<QLabel>(QStringLiteral("FormatStatus"));
        QTRY_VERIFY(status->text().contains(QStringLiteral("この書式で 0 件")));
        QVERIFY(status->text().startsWith(QStringLiteral("識別: なし")));
        e.choose_name(0, 1);
        e.choose_name(1, 5);
        e.choose_name(2, 6);
        e.text1(3)->setText(QStringLiteral("#"));
        QTRY_VERIFY(!e.window->status_line()->busy());
        QVERIFY(status->text().contains(QStringLiteral("この書式で 0 件")));
        e.text1(4)->setText(QStringLiteral(" "));
        QTRY_VERIFY(status->text().contains(QStringLiteral("この書式で 2 件")));
        e.text1(10)->setText(beta_name);
        QTRY_COMPARE(status->text(), QStringLiteral("識別: BETA-BBS　この書式で 2 件"));
        e.window->close_window();
    }

    // "自動作成" over a pasted sample: a new format holding the proposal, counted by the status
    // line and walked by the step test, is stored when the user leaves it; log creation then
    // stores the board's messages. A second proposal deleted before leaving leaves nothing.
    void auto_create_from_a_pasted_sample() {
        WindowFixture f;
        const QString path = plain_database(f, QStringLiteral("log.mdb"));
        open_log(f);
        put_on_clipboard(QStringLiteral("old sample"));
        Editor e = open_editor(f);
        QCOMPARE(e.count_text()->text(), QStringLiteral("1/1"));
        const QList<QStringList> before = format_rows(path);

        const BoardCapture capture = labels_board(24, 11);
        put_on_clipboard(
            QString(capture.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        e.pane()->selectAll();
        QTest::keySequence(e.pane(), QKeySequence::Paste);
        QCOMPARE(e.pane()->toPlainText(),
                 QString(capture.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

        e.trigger(QStringLiteral("menu_auto"));
        QCOMPARE(e.count_text()->text(), QStringLiteral("2/2"));
        QCOMPARE(e.text1(10)->text(), QStringLiteral("ＫＡＴＳＵＲＡ－ＮＥＴ"));
        QCOMPARE(e.text1(3)->text(), QStringLiteral("番号："));
        QCOMPARE(e.text1(8)->text(), QStringLiteral("{ENTER}"));
        QCOMPARE(e.label3(0)->text(), QStringLiteral("番号"));
        QCOMPARE(e.label3(3)->text(), QStringLiteral("フロム"));
        QCOMPARE(e.label3(4)->text(), QStringLiteral("投稿日"));
        QCOMPARE(e.label3(5)->text(), QStringLiteral("内容"));
        QLabel* status = e.control<QLabel>(QStringLiteral("FormatStatus"));
        QTRY_COMPARE(status->text(),
                     QStringLiteral("識別: ＫＡＴＳＵＲＡ－ＮＥＴ　この書式で 24 件"));
        // Not stored before the record is left: the new row is still empty.
        QList<QStringList> rows = format_rows(path);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1], QStringList(18, QString()));

        // The step test walks the proposal's pieces: the first number, 区切り1 lit.
        e.click(QStringLiteral("SSCommand3"));
        QCOMPARE(selected(e.pane()), capture.messages[0].number + QStringLiteral("\n"));
        QCOMPARE(e.back(e.text1(3)), QColor(255, 255, 0));

        e.control<DataControl>(QStringLiteral("Data1"))->move_first();
        rows = format_rows(path);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0], before[0]);
        const QStringList proposed = {"ＫＡＴＳＵＲＡ－ＮＥＴ",
                                      "",
                                      "",
                                      "",
                                      "番号：",
                                      "題名：",
                                      "投稿者：",
                                      "発信者：",
                                      "日付：",
                                      "{ENTER}",
                                      QString(40, QLatin1Char('-')),
                                      "2",
                                      "3",
                                      "4",
                                      "5",
                                      "6",
                                      "7",
                                      "1"};
        QCOMPARE(rows[1], proposed);

        // Proposed again from the first format: a third record, deleted before it is left.
        e.trigger(QStringLiteral("menu_auto"));
        QCOMPARE(e.count_text()->text(), QStringLiteral("3/3"));
        QCOMPARE(e.text1(3)->text(), QStringLiteral("番号："));
        f.prompts.box_answers.enqueue(box_answer::yes);
        e.click(QStringLiteral("SSCommand2"));
        QCOMPARE(format_rows(path), (QList<QStringList>{before[0], proposed}));

        e.window->close_window();
        QTRY_VERIFY(!e.window);
        f.log().activate();
        f.action(Command::menu_log)->trigger();
        QCOMPARE(f.prompts.texts().last(), QStringLiteral("登録 : 24　重複 : 0"));
    }

    // A sample without repeated structure: the reason in a message box, nothing added.
    void auto_create_without_structure() {
        WindowFixture f;
        const QString path = plain_database(f, QStringLiteral("log.mdb"));
        open_log(f);
        put_on_clipboard(QStringLiteral("ただの文章です。\r\n見出しも日付もありません。\r\n"));
        Editor e = open_editor(f);
        const QList<QStringList> before = format_rows(path);
        e.trigger(QStringLiteral("menu_auto"));
        QCOMPARE(
            f.prompts.texts().last(),
            QStringLiteral("記事ごとに繰り返す見出し行が見つからないため、書式を提案できません。"));
        QCOMPARE(e.count_text()->text(), QStringLiteral("1/1"));
        QCOMPARE(e.text1(3)->text(), before[0][4]);
        e.window->close_window();
        QTRY_VERIFY(!e.window);
        QCOMPARE(format_rows(path), before);
    }

    // Enter in the counter jumps to the typed position; one outside 1..count goes to the
    // first or the last format.
    void counter_jump_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("3/4") << "3/4"
                             << "3/4";
        QTest::newRow("2") << "2"
                           << "2/4";
        QTest::newRow("beyond the last") << "99"
                                         << "4/4";
        QTest::newRow("zero") << "0"
                              << "1/4";
        QTest::newRow("negative") << "-5"
                                  << "1/4";
        QTest::newRow("not a number") << "abc"
                                      << "1/4";
    }
    void counter_jump() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        WindowFixture f;
        const QString path = f.make_database(QStringLiteral("log.mdb"));
        add_board_format(path);
        add_board_format(path);
        open_log(f);
        Editor e = open_editor(f);
        e.control<DataControl>(QStringLiteral("Data1"))->move_last();
        e.type_counter(typed);
        QCOMPARE(e.count_text()->text(), shown);
        e.window->close_window();
    }

    // A stored name number outside the list shows an empty picker and is kept when the
    // record is written for another edit.
    void unknown_name_number_is_kept() {
        WindowFixture f;
        const QString path = f.make_database(QStringLiteral("log.mdb"));
        {
            const auto db = Database::open(path);
            const auto rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
            rs->move_last();
            rs->edit();
            rs->set_value(QStringLiteral("名称1"), 99);
            rs->update();
        }
        open_log(f);
        Editor e = open_editor(f);
        DataControl* data1 = e.control<DataControl>(QStringLiteral("Data1"));
        data1->move_last();
        QCOMPARE(e.label3(0)->text(), QString());
        QCOMPARE(e.label2(0)->text(), QStringLiteral("99"));
        QTest::mouseClick(e.label3(0), Qt::LeftButton);  // the list opens with nothing chosen
        QCOMPARE(e.combo1()->currentIndex(), -1);
        QCOMPARE(e.label2(0)->text(), QStringLiteral("99"));
        e.text1(0)->setFocus();
        e.text1(1)->setText(QStringLiteral("http://alpha.example/"));
        data1->move_first();
        QCOMPARE(format_rows(path)[1][1 + 1], QStringLiteral("http://alpha.example/"));
        QCOMPARE(format_rows(path)[1][11], QStringLiteral("99"));
        e.window->close_window();
    }

    // Typed changes reach the table when the Log window closes its database while the
    // editor is open: the editor writes them and closes, handing back its sample.
    void database_closing_writes_and_closes_the_editor() {
        WindowFixture f;
        const QString path = f.make_database(QStringLiteral("log.mdb"));
        open_log(f);
        put_on_clipboard(QStringLiteral("sample\r\n"));
        Editor e = open_editor(f);
        e.text1(10)->setText(QStringLiteral("RENAMED"));
        f.log().close_database();
        QTRY_VERIFY(!e.window);
        QCOMPARE(format_rows(path)[0][0], QStringLiteral("RENAMED"));
        QCOMPARE(f.state.returned_clipboard_text, QStringLiteral("sample\r\n"));
    }

    // In the main window: the menu opens the editor as a frameless child by the child rule,
    // its menus stand in the menu bar; closing it after editing the sample puts the edited
    // text on the clipboard when the Log window becomes active again, once.
    void edited_sample_goes_back_to_the_clipboard_in_the_main_window() {
        WindowFixture f;  // folders, template and options; the main window is built here
        f.make_database(QStringLiteral("log.mdb"));  // the default database, opened at start
        auto store = std::make_unique<QSettings>(f.home() + QStringLiteral("/store.ini"),
                                                 QSettings::IniFormat);
        MainWindow main(f.state, std::move(store), AppFolders::single(f.home()));
        main.load();
        LogWindow* log = show_log_window(main);
        log->set_prompts(&f.prompts);
        install_format_editor(*log);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));

        put_on_clipboard(board_capture(1, 1));
        region<LogMenus>(*log).action(Command::menu_format)->trigger();
        auto* editor = main.findChild<SetFormatWindow*>(QStringLiteral("SetFormat"));
        QVERIFY(editor);
        auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        QVERIFY(frame);
        QVERIFY(frame->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(main.mdi_area()->activeSubWindow(), frame);
        QCOMPARE(frame->size(), log->parentWidget()->size());
        QStringList bar;
        for (QAction* entry : main.menuBar()->actions())
            if (entry->isVisible()) bar.append(entry->text());
        QCOMPARE(bar, (QStringList{"ﾌｧｲﾙ(&F)", "検索(&S)", "コピー"}));

        QTextEdit* pane = editor->rich_text_box1();
        pane->setPlainText(QStringLiteral("edited\nsample"));
        put_on_clipboard(QStringLiteral("something else"));
        QPointer<SetFormatWindow> alive(editor);
        editor->action(QStringLiteral("menu_end"))->trigger();
        QTRY_VERIFY(!alive);
        QTRY_COMPARE(QApplication::clipboard()->text(), QStringLiteral("edited\r\nsample"));
        QCOMPARE(f.state.returned_clipboard_text, QString());
        main.close();
    }
};

QTEST_MAIN(SetFormatWindowTest)
#include "set_format_window_test.moc"
