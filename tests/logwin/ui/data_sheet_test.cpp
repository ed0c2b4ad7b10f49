// The data sheet on a real Log window: its columns and kept widths, the rows it reads, the
// current record it shares with the record view, editing in its cells, its context menu,
// the sort commands and the font sizes.
#include "logwin/ui/data_sheet.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/settings.h"
#include "db/log_session.h"
#include "log_window_fixture.h"
#include "logwin/column_widths.h"
#include "logwin/log_rows_fixture.h"
#include "logwin/record_set_model.h"
#include "logwin/ui/font_commands.h"
#include "logwin/ui/history_menu.h"
#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/record_view.h"
#include "platform/storage/recordset.h"
#include "platform/ui/data_control.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QStringList captions = {"ID",     "BBS",    "題名", "番号", "投稿者",
                              "フロム", "投稿日", "内容", "Flg"};
constexpr int subject_column = 2;
constexpr int date_column = 6;
constexpr int body_column = 7;

}  // namespace

class DataSheetTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        m_fixture = std::make_unique<WindowFixture>();
        // Settings as a first start reads them: no width ever saved.
        m_fixture->state.setting_rec.DBGlidwidth.fill(1500);
        m_path = m_fixture->make_database(QStringLiteral("log.mdb"));
    }
    void cleanup() { m_fixture.reset(); }

    void first_use_columns_and_the_start_state();
    void a_resized_column_is_kept_and_restored();
    void only_the_rows_around_the_view_are_read();
    void the_sheet_and_the_record_view_share_the_current_record();
    void an_edited_cell_is_stored();
    void a_refused_value_is_told_and_the_typing_kept();
    void the_body_box_never_writes_over_a_body_edited_in_the_sheet_data();
    void the_body_box_never_writes_over_a_body_edited_in_the_sheet();
    void bodies_are_stored_with_cr_lf_data();
    void bodies_are_stored_with_cr_lf();
    void an_open_cell_editor_is_stored_before_the_set_goes_data();
    void an_open_cell_editor_is_stored_before_the_set_goes();
    void a_refused_open_editor_is_told_when_the_window_closes();
    void selected_rows_are_the_rows_the_user_selected();
    void sorting_by_date_descending();
    void font_sizes_data();
    void font_sizes();
    void the_font_dialog();

  private:
    void open(int rows) {
        fill_log_rows(m_path, rows);
        m_fixture->open();
    }
    LogWindow& log() { return m_fixture->log(); }
    QTableView* grid() { return region<DataSheet>(log()).dbgrid1(); }
    RecordSetModel& model() { return region<DataSheet>(log()).model(); }
    QAction* action(Command command) { return m_fixture->action(command); }
    bool pressed(const char* key) {
        return region<LogToolbar>(log()).is_pressed(QString::fromUtf8(key));
    }
    void show_sheet() {
        if (!action(Command::menu_list)->isChecked()) action(Command::menu_list)->trigger();
        QVERIFY(grid()->isVisible());
        grid()->viewport()->repaint();
    }
    int px(int twips) { return twips_to_pixels(twips, twips_dpi(grid())); }
    QString cell(int row, int column) {
        return model().data(model().index(row, column)).toString();
    }
    QString shown_subject() { return region<RecordView>(log()).text2(3)->text(); }
    QTextEdit* body_box() { return region<RecordView>(log()).rich_text_box1(); }
    QToolButton* arrow(const char* name) {
        return region<DataControl>(log()).findChild<QToolButton*>(QString::fromUtf8(name));
    }
    QToolButton* toolbar_button(const char* key) {
        return qobject_cast<QToolButton*>(region<LogToolbar>(log()).toolbar1()->widgetForAction(
            region<LogToolbar>(log()).button(QString::fromUtf8(key))));
    }
    QPoint cell_centre(int row, int column) {
        return grid()->visualRect(model().index(row, column)).center();
    }
    int64_t position() { return region<DataControl>(log()).recordset()->absolute_position(); }
    // The cell editor that is open, or null.
    QLineEdit* open_editor() {
        for (QLineEdit* editor : grid()->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }
    // Opens the cell's editor, types text and presses Enter.
    void type_into(int row, int column, const QString& text) {
        const QModelIndex index = model().index(row, column);
        grid()->setCurrentIndex(index);
        grid()->edit(index);
        QLineEdit* editor = open_editor();
        QVERIFY(editor);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens the body cell's editor, types the lines of text and leaves it, as the user does.
    void type_body_into(int row, const QString& text) {
        const QModelIndex index = model().index(row, body_column);
        grid()->setCurrentIndex(index);
        grid()->edit(index);
        auto* editor = grid()->viewport()->findChild<QPlainTextEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->objectName(), QStringLiteral("DBGrid1_body_editor"));
        editor->selectAll();
        QTest::keyClicks(editor, text.section(u'\n', 0, 0));
        for (const QString& line : text.section(u'\n', 1).split(u'\n', Qt::SkipEmptyParts)) {
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::keyClicks(editor, line);
        }
        // The body's editor keeps Enter and Tab: a click on another cell of the row ends it.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell_centre(row, 1));
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<WindowFixture> m_fixture;
    QString m_path;
};

void DataSheetTest::first_use_columns_and_the_start_state() {
    open(20);
    // Hidden at start; the middle size applied at load, before any options were copied.
    QVERIFY(grid()->isHidden());
    QVERIFY(action(Command::menu_mid)->isChecked());
    QVERIFY(pressed("midle"));
    QCOMPARE(grid()->font().pointSize(), 11);
    QCOMPARE(region<RecordView>(log()).rich_text_box1()->font().pointSize(), 11);
    QVERIFY(action(Command::menu_sort_ase)->isChecked());
    QVERIFY(pressed("sdown"));
    // Every command of the Part works.
    for (Command command : {Command::menu_sort_ase, Command::menu_sort_des, Command::menu_large,
                            Command::menu_mid, Command::menu_small, Command::menu_font})
        QVERIFY2(action(command)->isEnabled(), command_name(command));
    for (Command command : {Command::menu_pop_mov, Command::menu_pop_cpy, Command::menu_pop_del})
        QVERIFY2(!action(command)->isEnabled(), command_name(command));

    show_sheet();
    QHeaderView* header = grid()->horizontalHeader();
    QStringList shown;
    for (int i = 0; i < header->count(); ++i)
        shown << model().headerData(i, Qt::Horizontal).toString();
    QCOMPARE(shown, captions);
    const int widths[] = {720, 1500, 1500, 1500, 1500, 1500, 1500, 8895};
    for (int i = 0; i < 8; ++i) {
        QVERIFY2(!grid()->isColumnHidden(i), qPrintable(captions[i]));
        QCOMPARE(grid()->columnWidth(i), px(widths[i]));
    }
    QVERIFY(grid()->isColumnHidden(8));
    // ID is locked; the others take edits.
    QVERIFY(!(model().flags(model().index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(model().flags(model().index(0, subject_column)) & Qt::ItemIsEditable);
    QCOMPARE(model().rowCount(), 20);
    QCOMPARE(cell(0, subject_column), subject_of(1));
}

void DataSheetTest::a_resized_column_is_kept_and_restored() {
    open(5);
    show_sheet();
    SettingRec& settings = m_fixture->state.setting_rec;
    QHeaderView* header = grid()->horizontalHeader();

    // The user drags 題名 wider and 番号 narrower than 180 twips, which springs back.
    header->resizeSection(subject_column, px(2400));
    QCOMPARE(settings.DBGlidwidth[subject_column], 2400);
    header->resizeSection(3, 2);
    QCOMPARE(settings.DBGlidwidth[3], 180);
    QCOMPARE(grid()->columnWidth(3), px(180));
    // An ID width saved as exactly 1500 is the never-chosen width: 720 when next active.
    settings.DBGlidwidth[0] = 1500;

    // Saved at exit, read at the next start, applied when the window becomes active.
    const QString folder = m_fixture->home();
    {
        QSettings store(folder + QStringLiteral("/store.ini"), QSettings::IniFormat);
        QVERIFY(settings_save(settings, m_fixture->state.option_rec, store,
                              AppFolders::single(folder)));
    }
    m_fixture->window.reset();
    SettingRec loaded;
    OptionRec options;
    {
        QSettings store(folder + QStringLiteral("/store.ini"), QSettings::IniFormat);
        settings_load(loaded, options, store, AppFolders::single(folder),
                      ScreenSize{100000, 100000});
    }
    QCOMPARE(loaded.DBGlidwidth, settings.DBGlidwidth);
    settings = loaded;
    m_fixture->open();
    show_sheet();
    QCOMPARE(grid()->columnWidth(subject_column), px(settings.DBGlidwidth[subject_column]));
    QCOMPARE(grid()->columnWidth(3), px(180));
    QCOMPARE(grid()->columnWidth(0), px(720));
}

void DataSheetTest::only_the_rows_around_the_view_are_read() {
    open(3000);
    // Nothing is read while the sheet is hidden.
    QCOMPARE(model().rows_read(), 0);
    QCOMPARE(model().rowCount(), 0);
    show_sheet();
    QCOMPARE(model().rowCount(), 3000);
    const int visible =
        grid()->viewport()->height() / grid()->verticalHeader()->defaultSectionSize() + 1;
    const int block = RecordSetModel::block_rows;
    const auto bound = [&] { return (visible / block + 2) * block; };
    QVERIFY2(model().rows_read() > 0, "the sheet shows rows");
    QVERIFY2(model().rows_read() <= bound(), qPrintable(QString::number(model().rows_read())));

    // Page by page to the bottom: each page reads about one page, the cache stays bounded.
    QScrollBar* bar = grid()->verticalScrollBar();
    int pages = 0;
    while (bar->value() < bar->maximum()) {
        const int64_t before = model().rows_read();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        grid()->viewport()->repaint();
        QVERIFY(model().rows_read() - before <= bound());
        QVERIFY(model().cached_rows() <= model().cache_capacity());
        ++pages;
    }
    QVERIFY(pages > 10);
    QVERIFY(model().rows_read() <= 3000 + bound());
    // The record view's current record never moved while the sheet was scrolled.
    QCOMPARE(position(), 0);
    QCOMPARE(shown_subject(), subject_of(1));
}

void DataSheetTest::the_sheet_and_the_record_view_share_the_current_record() {
    open(50);
    show_sheet();
    // A click on a row makes its record current: the record view shows it.
    const QRect row5 = grid()->visualRect(model().index(5, subject_column));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, row5.center());
    QCOMPARE(position(), 5);
    QCOMPARE(shown_subject(), subject_of(6));
    QCOMPARE(region<RecordView>(log()).count_text()->text().section('/', 0, 0),
             QStringLiteral("6"));

    // The navigation control moves: the sheet's current row follows, the selection stays.
    region<DataControl>(log()).move_next();
    QCOMPARE(grid()->currentIndex().row(), 6);
    QCOMPARE(region<DataSheet>(log()).selected_rows(), QList<int>{5});

    // A row the user adds with Ctrl keeps the selection; the record view follows it.
    const QRect row9 = grid()->visualRect(model().index(9, subject_column));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, row9.center());
    QCOMPARE(position(), 9);
    QCOMPARE(region<DataSheet>(log()).selected_rows(), (QList<int>{5, 9}));
    QCOMPARE(region<DataSheet>(log()).selected_bookmarks(), (std::vector<Bookmark>{6, 10}));

    // A header box edited in the record view shows in the sheet once its record is left.
    region<RecordView>(log()).text2(3)->setText(QStringLiteral("from the record view"));
    region<DataControl>(log()).move_first();
    QCOMPARE(cell(9, subject_column), QStringLiteral("from the record view"));
    QCOMPARE(grid()->currentIndex().row(), 0);
}

void DataSheetTest::an_edited_cell_is_stored() {
    open(10);
    show_sheet();
    type_into(3, subject_column, QStringLiteral("書き換えた題名"));
    QCOMPARE(stored_text(m_path, QStringLiteral("題名"), 4), QStringLiteral("書き換えた題名"));
    QCOMPARE(cell(3, subject_column), QStringLiteral("書き換えた題名"));
    // The edited row is current, and the record view shows what was written.
    QCOMPARE(position(), 3);
    QCOMPARE(shown_subject(), QStringLiteral("書き換えた題名"));
    QVERIFY(m_fixture->prompts.prompts.isEmpty());

    // An edit typed in a header box of the same record is written first, then the cell's.
    region<RecordView>(log()).text2(4)->setText(QStringLiteral("new poster"));
    type_into(3, date_column, QStringLiteral("2001/2/3"));
    QCOMPARE(stored_text(m_path, QStringLiteral("投稿者"), 4), QStringLiteral("new poster"));
    QCOMPARE(stored_text(m_path, QStringLiteral("投稿日"), 4),
             QStringLiteral("2001-02-03 00:00:00"));
    QCOMPARE(region<RecordView>(log()).text2(2)->text(), QStringLiteral("2001/02/03"));
}

void DataSheetTest::a_refused_value_is_told_and_the_typing_kept() {
    open(10);
    show_sheet();
    const QString before = stored_text(m_path, QStringLiteral("投稿日"), 3);
    type_into(2, date_column, QStringLiteral("きのう"));
    QCOMPARE(stored_text(m_path, QStringLiteral("投稿日"), 3), before);
    // Told once the editor has closed.
    QTRY_COMPARE(m_fixture->prompts.prompts.size(), 1);
    const QString message = m_fixture->prompts.prompts.first().text;
    QVERIFY2(message.contains(QStringLiteral("「投稿日」に入力した値を保存できませんでした。")),
             qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("レコードは変更されていません")));
    // The editor is open again on the same cell with what was typed.
    QLineEdit* editor = open_editor();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("きのう"));
    QCOMPARE(grid()->currentIndex(), model().index(2, date_column));
    // Corrected, it is stored.
    editor->setText(QStringLiteral("2002/12/31"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(stored_text(m_path, QStringLiteral("投稿日"), 3),
                 QStringLiteral("2002-12-31 00:00:00"));
    QCOMPARE(m_fixture->prompts.prompts.size(), 1);
}

// The body box holds the text it loaded; it writes only what the user typed in it. An
// edit of 内容 in the sheet is not overwritten by the hidden box's old text, however the
// record was reached: an arrow pressed with the sheet shown, or a row clicked after the
// box had the focus when the sheet took its place.
void DataSheetTest::the_body_box_never_writes_over_a_body_edited_in_the_sheet_data() {
    QTest::addColumn<bool>("box_had_the_focus");
    QTest::newRow("arrow pressed with the sheet shown") << false;
    QTest::newRow("row clicked after the body box had the focus") << true;
}

void DataSheetTest::the_body_box_never_writes_over_a_body_edited_in_the_sheet() {
    QFETCH(bool, box_had_the_focus);
    open(10);
    if (box_had_the_focus) {
        body_box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(body_box()->hasFocus());
        show_sheet();
        // Hidden, the box takes no more typing.
        QVERIFY(!body_box()->hasFocus());
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell_centre(1, subject_column));
    } else {
        show_sheet();
        QTest::mouseClick(arrow("next"), Qt::LeftButton);
    }
    QCOMPARE(position(), 1);
    QCOMPARE(body_box()->toPlainText(), QStringLiteral("body 2\nsecond line"));

    type_body_into(1, QStringLiteral("new body\nof two lines"));
    QCOMPARE(stored_text(m_path, QStringLiteral("内容"), 2),
             QStringLiteral("new body\r\nof two lines"));
    // The moves that follow, and the sheet hidden again, leave it so.
    QTest::mouseClick(arrow("previous"), Qt::LeftButton);
    action(Command::menu_list)->trigger();
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(body_box()->toPlainText(), QStringLiteral("new body\nof two lines"));
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(stored_text(m_path, QStringLiteral("内容"), 2),
             QStringLiteral("new body\r\nof two lines"));
    for (qint64 id : {1, 3, 4})
        QCOMPARE(stored_text(m_path, QStringLiteral("内容"), id),
                 QStringLiteral("body %1\r\nsecond line").arg(id));
    QVERIFY(m_fixture->prompts.prompts.isEmpty());
}

// A body edited in the sheet and one edited in the record view are stored alike: CR LF,
// whatever line ends the old body had.
void DataSheetTest::bodies_are_stored_with_cr_lf_data() {
    QTest::addColumn<bool>("in_the_sheet");
    QTest::addColumn<QString>("old_body");  // as an SQL expression
    QTest::newRow("sheet, old body of one line") << true << "'one line'";
    QTest::newRow("sheet, old body with CR LF") << true << "'a' || char(13, 10) || 'b'";
    QTest::newRow("sheet, old body with LF") << true << "'a' || char(10) || 'b'";
    QTest::newRow("record view, old body of one line") << false << "'one line'";
    QTest::newRow("record view, old body with LF") << false << "'a' || char(10) || 'b'";
}

void DataSheetTest::bodies_are_stored_with_cr_lf() {
    QFETCH(bool, in_the_sheet);
    QFETCH(QString, old_body);
    fill_log_rows(m_path, 5);
    exec_sql(m_path,
             QStringLiteral("UPDATE \"ログ\" SET \"内容\" = %1 WHERE ID = 3").arg(old_body));
    m_fixture->open();
    if (in_the_sheet) {
        show_sheet();
        type_body_into(2, QStringLiteral("x\ny\nz"));
    } else {
        QLineEdit* counter = region<RecordView>(log()).count_text();
        counter->setFocus();
        counter->setText(QStringLiteral("3"));
        QTest::keyClick(counter, Qt::Key_Return);
        body_box()->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(body_box()->hasFocus());
        body_box()->selectAll();
        QTest::keyClicks(body_box(), QStringLiteral("x"));
        for (const char* line : {"y", "z"}) {
            QTest::keyClick(body_box(), Qt::Key_Return);
            QTest::keyClicks(body_box(), QString::fromUtf8(line));
        }
        QTest::mouseClick(arrow("next"), Qt::LeftButton);
    }
    QCOMPARE(stored_text(m_path, QStringLiteral("内容"), 3), QStringLiteral("x\r\ny\r\nz"));
    QVERIFY(m_fixture->prompts.prompts.isEmpty());
}

// A cell editor still open when Data1 gets a new set, or the database closes, is stored
// first, though the focus never left it.
void DataSheetTest::an_open_cell_editor_is_stored_before_the_set_goes_data() {
    QTest::addColumn<QString>("command");  // a toolbar key, a menu item, or the two below
    QTest::newRow("kdown button") << "kdown";
    QTest::newRow("sdown button after descending") << "sdown";
    QTest::newRow("view menu sort") << "menu_sort_des";
    QTest::newRow("start button") << "start";
    QTest::newRow("LOG creation") << "menu_log";
    QTest::newRow("history entry") << "history";
    QTest::newRow("exit") << "menu_end";
    QTest::newRow("close box") << "close";
}

void DataSheetTest::an_open_cell_editor_is_stored_before_the_set_goes() {
    QFETCH(QString, command);
    SettingRec& settings = m_fixture->state.setting_rec;
    settings.history[0] = m_path;
    settings.history[1] = m_fixture->make_database(QStringLiteral("other.mdb"));
    open(10);
    if (command == QStringLiteral("sdown")) action(Command::menu_sort_des)->trigger();
    show_sheet();
    QGuiApplication::clipboard()->setText(board_capture(1, 2));

    const QModelIndex index = model().index(2, subject_column);
    const qint64 id = cell(2, 0).toLongLong();
    grid()->setCurrentIndex(index);
    grid()->edit(index);
    QLineEdit* editor = open_editor();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("typed, not yet entered"));

    if (command == QStringLiteral("kdown") || command == QStringLiteral("sdown") ||
        command == QStringLiteral("start"))
        QTest::mouseClick(toolbar_button(command.toUtf8().constData()), Qt::LeftButton);
    else if (command == QStringLiteral("history"))
        log().findChild<HistoryMenu*>()->entry(2)->trigger();
    else if (command == QStringLiteral("close"))
        log().close();
    else
        for (Command item : all_commands())
            if (command == QString::fromUtf8(command_name(item))) action(item)->trigger();

    QCOMPARE(stored_text(m_path, QStringLiteral("題名"), id),
             QStringLiteral("typed, not yet entered"));
    for (const QString& text : m_fixture->prompts.texts())
        QVERIFY2(text.startsWith(QStringLiteral("登録 : ")), qPrintable(text));
}

// A value the engine refuses cannot be given back to an editor that is going: it is told
// before the window closes, and the record stays as it was.
void DataSheetTest::a_refused_open_editor_is_told_when_the_window_closes() {
    open(10);
    show_sheet();
    const QString before = stored_text(m_path, QStringLiteral("投稿日"), 3);
    const QModelIndex index = model().index(2, date_column);
    grid()->setCurrentIndex(index);
    grid()->edit(index);
    QLineEdit* editor = open_editor();
    QVERIFY(editor);
    editor->setText(QStringLiteral("きのう"));
    action(Command::menu_end)->trigger();
    QCOMPARE(m_fixture->prompts.texts().size(), 1);
    QVERIFY(m_fixture->prompts.texts().first().startsWith(
        QStringLiteral("「投稿日」に入力した値を保存できませんでした。")));
    QCOMPARE(stored_text(m_path, QStringLiteral("投稿日"), 3), before);
}

// Only the user selects rows: the current record moving selects nothing, and a right click
// neither selects nor shows the menu unless rows are selected; the menu's commands then
// act on the rows the user selected.
void DataSheetTest::selected_rows_are_the_rows_the_user_selected() {
    open(10);
    show_sheet();
    DataSheet& sheet = region<DataSheet>(log());
    QMenu* menu_pop = region<LogMenus>(log()).menu(MenuKey::menu_pop);
    QCOMPARE(sheet.selected_rows(), QList<int>());
    QTest::mouseClick(arrow("next"), Qt::LeftButton);
    QCOMPARE(grid()->currentIndex().row(), 1);
    QCOMPARE(sheet.selected_rows(), QList<int>());

    // A right click with nothing selected: no menu, no selection, the record stays.
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, cell_centre(4, subject_column));
    QVERIFY(!menu_pop->isVisible());
    QCOMPARE(sheet.selected_row_count(), 0);
    QCOMPARE(position(), 1);

    // The user selects two rows; moves and a right click elsewhere keep them.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell_centre(3, subject_column));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      cell_centre(5, subject_column));
    QCOMPARE(position(), 5);
    QTest::mouseClick(arrow("first"), Qt::LeftButton);
    QCOMPARE(grid()->currentIndex().row(), 0);
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, cell_centre(7, subject_column));
    QTRY_VERIFY(menu_pop->isVisible());
    menu_pop->hide();
    QCOMPARE(sheet.selected_rows(), (QList<int>{3, 5}));
    QCOMPARE(sheet.selected_bookmarks(), (std::vector<Bookmark>{4, 6}));
    QCOMPARE(position(), 0);
    // The left button shows no menu.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell_centre(3, subject_column));
    QVERIFY(!menu_pop->isVisible());
}

void DataSheetTest::sorting_by_date_descending() {
    open(40);
    show_sheet();
    Recordset* log_rs = log().session().log_rs.get();
    QRadioButton* by_date = region<RecordView>(log()).option2(2);
    QTest::mouseClick(by_date, Qt::LeftButton);
    QCOMPARE(log_rs->sort(), QStringLiteral("[投稿日] Asc"));
    QCOMPARE(log().window_state().sort_field(), 2);

    action(Command::menu_sort_des)->trigger();
    QCOMPARE(log_rs->sort(), QStringLiteral("[投稿日] Desc"));
    QCOMPARE(log().window_state().current_sort(), QStringLiteral("[投稿日] Desc"));
    QCOMPARE(log().window_state().sort_direction(), SortDirection::descending);
    QVERIFY(action(Command::menu_sort_des)->isChecked());
    QVERIFY(!action(Command::menu_sort_ase)->isChecked());
    QVERIFY(pressed("kdown"));
    QVERIFY(!pressed("sdown"));
    // The displayed set, and the sheet with it, newest first; the record view on its first.
    QStringList dates;
    for (int row = 0; row < 40; ++row)
        dates << stored_text(m_path, QStringLiteral("投稿日"), cell(row, 0).toLongLong());
    QStringList expected = dates;
    std::sort(expected.begin(), expected.end(), std::greater<>());
    QCOMPARE(dates, expected);
    QCOMPARE(position(), 0);
    QCOMPARE(shown_subject(), cell(0, subject_column));
    QCOMPARE(region<RecordView>(log()).count_text()->text(), QStringLiteral("1/40"));

    // Descending again changes nothing: the displayed set is not even re-opened.
    const Recordset* displayed = region<DataControl>(log()).recordset();
    region<LogToolbar>(log()).button_click(QStringLiteral("kdown"));
    QCOMPARE(region<DataControl>(log()).recordset(), displayed);
    QVERIFY(pressed("kdown"));

    // Another key keeps the direction; ascending again turns it.
    QTest::mouseClick(region<RecordView>(log()).option2(3), Qt::LeftButton);
    QCOMPARE(log_rs->sort(), QStringLiteral("[題名] Desc"));
    QCOMPARE(cell(0, subject_column), subject_of(40));
    region<LogToolbar>(log()).button_click(QStringLiteral("sdown"));
    QCOMPARE(log_rs->sort(), QStringLiteral("[題名] Asc"));
    QCOMPARE(cell(0, subject_column), subject_of(1));
    QVERIFY(action(Command::menu_sort_ase)->isChecked());
    QVERIFY(pressed("sdown"));
    QVERIFY(!pressed("kdown"));
}

void DataSheetTest::font_sizes_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("by_toolbar");
    QTest::addColumn<int>("large_option");
    QTest::addColumn<int>("size");
    QTest::newRow("大 from the options") << Command::menu_large << false << 20 << 20;
    QTest::newRow("大 unset gives 14") << Command::menu_large << false << 0 << 14;
    QTest::newRow("大 by its button") << Command::menu_large << true << 20 << 20;
    QTest::newRow("中") << Command::menu_mid << false << 20 << 12;
    QTest::newRow("少 by its button") << Command::menu_small << true << 20 << 8;
}

void DataSheetTest::font_sizes() {
    QFETCH(Command, command);
    QFETCH(bool, by_toolbar);
    QFETCH(int, large_option);
    QFETCH(int, size);
    OptionRec& options = m_fixture->state.option_rec;
    options.nums[2] = static_cast<int16_t>(large_option);
    options.nums[3] = 12;
    options.nums[4] = 8;
    open(3);
    const struct {
        Command menu;
        const char* key;
    } sizes[] = {
        {Command::menu_large, "big"}, {Command::menu_mid, "midle"}, {Command::menu_small, "small"}};
    QString key;
    for (const auto& s : sizes)
        if (command == s.menu) key = s.key;
    if (by_toolbar)
        region<LogToolbar>(log()).button_click(key);
    else
        m_fixture->action(command)->trigger();
    for (const auto& s : sizes) {
        QCOMPARE(action(s.menu)->isChecked(), command == s.menu);
        QCOMPARE(pressed(s.key), command == s.menu);
    }
    QVERIFY(!action(Command::menu_font)->isChecked());
    QCOMPARE(grid()->font().pointSize(), size);
    QCOMPARE(region<RecordView>(log()).rich_text_box1()->font().pointSize(), size);
    // Rows grow with the font.
    QVERIFY(grid()->verticalHeader()->defaultSectionSize() > QFontMetrics(grid()->font()).height());
}

void DataSheetTest::the_font_dialog() {
    open(3);
    FontCommands& fonts = region<FontCommands>(log());
    QTextEdit* body = region<RecordView>(log()).rich_text_box1();
    const QFont body_before = body->font();
    const QFont grid_before = grid()->font();

    // Cancelled: the marks are cleared and 'フォント' checked; the fonts stay.
    QFont preset;
    fonts.set_font_dialog([&preset](const QFont& given) -> std::optional<QFont> {
        preset = given;
        return std::nullopt;
    });
    action(Command::menu_font)->trigger();
    QCOMPARE(preset.pointSize(), 11);
    QVERIFY(action(Command::menu_font)->isChecked());
    for (Command command : {Command::menu_large, Command::menu_mid, Command::menu_small})
        QVERIFY(!action(command)->isChecked());
    for (const char* key : {"big", "midle", "small"}) QVERIFY(!pressed(key));
    QCOMPARE(body->font(), body_before);
    QCOMPARE(grid()->font(), grid_before);

    // Chosen: name, size, bold and italic on both; strikethrough and underline not.
    QFont chosen(QStringLiteral("IPAGothic"), 17);
    chosen.setBold(true);
    chosen.setItalic(true);
    chosen.setStrikeOut(true);
    chosen.setUnderline(true);
    fonts.set_font_dialog([&chosen](const QFont&) -> std::optional<QFont> { return chosen; });
    action(Command::menu_font)->trigger();
    for (const QFont& font : {body->font(), grid()->font()}) {
        QCOMPARE(font.family(), chosen.family());
        QCOMPARE(font.pointSize(), 17);
        QVERIFY(font.bold());
        QVERIFY(font.italic());
        QVERIFY(!font.strikeOut());
        QVERIFY(!font.underline());
    }
    QVERIFY(action(Command::menu_font)->isChecked());
    // A size afterwards keeps the chosen name and style.
    action(Command::menu_small)->trigger();
    QCOMPARE(grid()->font().family(), chosen.family());
    QVERIFY(grid()->font().bold());
    QCOMPARE(grid()->font().pointSize(), 9);
    QVERIFY(!action(Command::menu_font)->isChecked());
}

QTEST_MAIN(DataSheetTest)
#include "data_sheet_test.moc"
