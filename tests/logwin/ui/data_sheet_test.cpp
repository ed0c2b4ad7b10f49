// The data sheet on a real Log window: its columns and kept widths, the rows it reads, the
// current record it shares with the record view, editing in its cells, its context menu,
// the sort commands and the font sizes.
#include "logwin/ui/data_sheet.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

#include "app/settings.h"
#include "db/log_session.h"
#include "log_window_fixture.h"
#include "logwin/column_widths.h"
#include "logwin/log_rows_fixture.h"
#include "logwin/record_set_model.h"
#include "logwin/ui/font_commands.h"
#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/record_view.h"
#include "platform/storage/recordset.h"
#include "platform/ui/data_control.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QStringList captions = {"ID",     "BBS",    "題名", "番号", "投稿者",
                              "フロム", "投稿日", "内容", "Flg"};
constexpr int subject_column = 2;
constexpr int date_column = 6;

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
    void the_context_menu_needs_a_selected_row();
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
    QTableView* grid() { return log().data_sheet().dbgrid1(); }
    RecordSetModel& model() { return log().data_sheet().model(); }
    QAction* action(Command command) { return m_fixture->action(command); }
    bool pressed(const char* key) { return log().toolbar().is_pressed(QString::fromUtf8(key)); }
    void show_sheet() {
        if (!action(Command::menu_list)->isChecked()) action(Command::menu_list)->trigger();
        QVERIFY(grid()->isVisible());
        grid()->viewport()->repaint();
    }
    int px(int twips) { return twips_to_pixels(twips, twips_dpi(grid())); }
    QString cell(int row, int column) {
        return model().data(model().index(row, column)).toString();
    }
    QString shown_subject() { return log().record_view().text2(3)->text(); }
    int64_t position() { return log().data1().recordset()->absolute_position(); }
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
    QCOMPARE(log().record_view().rich_text_box1()->font().pointSize(), 11);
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
    const double dpi = twips_dpi(grid());
    QHeaderView* header = grid()->horizontalHeader();

    // The user drags 題名 wider and 番号 narrower than 180 twips, which springs back.
    header->resizeSection(subject_column, px(2400));
    QCOMPARE(settings.DBGlidwidth[subject_column],
             resized_column_width(pixels_to_twips(px(2400), dpi)));
    header->resizeSection(3, 2);
    QCOMPARE(settings.DBGlidwidth[3], 180);
    QCOMPARE(grid()->columnWidth(3), px(180));
    // An ID width saved as exactly 1500 is the never-chosen width: 720 when next active.
    settings.DBGlidwidth[0] = 1500;

    // Saved at exit, read at the next start, applied when the window becomes active.
    const QString folder = m_fixture->home();
    {
        QSettings store(folder + QStringLiteral("/store.ini"), QSettings::IniFormat);
        QVERIFY(settings_save(settings, m_fixture->state.option_rec, store, folder));
    }
    m_fixture->window.reset();
    SettingRec loaded;
    OptionRec options;
    {
        QSettings store(folder + QStringLiteral("/store.ini"), QSettings::IniFormat);
        settings_load(loaded, options, store, folder, ScreenSize{100000, 100000});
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
    QCOMPARE(log().record_view().count_text()->text().section('/', 0, 0), QStringLiteral("6"));

    // The navigation control moves: the sheet's selection follows.
    log().data1().move_next();
    QCOMPARE(grid()->currentIndex().row(), 6);
    QCOMPARE(log().data_sheet().selected_rows(), QList<int>{6});

    // A row the user adds with Ctrl keeps the selection; the record view follows it.
    const QRect row9 = grid()->visualRect(model().index(9, subject_column));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, row9.center());
    QCOMPARE(position(), 9);
    QCOMPARE(log().data_sheet().selected_rows(), (QList<int>{6, 9}));
    const std::vector<int64_t> bookmarks = log().data_sheet().selected_bookmarks();
    QCOMPARE(bookmarks, (std::vector<int64_t>{7, 10}));

    // A header box edited in the record view shows in the sheet once its record is left.
    log().record_view().text2(3)->setText(QStringLiteral("from the record view"));
    log().data1().move_first();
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
    log().record_view().text2(4)->setText(QStringLiteral("new poster"));
    type_into(3, date_column, QStringLiteral("2001/2/3"));
    QCOMPARE(stored_text(m_path, QStringLiteral("投稿者"), 4), QStringLiteral("new poster"));
    QCOMPARE(stored_text(m_path, QStringLiteral("投稿日"), 4),
             QStringLiteral("2001-02-03 00:00:00"));
    QCOMPARE(log().record_view().text2(2)->text(), QStringLiteral("2001/02/03"));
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

void DataSheetTest::the_context_menu_needs_a_selected_row() {
    open(10);
    show_sheet();
    QMenu* menu_pop = log().menus().menu(MenuKey::menu_pop);
    const QPoint row2 = grid()->visualRect(model().index(2, subject_column)).center();

    // A release of the right button with no row selected shows nothing.
    grid()->selectionModel()->clearSelection();
    QTest::mouseRelease(grid()->viewport(), Qt::RightButton, {}, row2);
    QVERIFY(!menu_pop->isVisible());

    // A right click on a row selects it and shows the menu.
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, row2);
    QCOMPARE(log().data_sheet().selected_row_count(), 1);
    QTRY_VERIFY(menu_pop->isVisible());
    menu_pop->hide();
    // The left button shows no menu.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, row2);
    QVERIFY(!menu_pop->isVisible());
}

void DataSheetTest::sorting_by_date_descending() {
    open(40);
    show_sheet();
    Recordset* log_rs = log().session().log_rs.get();
    QRadioButton* by_date = log().record_view().option2(2);
    QTest::mouseClick(by_date, Qt::LeftButton);
    QCOMPARE(log_rs->sort(), QStringLiteral("[投稿日] Asc"));
    QCOMPARE(log().sort_field, 2);

    action(Command::menu_sort_des)->trigger();
    QCOMPARE(log_rs->sort(), QStringLiteral("[投稿日] Desc"));
    QCOMPARE(log().current_sort, QStringLiteral("[投稿日] Desc"));
    QCOMPARE(log().sort_desc, 1);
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
    QCOMPARE(log().record_view().count_text()->text(), QStringLiteral("1/40"));

    // Descending again changes nothing: the displayed set is not even re-opened.
    const Recordset* displayed = log().data1().recordset();
    log().toolbar().button_click(QStringLiteral("kdown"));
    QCOMPARE(log().data1().recordset(), displayed);
    QVERIFY(pressed("kdown"));

    // Another key keeps the direction; ascending again turns it.
    QTest::mouseClick(log().record_view().option2(3), Qt::LeftButton);
    QCOMPARE(log_rs->sort(), QStringLiteral("[題名] Desc"));
    QCOMPARE(cell(0, subject_column), subject_of(40));
    log().toolbar().button_click(QStringLiteral("sdown"));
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
        log().toolbar().button_click(key);
    else
        m_fixture->action(command)->trigger();
    for (const auto& s : sizes) {
        QCOMPARE(action(s.menu)->isChecked(), command == s.menu);
        QCOMPARE(pressed(s.key), command == s.menu);
    }
    QVERIFY(!action(Command::menu_font)->isChecked());
    QCOMPARE(grid()->font().pointSize(), size);
    QCOMPARE(log().record_view().rich_text_box1()->font().pointSize(), size);
    // Rows grow with the font.
    QVERIFY(grid()->verticalHeader()->defaultSectionSize() > QFontMetrics(grid()->font()).height());
}

void DataSheetTest::the_font_dialog() {
    open(3);
    FontCommands& fonts = log().data_sheet().font_commands();
    QTextEdit* body = log().record_view().rich_text_box1();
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
