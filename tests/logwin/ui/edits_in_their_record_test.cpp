// Every edit lands in the message it was typed into, whatever command runs meanwhile: the
// real Log window driven as a user drives it (clicks on rows, the pop-up menu, the arrows and
// the toolbar, key presses into the boxes and cells), then the database read directly.
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <optional>

#include "logwin/log_rows_fixture.h"
#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/log_window_fixture.h"
#include "maint/ui/maint_commands.h"
#include "platform/storage/recordset.h"
#include "platform/ui/data_control.h"
#include "search/ui/kensaku_frm.h"
#include "search/ui/search_commands.h"
#include "support/choose_file_answer.h"
#include "support/locking_program.h"
#include "support/modal_answer.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

constexpr int subject_column = 2;
const QString moved_duplicate = QStringLiteral("データが登録されています｡移動できません｡");

// Prompts that run a step of the test's while a message box of the command is open, as the
// user may act on another window then.
class PromptsWithHook : public ScriptedPrompts {
  public:
    std::function<void(const QString&)> on_message;
    int message_box(const QString& text, int style, const QString& title) override {
        if (on_message) on_message(text);
        return ScriptedPrompts::message_box(text, style, title);
    }
};

}  // namespace

class EditsInTheirRecordTest : public QObject {
    Q_OBJECT

    void open(int rows) {
        fill_log_rows(m_path, rows);
        m_fixture->open();
        m_fixture->log().set_prompts(&m_prompts);
        install_search_commands(log());
        install_maint_commands(log());
    }
    LogWindow& log() { return m_fixture->log(); }
    template <typename T>
    T* control(const char* name) {
        T* found = log().findChild<T*>(QString::fromUtf8(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    QTableView* grid() { return control<QTableView>("DBGrid1"); }
    QLineEdit* header_box(int index) {
        return log().findChild<QLineEdit*>(QStringLiteral("Text2(%1)").arg(index));
    }
    QString counter() { return control<QLineEdit>("CountText")->text(); }
    QToolButton* arrow(const char* name) {
        return control<QWidget>("Data1")->findChild<QToolButton*>(QString::fromUtf8(name));
    }
    void click_toolbar(const char* key) {
        LogToolbar& toolbar = region<LogToolbar>(log());
        auto* button = qobject_cast<QToolButton*>(
            toolbar.toolbar1()->widgetForAction(toolbar.button(QString::fromUtf8(key))));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void show_sheet() {
        click_toolbar("list");
        QVERIFY(grid()->isVisible());
        grid()->viewport()->repaint();
    }
    QPoint cell_centre(int row, int column = subject_column) {
        return grid()->visualRect(grid()->model()->index(row, column)).center();
    }
    void click_row(int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifiers, cell_centre(row));
    }
    // A right click on the sheet and the item of its pop-up menu.
    void sheet_command(const char* item) {
        auto* menu_pop = log().findChild<QMenu*>(QStringLiteral("menu_pop"));
        QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, cell_centre(0));
        QTRY_VERIFY(menu_pop->isVisible());
        auto* action = menu_pop->findChild<QAction*>(QString::fromUtf8(item));
        QVERIFY(action);
        QTest::mouseClick(menu_pop, Qt::LeftButton, {}, menu_pop->actionGeometry(action).center());
    }
    // Clicks into the header box, selects its text and types over it.
    void type_into_header(int index, const QString& text) {
        QLineEdit* box = header_box(index);
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // F2 on the cell, then the text typed over its content; the editor stays open.
    QWidget* type_into_cell(int row, const QString& text) {
        click_row(row);
        QTest::keyClick(grid(), Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : grid()->viewport()->findChildren<QLineEdit*>())
            if (open->isVisible()) editor = open;
        if (!editor) return nullptr;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        return editor;
    }
    // Opens the menu as its menu bar entry would and clicks the item.
    void choose_from_menu(const char* menu_name, const char* item) {
        auto* menu = log().findChild<QMenu*>(QString::fromUtf8(menu_name));
        QVERIFY(menu);
        menu->popup(log().mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(menu->isVisible());
        auto* action = menu->findChild<QAction*>(QString::fromUtf8(item));
        QVERIFY(action);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
    // The ID, subject and counter position the header shows agree with one record.
    void verify_one_record_shown() {
        const QString id = header_box(0)->text();
        QVERIFY(!id.isEmpty());
        QCOMPARE(header_box(3)->text(), stored_text(m_path, "題名", id.toLongLong()));
        const QModelIndex current = grid()->currentIndex();
        if (grid()->isVisible() && current.isValid())
            QCOMPARE(grid()->model()->index(current.row(), 0).data().toString(), id);
        const int position = counter().section(u'/', 0, 0).toInt();
        if (grid()->isVisible())
            QCOMPARE(grid()->model()->index(position - 1, 0).data().toString(), id);
    }
    std::unique_ptr<WindowFixture> m_fixture;
    PromptsWithHook m_prompts;
    QString m_path;

  private slots:
    void init() {
        m_fixture = std::make_unique<WindowFixture>();
        m_path = m_fixture->make_database(QStringLiteral("log.mdb"));
        m_prompts.prompts.clear();
        m_prompts.box_answers.clear();
        m_prompts.input_answers.clear();
        m_prompts.on_message = nullptr;
    }
    void cleanup() { m_fixture.reset(); }

    // Row 3 clicked, row 1 shift-clicked, コピー: the header, the sheet and the counter show
    // one record, and a subject typed then goes into that record only.
    void copy_then_typing_goes_into_the_shown_record() {
        open(13);
        show_sheet();
        click_row(2);
        click_row(0, Qt::ShiftModifier);
        sheet_command("menu_pop_cpy");
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM ログ"), 16);
        verify_one_record_shown();
        const qint64 shown = header_box(0)->text().toLongLong();
        QCOMPARE(shown, 1);

        type_into_header(3, QStringLiteral("typed"));
        QTest::mouseClick(arrow("next"), Qt::LeftButton);
        QCOMPARE(stored_text(m_path, "題名", 1), QStringLiteral("typed"));
        QCOMPARE(stored_text(m_path, "題名", 3), subject_of(3));
        QCOMPARE(stored_text(m_path, "題名", 16), subject_of(3));
        QCOMPARE(header_box(0)->text(), QStringLiteral("2"));
        QCOMPARE(m_prompts.texts(), QStringList());
    }

    // An edit pending in a header box when a command on selected rows starts goes into the
    // record it was typed into; afterwards the window shows one record throughout.
    void a_pending_edit_survives_the_commands_on_selected_rows_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("ids_after");
        QTest::addColumn<QString>("target_ids");
        QTest::newRow("コピー") << "menu_pop_cpy"
                                << "1,2,3,4,5,6,7,8"
                                << "";
        QTest::newRow("移動") << "menu_pop_mov"
                              << "1,2,3,6"
                              << "1,2";
        QTest::newRow("削除") << "menu_pop_del"
                              << "1,2,3,6"
                              << "";
    }
    void a_pending_edit_survives_the_commands_on_selected_rows() {
        QFETCH(QString, item);
        QFETCH(QString, ids_after);
        QFETCH(QString, target_ids);
        const QString target = m_fixture->make_database(QStringLiteral("target.mdb"));
        open(6);
        show_sheet();
        click_row(3);
        click_row(4, Qt::ControlModifier);
        // The arrows move the shown record and leave the selection: message 2 is shown, its
        // subject edited but not yet stored.
        for (int i = 0; i < 3; ++i) QTest::mouseClick(arrow("previous"), Qt::LeftButton);
        QCOMPARE(header_box(0)->text(), QStringLiteral("2"));
        type_into_header(3, QStringLiteral("pending"));
        std::optional<ModalAnswer> chosen;
        if (item == "menu_pop_mov") chosen.emplace(choose_file_when_asked("target.mdb"));
        sheet_command(item.toUtf8().constData());
        if (item == "menu_pop_mov") QTRY_COMPARE(m_prompts.texts().size(), 1);

        QCOMPARE(stored_text(m_path, "題名", 2), QStringLiteral("pending"));
        for (qint64 other : {1, 3, 6})
            QCOMPARE(stored_text(m_path, "題名", other), subject_of(other));
        QCOMPARE(
            query_text(m_path, "SELECT group_concat(ID) FROM (SELECT ID FROM ログ ORDER BY ID)"),
            ids_after);
        if (!target_ids.isEmpty())
            QCOMPARE(query_text(target,
                                "SELECT group_concat(ID) FROM (SELECT ID FROM ログ ORDER BY ID)"),
                     target_ids);
        verify_one_record_shown();
        // Whatever is shown now takes the next edit, and only it.
        const qint64 shown = header_box(0)->text().toLongLong();
        type_into_header(3, QStringLiteral("after"));
        QTest::mouseClick(arrow("next"), Qt::LeftButton);
        QCOMPARE(stored_text(m_path, "題名", shown), QStringLiteral("after"));
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM ログ WHERE 題名 = 'after'"), 1);
    }

    // While the move holds the window (its duplicate message is open), the search dialog's
    // commands are disabled and its Enter starts nothing; they come back afterwards.
    void the_search_dialog_waits_for_a_running_move() {
        const QString target = m_fixture->make_database(QStringLiteral("target.mdb"));
        exec_sql(target,
                 "INSERT INTO ログ (BBS, 題名, 投稿者, 投稿日) VALUES (1, 's00002', 'p2', "
                 "datetime('2000-01-01', '+' || (2 * 37 % 6) || ' days'))");
        open(6);
        click_toolbar("serchw");
        auto* dialog = log().findChild<KensakuFrm*>();
        QVERIFY(dialog);
        QLineEdit* words = dialog->findChild<QLineEdit*>(QStringLiteral("Text1(0)"));
        QTest::keyClicks(words, "s0000");
        show_sheet();
        click_row(0);
        click_row(2, Qt::ShiftModifier);

        bool clear_enabled = true;
        bool search_enabled = true;
        qint64 shown_during = -1;
        m_prompts.on_message = [&](const QString& text) {
            if (text != moved_duplicate) return;
            auto* clear = dialog->findChild<QPushButton*>(QStringLiteral("SSCommand7"));
            auto* start = dialog->findChild<QPushButton*>(QStringLiteral("SSCommand1"));
            clear_enabled = clear->isEnabled();
            search_enabled = start->isEnabled();
            QTest::mouseClick(clear, Qt::LeftButton);
            QTest::keyClick(words, Qt::Key_Return);
            shown_during = control<DataControl>("Data1")->recordset()->record_count();
        };
        const ModalAnswer chosen = choose_file_when_asked("target.mdb");
        sheet_command("menu_pop_mov");
        QTRY_COMPARE(m_prompts.texts().size(), 2);
        QVERIFY(!clear_enabled);
        QVERIFY(!search_enabled);
        QCOMPARE(shown_during, 6);
        QCOMPARE(m_prompts.texts().last(), QStringLiteral("登録 : 2　重複 : 1　エラー : 0"));
        QCOMPARE(
            query_text(m_path, "SELECT group_concat(ID) FROM (SELECT ID FROM ログ ORDER BY ID)"),
            QStringLiteral("2,4,5,6"));
        QCOMPARE(words->text(), QStringLiteral("s0000"));
        QTRY_VERIFY(dialog->findChild<QPushButton*>(QStringLiteral("SSCommand7"))->isEnabled());
        dialog->close();
    }

    // 新規データ while a cell's editor is open: the typed text is stored first.
    void new_record_stores_an_open_cell_first() {
        open(3);
        show_sheet();
        QVERIFY(type_into_cell(1, QStringLiteral("cell")));
        click_toolbar("new");
        QCOMPARE(stored_text(m_path, "題名", 2), QStringLiteral("cell"));
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM ログ"), 4);
        QCOMPARE(header_box(0)->text(), QStringLiteral("4"));
    }

    // A data sheet cell editor open when an arrow of Data1 is pressed: the edit is stored in
    // its row's record, and the view moves on.
    void an_arrow_stores_an_open_cell_first() {
        open(3);
        show_sheet();
        QVERIFY(type_into_cell(0, QStringLiteral("arrowed")));
        QTest::mouseClick(arrow("next"), Qt::LeftButton);
        QCOMPARE(stored_text(m_path, "題名", 1), QStringLiteral("arrowed"));
        QCOMPARE(stored_text(m_path, "題名", 2), subject_of(2));
        QCOMPARE(header_box(0)->text(), QStringLiteral("2"));
        verify_one_record_shown();
    }

    // 文字数変更 with the data sheet shown stores the rewrapped body at once: the sheet shows
    // it, and a later edit of the body in the sheet is the one that stays.
    void reflow_shows_in_the_sheet_and_the_last_edit_wins() {
        open(2);
        show_sheet();
        click_row(0);
        const QModelIndex body = grid()->model()->index(0, 7);
        const QString shown_before = body.data().toString();
        m_prompts.input_answers.enqueue(QStringLiteral("3"));
        choose_from_menu("menu_mojisu_M", "menu_mojisu");
        QTRY_COMPARE(m_prompts.texts().value(1),
                     QStringLiteral("3　で改行します。よろしいですか？"));
        QCOMPARE(stored_text(m_path, "内容", 1), QStringLiteral("body 1\r\nsecond\r\n line"));
        QVERIFY(body.data().toString() != shown_before);

        // The body edited in the sheet afterwards.
        grid()->setCurrentIndex(body);
        QTest::keyClick(grid(), Qt::Key_F2);
        auto* editor = grid()->viewport()->findChild<QPlainTextEdit*>();
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, "sheet body");
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell_centre(0, 1));
        QTest::mouseClick(arrow("next"), Qt::LeftButton);
        QTest::mouseClick(arrow("previous"), Qt::LeftButton);
        QCOMPARE(stored_text(m_path, "内容", 1), QStringLiteral("sheet body"));
        QCOMPARE(control<QTextEdit>("RichTextBox1")->toPlainText(), QStringLiteral("sheet body"));
    }

    // 一覧表示 on a database another program has locked: the failure is told, the window
    // stays and works once the lock is gone.
    void result_list_tells_a_locked_database() {
        open(3);
        LockingProgram other;
        QVERIFY2(other.lock(m_path), qPrintable(other.problem));

        click_toolbar("dsp");
        QCOMPARE(m_prompts.texts().size(), 1);
        QVERIFY2(m_prompts.texts().first().contains(QStringLiteral("ロック")),
                 qPrintable(m_prompts.texts().first()));

        QVERIFY(other.release());
        type_into_header(3, QStringLiteral("still works"));
        QTest::mouseClick(arrow("next"), Qt::LeftButton);
        QCOMPARE(stored_text(m_path, "題名", 1), QStringLiteral("still works"));
    }
};

QTEST_MAIN(EditsInTheirRecordTest)
#include "edits_in_their_record_test.moc"
