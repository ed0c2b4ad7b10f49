// The record view on a real Log window over a small log database: the navigation control
// and its bound header boxes, the body's saving, the counter jump, the board selector, the
// date box and the view options.
#include "logwin/ui/record_view.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/app_state.h"
#include "logwin/ui/log_window.h"
#include "platform/bound_record.h"
#include "platform/dates.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/ui/colors.h"
#include "platform/ui/data_control.h"
#include "support/scripted_prompts.h"
#include "support/window_region.h"

using namespace tobrin;
using tobrin::test::region;
using tobrin::test::ScriptedPrompts;

namespace {

// One message for the log table, in the order the tests read it back: the first row gets ID 1, the
// second ID 2, and so on. A null bbs is written as a null BBS field; 99 names no format row.
struct Row {
    QString number;
    QString subject;
    QString body;
    QVariant bbs;  // Null for none
};

// Five messages; the boards are the formats added below (IDs 2 and 3; 1 is the template's).
const QList<Row> fixture_rows = {
    {"101", "first", "body one", 2},
    {"102", "second", "body two", 3},
    {"103", "third", "body\r\nthree", QVariant()},
    {"104", "fourth", "body four", 99},
    {"105", "fifth", "body five", 2},
};

// Adds a format row with the given name and returns its ID. The bookmark is set to the last
// modified row first, so the ID read is the new row's and not whatever row the recordset was left
// on. Here the two calls return 2 and 3.
qint64 add_format(Database& db, const QString& name) {
    const auto rs = db.open_recordset(QStringLiteral("format"));
    rs->add_new();
    rs->set_value(QStringLiteral("name"), name);
    rs->update();
    rs->set_bookmark(rs->last_modified());
    return rs->value(QStringLiteral("ID")).toLongLong();
}

// Fills the copied template: two boards, then the five fixture messages with post dates 1999-05-01
// to 1999-05-05, all at 10:00. Tests find these rows by IDs 1 to 5 in fixture order.
void fill_database(const QString& path) {
    const std::unique_ptr<Database> db = Database::open(path);
    add_format(*db, QStringLiteral("it's"));
    add_format(*db, QStringLiteral("ＮＩＦＴＹ会議室"));
    const auto rs = db->open_recordset(QStringLiteral("ログ"));
    int day = 1;
    for (const Row& row : fixture_rows) {
        rs->add_new();
        rs->set_value(QStringLiteral("番号"), row.number);
        rs->set_value(QStringLiteral("題名"), row.subject);
        rs->set_value(QStringLiteral("内容"), row.body);
        rs->set_value(QStringLiteral("BBS"), row.bbs);
        rs->set_value(QStringLiteral("投稿日"), make_date(1999, 5, day++, 10, 0, 0));
        rs->update();
    }
}

// A field of the row with the given ID, read through a connection of its own.
QVariant stored(const QString& path, qint64 id, const QString& field) {
    // The window keeps its own connection and its own edit state, so a fresh Database shows only
    // what has really been written to the file.
    const std::unique_ptr<Database> db = Database::open(path);
    const auto rs = db->open_recordset(QStringLiteral("ログ"));
    if (!rs->find_first(QStringLiteral("ID = %1").arg(id))) return QStringLiteral("<none>");
    return rs->value(field);
}

}  // namespace

// Each test starts from init: a Log window opened over view.mdb with the folder tree shown,
// showing record 1 of 5.
class RecordViewTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void body_edit_then_arrow_is_stored_in_the_record_that_was_shown();
    void body_edit_survives_a_new_displayed_set();
    void typing_is_a_change_when_activation_gave_the_box_the_focus();
    void a_body_keeps_its_line_ends_through_an_edit();
    void failed_body_save_is_told_and_the_text_stays();
    void header_boxes_are_written_back_when_the_control_moves();
    void a_bad_date_keeps_the_control_on_the_record();
    void arrows_stay_on_the_last_and_first_record();
    void counter_jump_data();
    void counter_jump();
    void board_selector_follows_the_record_data();
    void board_selector_follows_the_record();
    void choosing_a_board_writes_it_when_the_record_is_left();
    void date_box_is_reformatted_when_left_data();
    void date_box_is_reformatted_when_left();
    void view_options_colour_the_record_view();
    void option_buttons_report_clicks();

  private:
    RecordView& view() { return region<RecordView>(*m_log); }
    DataControl& data1() { return region<DataControl>(*m_log); }
    // The navigation arrows are found by object name; the tests use "first", "previous", "next"
    // and "last".
    QToolButton* arrow(const QString& name) { return data1().findChild<QToolButton*>(name); }
    void open_window(bool tree_shown);
    void jump_to(const QString& counter);
    void focus(QWidget* widget);

    // Temporary home directory; TOBRIN_HOME points at it, so the settings and databases used by
    // the window live only there.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_db;
    AppState m_state;
    // Records every message box the window shows. It is replaced in each open_window, so every
    // window starts with an empty record.
    ScriptedPrompts m_prompts;
    std::unique_ptr<LogWindow> m_log;
};

// Builds a fresh home for every test: the template as Log.org, data and loghld folders, and
// view.mdb copied from the template and filled with the fixture.
void RecordViewTest::init() {
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("TOBRIN_HOME", QFile::encodeName(m_home->path()));
    QVERIFY(QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), m_home->filePath("Log.org")));
    QVERIFY(QDir(m_home->path()).mkpath("data"));
    QVERIFY(QDir(m_home->path()).mkpath("loghld"));
    m_db = m_home->filePath("data/view.mdb");
    QVERIFY(QFile::copy(m_home->filePath("Log.org"), m_db));
    // Owner read and write on the copy, so the filled database can be written whatever permissions
    // the template file carries.
    QFile::setPermissions(m_db, QFile::ReadOwner | QFile::WriteOwner);
    fill_database(m_db);

    m_state = AppState();
    options_init(m_state.option_rec);
    // Both folders are given with native separators and a trailing '/'. history[0] is the database
    // the window opens on load, and open_window checks that it did.
    m_state.setting_rec.DataHld = QDir::toNativeSeparators(m_home->filePath("data")) + '/';
    m_state.setting_rec.TensouHld = QDir::toNativeSeparators(m_home->filePath("loghld")) + '/';
    m_state.setting_rec.treeWidth = 1800;
    m_state.setting_rec.history[0] = m_db;
    open_window(true);
}

void RecordViewTest::open_window(bool tree_shown) {
    // The old window is destroyed before the new one is built, so only one window holds the
    // database at a time.
    m_log.reset();
    m_state.setting_rec.treeDSP = tree_shown ? 1 : 0;
    m_prompts = ScriptedPrompts();
    m_log = std::make_unique<LogWindow>(m_state, nullptr);
    m_log->set_prompts(&m_prompts);
    m_log->resize(900, 600);
    m_log->load();
    m_log->show();
    m_log->activateWindow();
    // Focus tests depend on the window being really active, so this waits for activation before
    // activate() runs.
    QVERIFY(QTest::qWaitForWindowActive(m_log.get()));
    m_log->activate();
    // Opening must be silent and must land on the test database; any prompt here would hide later
    // checks.
    QCOMPARE(m_prompts.texts(), QStringList());
    QCOMPARE(data1().database_name(), m_db);
}

void RecordViewTest::cleanup() {
    m_log.reset();
    m_home.reset();
}

// Focus arrives through events, so the check polls until the widget has it instead of testing at
// once.
void RecordViewTest::focus(QWidget* widget) {
    widget->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(widget->hasFocus());
}

// Types into the counter box and presses Return, as a user would; counter_jump shows which texts
// are accepted.
void RecordViewTest::jump_to(const QString& counter) {
    QLineEdit* count_text = view().count_text();
    focus(count_text);
    count_text->setText(counter);
    QTest::keyClick(count_text, Qt::Key_Return);
}

// A body edit followed by a click on an arrow must be saved into record 1, the record shown when
// the text was typed, not into record 2, which the move brings.
void RecordViewTest::body_edit_then_arrow_is_stored_in_the_record_that_was_shown() {
    QTextEdit* body = view().rich_text_box1();
    QCOMPARE(body->toPlainText(), QStringLiteral("body one"));
    focus(body);
    QVERIFY(!m_log->document().has_body_edit());
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, " edited");
    QVERIFY(m_log->document().has_body_edit());

    // The arrow does not take the focus: the press itself saves the body.
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QVERIFY(body->hasFocus());
    QCOMPARE(stored(m_db, 1, "内容").toString(), QStringLiteral("body one edited"));
    QCOMPARE(stored(m_db, 2, "内容").toString(), QStringLiteral("body two"));
    QCOMPARE(body->toPlainText(), QStringLiteral("body two"));
    QCOMPARE(view().count_text()->text(), QStringLiteral("2/5"));

    // The text the move loaded is no change of the user's: leaving the box writes nothing.
    QVERIFY(!m_log->document().has_body_edit());
    // Moving the focus away triggers the body's save-on-leave; record 2 must stay unchanged
    // because the loaded text does not count as an edit.
    focus(view().text2(1));
    QVERIFY(!m_log->document().has_body_edit());
    QCOMPARE(stored(m_db, 2, "内容").toString(), QStringLiteral("body two"));
    QCOMPARE(m_prompts.texts(), QStringList());
}

// Re-opening the displayed set while the body has an unsaved edit must save that edit to record 1
// first; after the refresh, the last record (5/5) is shown.
void RecordViewTest::body_edit_survives_a_new_displayed_set() {
    // A toolbar command re-opens the displayed set while the body box keeps the focus.
    QTextEdit* body = view().rich_text_box1();
    focus(body);
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, "!");
    m_log->document().refresh_displayed_set();
    QCOMPARE(stored(m_db, 1, "内容").toString(), QStringLiteral("body one!"));
    // After an import the ascending set shows its last record.
    QCOMPARE(body->toPlainText(), QStringLiteral("body five"));
    QCOMPARE(view().count_text()->text(), QStringLiteral("5/5"));
}

// With the folder tree hidden the body box is the first to take the focus: the window's
// activation gives it, and what the user types there is stored all the same.
void RecordViewTest::typing_is_a_change_when_activation_gave_the_box_the_focus() {
    // With the tree hidden the body box gets the focus from activation alone; typing must still
    // count as an edit and be saved by the arrow.
    open_window(false);
    QTextEdit* body = view().rich_text_box1();
    QTRY_VERIFY(body->hasFocus());
    body->moveCursor(QTextCursor::End);
    QTest::keyClicks(body, " typed");
    QVERIFY(m_log->document().has_body_edit());
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(stored(m_db, 1, "内容").toString(), QStringLiteral("body one typed"));
    QCOMPARE(m_prompts.texts(), QStringList());
}

// Captured bodies have CR LF line ends: the box shows one line break for each, and an
// edited body goes back with CR LF, neither doubled nor lost.
void RecordViewTest::a_body_keeps_its_line_ends_through_an_edit() {
    // Record 3 holds "body\r\nthree". The box shows it as a single "\n", and after a Return is
    // typed the stored text must have CR LF at both line ends.
    jump_to("3");
    QTextEdit* body = view().rich_text_box1();
    QCOMPARE(body->toPlainText(), QStringLiteral("body\nthree"));
    focus(body);
    body->moveCursor(QTextCursor::End);
    QTest::keyClick(body, Qt::Key_Return);
    QTest::keyClicks(body, "four");
    focus(view().text2(1));
    QCOMPARE(stored(m_db, 3, "内容").toString(), QStringLiteral("body\r\nthree\r\nfour"));
    QCOMPARE(m_prompts.texts(), QStringList());
}

void RecordViewTest::failed_body_save_is_told_and_the_text_stays() {
    // A counter of 0 leaves no current record, so saving the typed body has nowhere to go and
    // fails.
    jump_to("0");  // no current record
    QTextEdit* body = view().rich_text_box1();
    QCOMPARE(body->toPlainText(), QString());
    focus(body);
    QTest::keyClicks(body, "lost?");
    focus(view().text2(1));
    // Exactly one message: the failure is reported, the typed text is kept for the user, and the
    // edit flag is cleared so leaving the box again does not report it twice.
    QCOMPARE(m_prompts.texts().size(), 1);
    QVERIFY(m_prompts.texts().first().startsWith(
        QStringLiteral("内容の変更を保存できませんでした。\r")));
    QCOMPARE(body->toPlainText(), QStringLiteral("lost?"));
    QVERIFY(!m_log->document().has_body_edit());

    // Unchanged text has nothing to lose: no message for the reloaded empty body.
    m_prompts.prompts.clear();
    focus(body);
    body->clear();
    focus(view().text2(1));
    QCOMPARE(m_prompts.texts(), QStringList());
}

// text2(0) shows the ID and is read-only. text2(3) is the subject and text2(5) the フロム field;
// their values reach the database only when the control moves.
void RecordViewTest::header_boxes_are_written_back_when_the_control_moves() {
    QCOMPARE(view().text2(0)->text(), QStringLiteral("1"));
    QVERIFY(view().text2(0)->isReadOnly());
    view().text2(3)->setText(QStringLiteral("新しい題名"));
    view().text2(5)->setText(QStringLiteral("PFB01234"));
    QCOMPARE(stored(m_db, 1, "題名").toString(), QStringLiteral("first"));

    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(stored(m_db, 1, "題名").toString(), QStringLiteral("新しい題名"));
    QCOMPARE(stored(m_db, 1, "フロム").toString(), QStringLiteral("PFB01234"));
    QCOMPARE(view().text2(3)->text(), QStringLiteral("second"));
    // Untouched boxes write nothing into the record now shown.
    QTest::mouseClick(arrow("previous"), Qt::LeftButton);
    QCOMPARE(stored(m_db, 2, "題名").toString(), QStringLiteral("second"));
    QCOMPARE(view().text2(3)->text(), QStringLiteral("新しい題名"));
}

// An unparsable date makes the record's save fail: one message, the control stays on 1/5 and the
// stored date is kept. A parsable date then saves and lets the move go ahead.
void RecordViewTest::a_bad_date_keeps_the_control_on_the_record() {
    view().text2(2)->setText(QStringLiteral("not a date"));
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(m_prompts.texts().size(), 1);
    QVERIFY(
        m_prompts.texts().first().startsWith(QStringLiteral("レコードを保存できませんでした。")));
    // Still on the first record, the typed text kept for correction.
    QCOMPARE(view().count_text()->text(), QStringLiteral("1/5"));
    QCOMPARE(view().text2(2)->text(), QStringLiteral("not a date"));
    QCOMPARE(stored(m_db, 1, "投稿日").toDateTime(), make_date(1999, 5, 1, 10, 0, 0));

    view().text2(2)->setText(QStringLiteral("2001/2/3 4:05"));
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(view().count_text()->text(), QStringLiteral("2/5"));
    QCOMPARE(stored(m_db, 1, "投稿日").toDateTime(), make_date(2001, 2, 3, 4, 5, 0));
}

// At each end the arrow leaves the record in place. All four clicks (previous, last, next, first)
// still emit one Reposition and one MouseDown each, including the two that do not move.
void RecordViewTest::arrows_stay_on_the_last_and_first_record() {
    QSignalSpy repositions(&data1().record(), &BoundRecord::Reposition);
    QSignalSpy presses(&data1(), &DataControl::MouseDown);
    QTest::mouseClick(arrow("previous"), Qt::LeftButton);
    QCOMPARE(view().count_text()->text(), QStringLiteral("1/5"));
    QCOMPARE(view().text2(1)->text(), QStringLiteral("101"));

    QTest::mouseClick(arrow("last"), Qt::LeftButton);
    QCOMPARE(view().text2(1)->text(), QStringLiteral("105"));
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(view().count_text()->text(), QStringLiteral("5/5"));
    QCOMPARE(view().text2(1)->text(), QStringLiteral("105"));
    QCOMPARE(view().rich_text_box1()->toPlainText(), QStringLiteral("body five"));

    QTest::mouseClick(arrow("first"), Qt::LeftButton);
    QCOMPARE(view().text2(1)->text(), QStringLiteral("101"));
    QCOMPARE(repositions.count(), 4);
    QCOMPARE(presses.count(), 4);
}

// Expected counter text, Text2(1) number and body after typing into the counter. "4/5", the
// counter as it is displayed, is accepted too. Out-of-range, huge and non-numeric input all end
// before the first record, shown as 0/5 with empty boxes.
void RecordViewTest::counter_jump_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("number");  // Text2(1) of the record shown
    QTest::addColumn<QString>("body");
    QTest::newRow("3") << "3"
                       << "3/5"
                       << "103"
                       << "body\nthree";
    QTest::newRow("position/count as shown") << "4/5"
                                             << "4/5"
                                             << "104"
                                             << "body four";
    QTest::newRow("0: before the first") << "0"
                                         << "0/5"
                                         << ""
                                         << "";
    QTest::newRow("past the last") << "6"
                                   << "0/5"
                                   << ""
                                   << "";
    QTest::newRow("far past the last") << "1e300"
                                       << "0/5"
                                       << ""
                                       << "";
    QTest::newRow("not a number") << "abc"
                                  << "0/5"
                                  << ""
                                  << "";
    // The typed 3.5 becomes a step of 2.5, which rounds half to even to 2 and lands on 3/5, the
    // same as typing "3".
    QTest::newRow("3.5: a step of 2.5 rounds to even") << "3.5"
                                                       << "3/5"
                                                       << "103"
                                                       << "body\nthree";
}

void RecordViewTest::counter_jump() {
    QFETCH(QString, typed);
    QFETCH(QString, counter);
    QFETCH(QString, number);
    QFETCH(QString, body);
    // The jump starts from record 2, so the results show that the typed position is counted from
    // the first record and not from the record on display.
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    jump_to(typed);
    QCOMPARE(view().count_text()->text(), counter);
    QCOMPARE(view().text2(1)->text(), number);
    QCOMPARE(view().rich_text_box1()->toPlainText(), body);
    // After the jump the whole counter text is selected, and the record count stays 5 whatever was
    // typed.
    QCOMPARE(view().count_text()->selectedText(), counter);
    QCOMPARE(m_log->window_state().record_count(), qint64(5));
}

// Record 1's board name contains an apostrophe, record 2's is full-width, record 3 has a null BBS
// and record 4's BBS of 99 matches no format row.
void RecordViewTest::board_selector_follows_the_record_data() {
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("board");
    QTest::newRow("format with an apostrophe") << 1 << "it's";
    QTest::newRow("full-width name") << 2 << "ＮＩＦＴＹ会議室";
    QTest::newRow("empty BBS") << 3 << "";
    QTest::newRow("BBS naming no format") << 4 << "";
}

void RecordViewTest::board_selector_follows_the_record() {
    QFETCH(int, record);
    QFETCH(QString, board);
    QComboBox* combo = view().combo1();
    QCOMPARE(combo->itemText(0), QString());
    jump_to(QString::number(record));
    QCOMPARE(combo->currentText(), board);
    // With no matching board the selector shows nothing selected (index -1), not the empty entry
    // at index 0.
    if (board.isEmpty()) QCOMPARE(combo->currentIndex(), -1);
}

void RecordViewTest::choosing_a_board_writes_it_when_the_record_is_left() {
    QComboBox* combo = view().combo1();
    jump_to("3");  // no board
    const int entry = combo->findText(QStringLiteral("it's"));
    QVERIFY(entry > 0);
    combo->setCurrentIndex(entry);
    // setCurrentIndex does not emit activated, so the test emits it by hand as a user's choice
    // would; text3 then holds the board's ID, 2, while the database stays unchanged until the
    // record is left.
    emit combo->activated(entry);
    QCOMPARE(view().text3()->text(), QStringLiteral("2"));
    QVERIFY(stored(m_db, 3, "BBS").isNull());
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(stored(m_db, 3, "BBS").toLongLong(), qint64(2));

    // The empty entry leaves the board as it was.
    QTest::mouseClick(arrow("previous"), Qt::LeftButton);
    // Index 0 is the empty entry; choosing it must not clear the BBS already stored in record 3.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(stored(m_db, 3, "BBS").toLongLong(), qint64(2));
}

// Box 2 is the date box. A two-digit year 99 is read as 1999, and a time of exactly 0:00 shows the
// date alone. Text that is not a date, or typed into any other box, is left as it is.
void RecordViewTest::date_box_is_reformatted_when_left_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date with time") << 2 << "1999-5-12 9:05"
                                    << "1999/05/12 9:05:00";
    QTest::newRow("midnight shows the date only") << 2 << "99/1/2 0:00"
                                                  << "1999/01/02";
    QTest::newRow("not a date stays") << 2 << "someday"
                                      << "someday";
    QTest::newRow("other boxes stay") << 1 << "1999-5-12"
                                      << "1999-5-12";
}

void RecordViewTest::date_box_is_reformatted_when_left() {
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit* edit = view().text2(box);
    focus(edit);
    edit->setText(typed);
    // Moving the focus to another box is what triggers the reformatting.
    focus(view().text2(4));
    QCOMPARE(edit->text(), shown);
}

void RecordViewTest::view_options_colour_the_record_view() {
    // Colours are stored as 0x00BBGGRR. colors[6] is the text colour and colors[1] the background
    // of the record view's boxes; colors[2] and colors[7] and nums[2..4] are copied into AppState
    // unchanged.
    m_state.option_rec.colors[6].color = 0x00123456;  // text: red 0x56, green 0x34, blue 0x12
    m_state.option_rec.colors[1].color = 0x00ABCDEF;  // background
    m_state.option_rec.colors[2].color = 0x00010203;
    m_state.option_rec.colors[7].color = 0x00040506;
    m_state.option_rec.nums[2] = 20;
    m_state.option_rec.nums[3] = 12;
    m_state.option_rec.nums[4] = 8;
    m_log->apply_view_options();

    const QColor text(0x56, 0x34, 0x12);
    const QColor back(0xEF, 0xCD, 0xAB);
    const QList<QWidget*> coloured = {view().combo1(), view().rich_text_box1(), view().text2(0),
                                      view().text2(5)};
    for (QWidget* widget : coloured) {
        QCOMPARE(widget->palette().color(QPalette::Text), text);
        QCOMPARE(widget->palette().color(QPalette::Base), back);
    }
    QCOMPARE(m_state.result_back_color, 0x00010203);
    QCOMPARE(m_state.result_text_color, 0x00040506);
    QCOMPARE(m_state.font_large, 20);
    QCOMPARE(m_state.font_mid, 12);
    QCOMPARE(m_state.font_small, 8);
    // Converting to a colour and back must give the same BGR value, so an accepted colour is
    // stored as it was read.
    QCOMPARE(bgr_from_color(color_from_bgr(0x00ABCDEF)), 0x00ABCDEF);
}

// Option button 0 starts checked, and buttons 5 and 9 are hidden. A click reports its index;
// selecting from code reports once only, when the selection really changes, so the second
// select_option2(0) adds nothing.
void RecordViewTest::option_buttons_report_clicks() {
    QSignalSpy clicks(&view(), &RecordView::option2_clicked);
    QVERIFY(view().option2(0)->isChecked());
    QVERIFY(view().option2(5)->isHidden());
    QVERIFY(view().option2(9)->isHidden());
    QTest::mouseClick(view().option2(2), Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.takeFirst().at(0).toInt(), 2);

    // Selecting by program clicks only when the selection changes.
    view().select_option2(0);
    view().select_option2(0);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.takeFirst().at(0).toInt(), 0);
}

QTEST_MAIN(RecordViewTest)
#include "record_view_test.moc"
