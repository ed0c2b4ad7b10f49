// The data maintenance commands on a real Log window, run as a user runs them: rows picked
// in the data sheet and its pop-up menu, the menus and toolbar buttons, the folder tree's
// pop-up menu and the file chooser; then the database and what the window shows.
#include "maint/ui/maint_commands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "logwin/log_rows_fixture.h"
#include "logwin/record_set_model.h"
#include "logwin/ui/data_sheet.h"
#include "logwin/ui/folder_tree.h"
#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/log_window_fixture.h"
#include "logwin/ui/record_view.h"
#include "maint/ui/select_file.h"
#include "maint/ui/transfer_commands.h"
#include "platform/storage/recordset.h"
#include "platform/ui/data_control.h"
#include "search/ui/search_commands.h"
#include "support/choose_file_answer.h"
#include "support/modal_answer.h"
#include "support/sql_fixture.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

constexpr int subject_column = 2;
const QString chooser_title = QStringLiteral("ファイル選択");

QString ids(const QString& path) {
    return query_text(path, "SELECT group_concat(ID) FROM (SELECT ID FROM ログ ORDER BY ID)");
}

// Runs `act`, and chooses `item` of the first pop-up menu that opens meanwhile.
void choose_in_popup(const std::function<void()>& act, QAction* item) {
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) return;
        watch.stop();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    });
    watch.start(5);
    act();
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

}  // namespace

class MaintCommandsTest : public QObject {
    Q_OBJECT

    void open(int rows) {
        fill_log_rows(m_path, rows);
        m_fixture->open();
        // As the application installs them: 全削除 ends with the search's reset.
        install_search_commands(log());
        install_maint_commands(log());
    }
    LogWindow& log() { return m_fixture->log(); }
    ScriptedPrompts& prompts() { return m_fixture->prompts; }
    QAction* action(Command command) { return m_fixture->action(command); }
    QTableView* grid() { return region<DataSheet>(log()).dbgrid1(); }
    RecordSetModel& model() { return region<DataSheet>(log()).model(); }
    void show_sheet() {
        if (!action(Command::menu_list)->isChecked()) action(Command::menu_list)->trigger();
        QVERIFY(grid()->isVisible());
        grid()->viewport()->repaint();
    }
    QPoint cell_centre(int row) {
        return grid()->visualRect(model().index(row, subject_column)).center();
    }
    // Clicks the rows (the first plainly, the others with Ctrl) as a user selects them.
    void select_rows(const QList<int>& rows) {
        for (int i = 0; i < rows.size(); ++i)
            QTest::mouseClick(grid()->viewport(), Qt::LeftButton,
                              i == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier,
                              cell_centre(rows[i]));
    }
    // A right click on the sheet and `item` of menu_pop.
    void sheet_command(Command command) {
        QMenu* menu_pop = region<LogMenus>(log()).menu(MenuKey::menu_pop);
        QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, cell_centre(0));
        QTRY_VERIFY(menu_pop->isVisible());
        QTest::mouseClick(menu_pop, Qt::LeftButton, {},
                          menu_pop->actionGeometry(action(command)).center());
    }
    QToolButton* toolbar_button(const char* key) {
        return qobject_cast<QToolButton*>(region<LogToolbar>(log()).toolbar1()->widgetForAction(
            region<LogToolbar>(log()).button(QString::fromUtf8(key))));
    }
    Recordset& shown() { return *region<DataControl>(log()).recordset(); }
    QString counter() { return region<RecordView>(log()).count_text()->text(); }

    std::unique_ptr<WindowFixture> m_fixture;
    QString m_path;

  private slots:
    void init() {
        m_fixture = std::make_unique<WindowFixture>();
        m_path = m_fixture->make_database(QStringLiteral("log.mdb"));
    }
    void cleanup() { m_fixture.reset(); }

    // The pop-up's 削除 removes the rows the user selected, whatever record is current,
    // and the set comes back in the sort in force.
    void delete_selected_rows() {
        open(8);
        show_sheet();
        QTest::mouseClick(region<RecordView>(log()).option2(0), Qt::LeftButton);
        action(Command::menu_sort_des)->trigger();
        QCOMPARE(log().window_state().current_sort(), "[ID] Desc");
        select_rows({1, 4});  // IDs 7 and 4
        sheet_command(Command::menu_pop_del);
        QCOMPARE(prompts().texts(),
                 QStringList{"選択されているデータを削除してもよろしいですか？"});
        QCOMPARE(prompts().prompts[0].style, box_style::yes_no);
        QCOMPARE(ids(m_path), "1,2,3,5,6,8");
        QCOMPARE(log().session().log_rs->sort(), "[ID] Desc");
        QCOMPARE(model().rowCount(), 6);
        QCOMPARE(shown().record_count(), 6);
        QVERIFY(counter().endsWith("/6"));
    }

    // 全削除 deletes the search result after a question with No as default; then the
    // window shows the empty result, or all the rest when the search is reset.
    void delete_all_data() {
        QTest::addColumn<int>("clear_answer");
        QTest::addColumn<int>("shown_after");
        QTest::newRow("the search kept") << int(box_answer::no) << 0;
        QTest::newRow("the search reset") << int(box_answer::yes) << 5;
    }
    void delete_all() {
        QFETCH(int, clear_answer);
        QFETCH(int, shown_after);
        open(8);
        log().session().log_rs->set_filter("[ID] <= 3");
        log().document().show_displayed_set();
        log().document().update_record_count();
        prompts().box_answers.enqueue(box_answer::yes);
        prompts().box_answers.enqueue(clear_answer);
        QTest::mouseClick(toolbar_button("delall"), Qt::LeftButton);
        QCOMPARE(prompts().texts(),
                 (QStringList{"3 件のデータを削除してもよろしいですか？",
                              "データが削除されました。検索条件をクリアーしますか？"}));
        QCOMPARE(prompts().prompts[0].style, 260);
        QCOMPARE(prompts().prompts[1].style, box_style::yes_no);
        QCOMPARE(ids(m_path), "4,5,6,7,8");
        QCOMPARE(shown().record_count(), shown_after);
        QVERIFY(counter().endsWith(QStringLiteral("/%1").arg(shown_after)));
    }

    // 削除(&D) on the last record leaves the new last one current; 新規データ(N) adds an empty
    // record and shows it.
    void delete_current_and_new_record() {
        open(4);
        QTest::mouseClick(region<DataControl>(log()).findChild<QToolButton*>("last"),
                          Qt::LeftButton);
        QTest::mouseClick(toolbar_button("del"), Qt::LeftButton);
        QCOMPARE(prompts().texts(),
                 QStringList{"表示されているデータを削除してもよろしいですか？"});
        QCOMPARE(ids(m_path), "1,2,3");
        QCOMPARE(shown().bookmark(), 3);
        QCOMPARE(region<RecordView>(log()).text2(3)->text(), subject_of(3));

        QTest::mouseClick(toolbar_button("new"), Qt::LeftButton);
        QCOMPARE(ids(m_path), "1,2,3,5");
        QCOMPARE(shown().bookmark(), 5);
        QCOMPARE(region<RecordView>(log()).text2(3)->text(), QString());
        QCOMPARE(stored_text(m_path, "題名", 5), QString());
    }

    // 日付変更(&D): the displayed set's dates take the entered year and month; the window
    // shows the set from its last record.
    void date_change() {
        open(3);
        prompts().box_answers.enqueue(box_answer::yes);
        prompts().input_answers.enqueue("1999/12/");
        action(Command::menu_date)->trigger();
        QCOMPARE(prompts().prompts[0].text, "3件　日付を変更してもよろしいですか？");
        QCOMPARE(prompts().prompts[0].style, 260);
        QCOMPARE(query_text(m_path, "SELECT group_concat(substr(\"投稿日\", 1, 7)) FROM ログ"),
                 "1999-12,1999-12,1999-12");
        QCOMPARE(shown().absolute_position(), 2);
    }

    // キーダブルチェック: the window shows only the messages stored twice.
    void duplicate_check() {
        open(5);
        exec_sql(m_path,
                 "UPDATE ログ SET 題名 = 'same ', 投稿者 = 'p', 投稿日 = "
                 "'2001-01-01 00:00:00' WHERE ID IN (2, 4, 5)");
        action(Command::menu_dbl_chk)->trigger();
        QCOMPARE(shown().record_count(), 2);
        QVERIFY(counter().endsWith("/2"));
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM ログ WHERE Flg <> 0"), 2);
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM ログ WHERE 題名 = 'same'"), 3);
        QCOMPARE(log().session().log_rs->sort(), "[投稿日] Asc");
    }

    // 文字数変更(全ﾃﾞｰﾀ): every body rewrapped and stored, the record view showing the new body.
    void reflow_all() {
        open(2);
        prompts().input_answers.enqueue("3");
        action(Command::menu_mojisu_all)->trigger();
        QCOMPARE(prompts().prompts[0].default_text, "38");
        QCOMPARE(prompts().prompts[1].text, "2 件のデータを 3 で改行します。よろしいですか？");
        QCOMPARE(stored_text(m_path, "内容", 1), "body 1\r\nsecond\r\n line");
        QCOMPARE(region<RecordView>(log()).rich_text_box1()->toPlainText(),
                 "body 1\nsecond\n line");
    }

    // 文字数変更 rewraps the shown record's body and stores it at once; the next record
    // is left as it was.
    void reflow_current_is_stored_with_the_record() {
        open(2);
        prompts().input_answers.enqueue("3");
        action(Command::menu_mojisu)->trigger();
        QCOMPARE(prompts().prompts[1].text, "3　で改行します。よろしいですか？");
        QCOMPARE(region<RecordView>(log()).rich_text_box1()->toPlainText(),
                 "body 1\nsecond\n line");
        QCOMPARE(stored_text(m_path, "内容", 1), "body 1\r\nsecond\r\n line");
        QTest::mouseClick(region<DataControl>(log()).findChild<QToolButton*>("next"),
                          Qt::LeftButton);
        QCOMPARE(stored_text(m_path, "内容", 1), "body 1\r\nsecond\r\n line");
        QCOMPARE(stored_text(m_path, "内容", 2), "body 2\r\nsecond line");
    }

    // The tree's 削除 deletes another database and selects the open one again; on the open
    // database it is refused.
    void delete_database() {
        const QString other = m_fixture->make_database("old.mdb");
        open(1);
        QTreeWidget* tree = region<FolderTree>(log()).tree_view1();
        const auto right_click = [tree](const QString& name) {
            QTreeWidgetItem* node = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive)[0];
            const QRect row = tree->visualItemRect(node);
            const QPoint at(row.left() + 12, row.center().y());
            QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
            QContextMenuEvent request(QContextMenuEvent::Mouse, at,
                                      tree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree->viewport(), &request);
            QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
        };
        choose_in_popup([&] { right_click("log"); }, action(Command::menu_pop2_del));
        QCOMPARE(
            prompts().texts().last(),
            "log　を削除することができません。\r\n\r\n使用中のデータは削除することはできません。");
        QVERIFY(QFile::exists(m_path));

        choose_in_popup([&] { right_click("old"); }, action(Command::menu_pop2_del));
        QVERIFY(!QFile::exists(other));
        QCOMPARE(tree->findItems("old", Qt::MatchExactly | Qt::MatchRecursive).size(), 0);
        QCOMPARE(tree->currentItem()->text(0), "log");
        QCOMPARE(prompts().texts().size(), 3);
    }

    // 移動: the file chosen in SelectFile receives the selected messages; the duplicate is
    // told, the counts are told, and the moved messages leave the window.
    void move_to_a_chosen_database() {
        const QString target = m_fixture->make_database("target.mdb");
        exec_sql(target,
                 "INSERT INTO ログ (BBS, 題名, 投稿者, 投稿日) SELECT 1, 題名, 投稿者, "
                 "投稿日 FROM (SELECT printf('s%05d', 2) AS 題名, 'p2' AS 投稿者, "
                 "datetime('2000-01-01', '+2 days') AS 投稿日)");
        open(6);
        show_sheet();
        select_rows({0, 1, 2});
        const ModalAnswer chosen = choose_file_when_asked("target.mdb");
        sheet_command(Command::menu_pop_mov);
        QTRY_COMPARE(prompts().texts().size(), 2);
        QCOMPARE(prompts().texts(), (QStringList{"データが登録されています｡移動できません｡",
                                                 "登録 : 2　重複 : 1　エラー : 0"}));
        QCOMPARE(ids(m_path), "2,4,5,6");
        QCOMPARE(query_number(target, "SELECT count(*) FROM ログ"), 3);
        QCOMPARE(model().rowCount(), 4);
        QVERIFY(counter().endsWith("/4"));
    }

    // Closing the chooser without choosing this time moves nothing, even after an earlier
    // choice; キャンセル forgets the earlier choice.
    void chooser_closed_without_a_choice_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("kept");
        QTest::newRow("close box") << "close box"
                                   << "kept";
        QTest::newRow("閉じる with nothing selected") << "menu_close"
                                                      << "kept";
        QTest::newRow("キャンセル") << "redo"
                                    << "";
    }
    void chooser_closed_without_a_choice() {
        QFETCH(QString, how);
        QFETCH(QString, kept);
        const QString target = m_fixture->make_database("target.mdb");
        open(4);
        show_sheet();
        select_rows({0});
        ModalAnswer first = answer_next_modal<SelectFile>(chooser_title, [](SelectFile* chooser) {
            chooser->file1()->setCurrentItem(
                chooser->file1()->findItems("target.mdb", Qt::MatchExactly).value(0));
            chooser->findChild<QAction*>("menu_close")->trigger();
        });
        sheet_command(Command::menu_pop_mov);
        QVERIFY2(first.wait(), qPrintable(first.failure()));
        QCOMPARE(ids(m_path), "2,3,4");
        const QString earlier = log().findChild<TransferCommands*>()->selected_file();
        QVERIFY(earlier.endsWith("target.mdb"));

        select_rows({0});
        const ModalAnswer second =
            answer_next_modal<SelectFile>(chooser_title, [how](SelectFile* chooser) {
                if (how == "close box")
                    chooser->close();
                else if (how == "menu_close")
                    chooser->findChild<QAction*>("menu_close")->trigger();
                else
                    chooser->findChild<QAction*>("redo")->trigger();
            });
        prompts().prompts.clear();
        sheet_command(Command::menu_pop_mov);
        // The chooser has closed and the command has ended: nothing was moved.
        QVERIFY2(second.wait(), qPrintable(second.failure()));
        QCOMPARE(ids(m_path), "2,3,4");
        QCOMPARE(query_number(target, "SELECT count(*) FROM ログ"), 1);
        QVERIFY(prompts().prompts.isEmpty());
        QCOMPARE(log().findChild<TransferCommands*>()->selected_file(),
                 kept.isEmpty() ? QString() : earlier);
    }

    // コピー: the selected rows come again with new IDs; the originals stay.
    void copy_selected_rows() {
        open(3);
        show_sheet();
        select_rows({0, 2});
        sheet_command(Command::menu_pop_cpy);
        QCOMPARE(ids(m_path), "1,2,3,4,5");
        QCOMPARE(stored_text(m_path, "題名", 4), subject_of(1));
        QCOMPARE(stored_text(m_path, "題名", 5), subject_of(3));
        QCOMPARE(stored_text(m_path, "内容", 5), stored_text(m_path, "内容", 3));
        QVERIFY(prompts().prompts.isEmpty());
    }
};

QTEST_MAIN(MaintCommandsTest)
#include "maint_commands_test.moc"
