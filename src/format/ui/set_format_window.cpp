/*
 * Edits table format record by record through a DataControl whose record set borrows the Log
 * window's database. Text1(0…10) are bound to the text columns, hidden Label2(0…6) hold the 名称
 * numbers, and the Label3 pickers show the matching names, with Combo1 laid over the picker being
 * chosen. Every edit of a field, picker or sample schedules the FormatStatusLine, which previews
 * the unsaved values against the sample. テスト steps a FormatWalk through the sample, selecting each
 * piece and lighting the delimiter box that opens it. FormatEditorCommand opens one editor per Log
 * window and runs load once before use.
 */
#include "format/ui/set_format_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include "app/ui/mdi_host.h"
#include "db/log_session.h"
#include "format/ui/format_status_line.h"
#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "platform/bound_record.h"
#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/storage/recordset.h"
#include "platform/text_file.h"
#include "platform/ui/colors.h"
#include "platform/ui/data_control.h"
#include "platform/ui/search_pane.h"
#include "platform/ui/twips.h"
#include "platform/value_text.h"
#include "platform/vb_numbers.h"
#include "propose/format_proposal.h"

namespace tobrin {

namespace {

const QString format_table = QStringLiteral("format");
const QString names_table = QStringLiteral("名称");
constexpr int32_t yellow = 0x0000FFFF;  // QBasic colour 14

// Captions and fields of Text1(0…10).
struct FieldDesign {
    const char* caption;
    const char* field;
};
// Index i names Text1(i) and Label1(i): 0 and 1 are the identifying name and address, 2…9 are
// 区切り0…7 (hence delimiter_box(k) is Text1(k+2)), and 10 is the BBS name, placed first at the top
// left.
const FieldDesign field_design[11] = {
    {"   識別名", "nameFRM"}, {"ｱﾄﾞﾚｽ", "adress"},    {"区切り", "区切り0"},
    {"区切り1", "区切り1"},   {"区切り2", "区切り2"}, {"区切り3", "区切り3"},
    {"区切り4", "区切り4"},   {"区切り5", "区切り5"}, {"区切り6", "区切り6"},
    {"区切り7", "区切り7"},   {"BBS名称", "name"},
};

// Places in twips. The upper part: name, identifying name and address; the start marker,
// the navigation bar with the counter over its middle and the buttons; the seven
// delimiters in two rows, each with its name picker under its caption.
struct Place {
    QRect label;
    QRect box;
};
Place field_place(int index) {
    switch (index) {
        case 10:
            return {{60, 90, 780, 240}, {840, 60, 2100, 300}};
        case 0:
            return {{3000, 90, 780, 240}, {3780, 60, 2100, 300}};
        case 1:
            return {{5940, 90, 540, 240}, {6480, 60, 2760, 300}};
        case 2:
            return {{60, 450, 780, 240}, {840, 420, 1500, 300}};
        default:
            break;
    }
    // The delimiters 区切り1…7 (indices 3…9) fall into rows of four, 2310 twips apart, with the
    // second row 660 lower. For index 9, k = 7: x = 60 + (6 % 4) × 2310 = 4680 and y = 840 + (6 /
    // 4) × 660 = 1500.
    const int k = index - 2;  // 区切りk
    const int x = 60 + ((k - 1) % 4) * 2310;
    const int y = 840 + ((k - 1) / 4) * 660;
    return {{x, y + 30, 720, 240}, {x + 750, y, 1500, 300}};
}
// Picker i belongs to 区切り(i+1), field index i+3, and sits 300 twips under that caption: picker 0's
// caption top is 870, so the picker starts at 1170.
QRect picker_place(int i) {
    const QRect caption = field_place(i + 3).label;
    return QRect(caption.left(), caption.top() + 300, 1140, 270);
}
const QRect data1_place(2400, 420, 2700, 300);
const QRect count_text_place(3180, 420, 1140, 300);
// Below the second delimiter row: its pickers start at 1500 + 30 + 300 = 1830 and end at 2100.
constexpr int sample_top = 2190;
constexpr int status_height = 300;

struct CommandDesign {
    const char* name;
    const char* caption;
    int left;
    int width;
};
// The names are how build_commands finds each button again to connect it; all the buttons stand in
// one row at top 405, right of the navigation bar.
const CommandDesign command_design[] = {
    {"SSCommand3", "テｽﾄ(&T)", 5160, 780}, {"SSCommand1", "新規(&N)", 5980, 780},
    {"SSCommand2", "削除(&D)", 6800, 780}, {"SSCommand0", "全", 7620, 420},
    {"SSCommand4", "終了(&X)", 8100, 780},
};

// Fills the background itself, since a QLabel paints none of its own unless autoFillBackground is
// set.
void set_label_colors(QLabel* label, int32_t text_bgr, int32_t back_bgr) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, color_from_bgr(back_bgr));
    palette.setColor(QPalette::WindowText, color_from_bgr(text_bgr));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

// Only the active and inactive groups change, which covers a box whether or not its window has
// focus.
void set_background(QLineEdit* box, const QColor& color) {
    QPalette palette = box->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, color);
    box->setPalette(palette);
}

// Selects the whole text once the focus has settled (a mouse press would undo it at once).
void select_all_later(QLineEdit* box) {
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) box->selectAll();
    });
}

// The pane shows single line breaks; the sample is kept, handed back and cut with CR LF.
QString pane_text(const QString& sample) {
    return normalise_line_ends(sample).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// Sample "a\r\nb" shows in the pane as "a\nb", and this turns each "\n" back into "\r\n", giving
// "a\r\nb" again.
QString sample_of(const QTextEdit* pane) {
    return pane->toPlainText().replace(QChar(u'\n'), QStringLiteral("\r\n"));
}

}  // namespace

SetFormatWindow::SetFormatWindow(const LogCommandHost& log, QWidget* parent)
    : QWidget(parent), m_log(log) {
    setObjectName(QStringLiteral("SetFormat"));
    setWindowTitle(QStringLiteral("ﾌｫｰﾏｯﾄ作成"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont font = this->font();
    font.setPointSize(9);
    setFont(font);

    build_fields();
    build_commands();
    build_menus();

    m_rich_text_box1 = new QTextEdit(this);
    m_rich_text_box1->setObjectName(QStringLiteral("RichTextBox1"));
    m_rich_text_box1->setAcceptRichText(false);
    m_rich_text_box1->setLineWrapMode(QTextEdit::NoWrap);
    connect(m_rich_text_box1, &QTextEdit::textChanged, this, [this] {
        // The walk's places belong to the text it started on.
        if (walk_state == 1) end_test();
        // current_sample converts the pane's text again only after this flag is set.
        m_sample_stale = true;
        schedule_status();
    });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("FormatStatus"));
    m_status->setTextFormat(Qt::PlainText);
    // Runs on the user-interface thread each time a computation starts. The other formats come
    // fresh from the database, while the edited one is taken from the boxes and pickers, so the
    // preview follows typing before the record is written. A missing record set or database, a
    // failed read, or a position outside the list all give nothing, and the line is cleared.
    m_status_line = new FormatStatusLine(m_status, [this]() -> std::optional<PreviewInput> {
        const Recordset* formats = m_data1->recordset();
        LogSession& session = m_log.document.session();
        if (!formats || !session.log_db) return std::nullopt;
        PreviewInput input;
        input.edited_index = static_cast<int>(formats->absolute_position());
        try {
            input.formats = read_all_formats(*session.log_db);
        } catch (const EngineError&) {
            return std::nullopt;
        }
        if (input.edited_index < 0 || input.edited_index >= static_cast<int>(input.formats.size()))
            return std::nullopt;
        input.formats[static_cast<size_t>(input.edited_index)] = edited_values();
        input.sample = current_sample();
        input.names = m_names;
        input.dates = run_dates();
        return input;
    });

    m_search = new SearchPane(this);
    m_search->set_target(m_rich_text_box1);

    connect(&log.document, &LogDocument::database_closing, this, [this] {
        // The record set borrows the Log window's database: pending edits are written and
        // the window closes before the database goes.
        release_database();
        close_window();
    });
}

SetFormatWindow::~SetFormatWindow() = default;

void SetFormatWindow::build_fields() {
    for (int i = 0; i < 11; ++i) {
        auto* label = new QLabel(QString::fromUtf8(field_design[i].caption), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        // Pressing a caption moves the focus to its box, through eventFilter.
        label->installEventFilter(this);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &SetFormatWindow::field_changed);
        const Place place = field_place(i);
        set_geometry_twips(label, place.label);
        set_geometry_twips(box, place.box);
        m_label1.append(label);
        m_text1.append(box);
    }
    for (int i = 0; i < 7; ++i) {
        auto* number = new QLabel(this);
        number->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        // Label2(i) stays hidden off the form; it holds the number bound to 名称(i+1), while the
        // picker Label3(i) shows the name that number points at.
        set_geometry_twips(number, QRect(-3000, 0, 600, 240));
        number->hide();
        m_label2.append(number);

        auto* picker = new QLabel(this);
        picker->setObjectName(QStringLiteral("Label3(%1)").arg(i));
        picker->setFrameShape(QFrame::Panel);
        picker->setFrameShadow(QFrame::Sunken);
        picker->setTextFormat(Qt::PlainText);
        picker->installEventFilter(this);
        set_geometry_twips(picker, picker_place(i));
        m_label3.append(picker);
    }
    // One list serves all seven pickers; it is shown only over the picker being chosen, recorded
    // in picker_index.
    m_combo1 = new QComboBox(this);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->installEventFilter(this);
    m_combo1->hide();
    connect(m_combo1, &QComboBox::currentIndexChanged, this, &SetFormatWindow::combo1_chosen);

    m_data1 = new DataControl(this);
    m_data1->set_record_source(format_table);
    set_geometry_twips(m_data1, data1_place);
    // Bound in the order "コピー" takes the values: name, nameFRM, adress, 区切り0…7, 名称1…7.
    m_data1->bind(m_text1[10], QString::fromUtf8(field_design[10].field));
    for (int i = 0; i < 10; ++i)
        m_data1->bind(m_text1[i], QString::fromUtf8(field_design[i].field));
    for (int i = 0; i < 7; ++i) m_data1->bind(m_label2[i], QStringLiteral("名称%1").arg(i + 1));
    connect(&m_data1->record(), &BoundRecord::Reposition, this, &SetFormatWindow::reposition);
    // Both failures show a headline and the engine's description, parted by a carriage return.
    const auto tell = [this](const QString& what, const QString& description) {
        m_log.document.prompts().message_box(what + QChar(13) + description,
                                             box_style::exclamation);
    };
    connect(&m_data1->record(), &BoundRecord::Error, this, [tell](int, const QString& description) {
        tell(QStringLiteral("フォーマットを保存できませんでした。"), description);
    });
    connect(&m_data1->record(), &BoundRecord::move_failed, this,
            [tell](int, const QString& description) {
                tell(QStringLiteral("フォーマットを読み込めませんでした。"), description);
            });

    // Shows the position as n/count; typing a number and pressing Enter moves there, through
    // eventFilter and count_text_enter.
    m_count_text = new QLineEdit(this);
    m_count_text->setObjectName(QStringLiteral("CountText"));
    m_count_text->setAlignment(Qt::AlignCenter);
    m_count_text->installEventFilter(this);
    set_geometry_twips(m_count_text, count_text_place);
}

void SetFormatWindow::build_commands() {
    for (const CommandDesign& design : command_design) {
        auto* button = new QPushButton(QString::fromUtf8(design.caption), this);
        button->setObjectName(QString::fromUtf8(design.name));
        set_geometry_twips(button, QRect(design.left, 405, design.width, 330));
    }
    auto button = [this](const char* name) {
        return findChild<QPushButton*>(QString::fromUtf8(name));
    };
    connect(button("SSCommand3"), &QPushButton::clicked, this, &SetFormatWindow::format_test);
    connect(button("SSCommand1"), &QPushButton::clicked, this, &SetFormatWindow::new_format);
    connect(button("SSCommand2"), &QPushButton::clicked, this, &SetFormatWindow::delete_format);
    connect(button("SSCommand0"), &QPushButton::clicked, this, &SetFormatWindow::delete_all);
    connect(button("SSCommand4"), &QPushButton::clicked, this, &SetFormatWindow::close_window);
}

void SetFormatWindow::build_menus() {
    m_menu_file = new QMenu(QStringLiteral("ﾌｧｲﾙ(&F)"), this);
    m_menu_file->setObjectName(QStringLiteral("menu_file"));
    m_menu_file->menuAction()->setObjectName(QStringLiteral("menu_file"));
    m_menu_auto = m_menu_file->addAction(QStringLiteral("自動作成"));
    m_menu_auto->setObjectName(QStringLiteral("menu_auto"));
    connect(m_menu_auto, &QAction::triggered, this, &SetFormatWindow::auto_create);
    m_menu_file->addSeparator();
    m_menu_end = m_menu_file->addAction(QStringLiteral("終了(&X)"));
    m_menu_end->setObjectName(QStringLiteral("menu_end"));
    connect(m_menu_end, &QAction::triggered, this, &SetFormatWindow::close_window);

    // "検索(&S)" stands in the menu bar itself.
    m_menu_serch = new QAction(QStringLiteral("検索(&S)"), this);
    m_menu_serch->setObjectName(QStringLiteral("menu_serch"));
    connect(m_menu_serch, &QAction::triggered, this, [this] { m_search->start_search_mode(); });

    m_menu_pop = new QMenu(QStringLiteral("コピー"), this);
    m_menu_pop->setObjectName(QStringLiteral("menu_pop"));
    m_menu_pop->menuAction()->setObjectName(QStringLiteral("menu_pop"));
    m_menu_copy = m_menu_pop->addAction(QStringLiteral("コピー"));
    m_menu_copy->setObjectName(QStringLiteral("menu_copy"));
    m_meni_past = m_menu_pop->addAction(QStringLiteral("貼り付け"));
    m_meni_past->setObjectName(QStringLiteral("meni_past"));
    m_meni_past->setEnabled(false);
    connect(m_menu_copy, &QAction::triggered, this, &SetFormatWindow::copy_values);
    connect(m_meni_past, &QAction::triggered, this, &SetFormatWindow::paste_values);
    for (QAction* command : {m_menu_auto, m_menu_end, m_menu_serch, m_menu_copy, m_meni_past})
        addAction(command);
}

// The menus the host shows in its menu bar; menu_bar_actions gives their order, with 検索 between
// them.
QList<QMenu*> SetFormatWindow::menu_bar_menus() const { return {m_menu_file, m_menu_pop}; }

QList<QAction*> SetFormatWindow::menu_bar_actions() const {
    return {m_menu_file->menuAction(), m_menu_serch, m_menu_pop->menuAction()};
}

// Looks up one of the five commands by object name; any other name gives nullptr.
QAction* SetFormatWindow::action(const QString& name) const {
    for (QAction* command : {m_menu_auto, m_menu_end, m_menu_serch, m_menu_copy, m_meni_past})
        if (command->objectName() == name) return command;
    return nullptr;
}

QLineEdit* SetFormatWindow::delimiter_box(int k) const { return m_text1[k + 2]; }

// Places, colours and sizes the window, and puts the clipboard's text into the sample pane. It
// then fills the name list, m_names and the format record set; each failed read is reported or
// leaves its part empty, and the load goes on.
void SetFormatWindow::load() {
    move(0, 0);
    apply_colors();
    fit_size();

    const QClipboard* clipboard = QApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (data && data->hasText()) m_rich_text_box1->setPlainText(pane_text(data->text()));

    LogSession& session = m_log.document.session();
    m_data1->set_database_name(session.path());
    // Signals are blocked so that filling the list reaches no picker. A Null name shows as a
    // space, so each row of 名称 keeps its place and item n-1 stands for number n.
    m_combo1->blockSignals(true);
    m_combo1->clear();
    try {
        const auto names = session.log_db->open_recordset(names_table, RecordsetType::Dynaset);
        if (names->record_count() > 0) {
            for (names->move_first(); !names->eof(); names->move_next()) {
                const Value name = names->value(names_table);
                m_combo1->addItem(name.isNull() ? QStringLiteral(" ") : value_text(name));
            }
        }
        names->close();
    } catch (const EngineError& error) {
        m_log.document.prompts().message_box(error.description(), box_style::exclamation);
    }
    m_combo1->setCurrentIndex(-1);
    m_combo1->blockSignals(false);
    try {
        m_names = read_name_fields(*session.log_db);
    } catch (const EngineError&) {
        // With m_names empty, piece_table_for routes every named piece nowhere in the preview.
        m_names.clear();
    }
    try {
        // Opened after the name list and m_names are filled, since reposition and the status
        // preview read them.
        m_data1->set_recordset(
            session.log_db->open_recordset(format_table, RecordsetType::Dynaset));
    } catch (const EngineError& error) {
        m_log.document.prompts().message_box(error.description(), box_style::exclamation);
    }
}

// The fields, pickers and counter take the search colours; the sample pane takes the data colours.
void SetFormatWindow::apply_colors() {
    const OptionRec& options = m_log.document.app_state().option_rec;
    const int32_t back = options.back_color(ColorArea::search);
    const int32_t text = options.text_color(ColorArea::search);
    for (QLineEdit* box : m_text1) set_text_colors(box, text, back);
    for (QLabel* picker : m_label3) set_label_colors(picker, text, back);
    set_text_colors(m_count_text, text, back);
    set_text_colors(m_rich_text_box1, options.text_color(ColorArea::data),
                    options.back_color(ColorArea::data));
}

// Inside the MDI host, the host sizes the child; otherwise the window takes the Log window's size.
void SetFormatWindow::fit_size() {
    if (MdiHost* main = m_log.host)
        main->fit_child_window(this);
    else
        resize(m_log.window.size());
}

// Runs each time the window becomes active. Any test walk ends, and a format table with no record
// gets an empty one, so there is always a record to edit.
void SetFormatWindow::activate() {
    fit_size();
    show_format_counter();
    end_test();
    walk_state = 0;
    const Recordset* formats = m_data1->recordset();
    if (formats && formats->record_count() == 0) new_format();
    m_meni_past->setEnabled(copied_count != 0);
}

void SetFormatWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double dpi = twips_dpi(this);
    const QSize size = pixels_to_twips(this->size(), dpi);
    // The sample pane keeps its left and top and fills the rest above the status line.
    const int width = qMax(0, size.width() - 20);
    // Works in twips: with a height of 5000, the pane spans 2190 to 4700 (5000 - 2190 - 300 = 2510
    // high), and the status line takes the last 300.
    const int pane_height = qMax(0, size.height() - sample_top - status_height);
    set_geometry_twips(m_rich_text_box1, QRect(0, sample_top, width, pane_height));
    set_geometry_twips(m_status, QRect(60, sample_top + pane_height, width - 60, status_height));
    // An open search pane stays where it is; a hidden one is kept at the pane's top right, ready
    // to appear.
    if (!m_search->isVisible())
        m_search->move(qMax(0, m_rich_text_box1->geometry().right() - m_search->width() - 20),
                       m_rich_text_box1->y() + 10);
}

void SetFormatWindow::show_format_counter() {
    const Recordset* formats = m_data1->recordset();
    if (!formats) return;
    try {
        const int64_t position = formats->absolute_position();
        if (position < 0) return;  // no current record: the counter stays as it was
        m_count_text->setText(
            QStringLiteral("%1/%2").arg(position + 1).arg(formats->record_count()));
    } catch (const EngineError&) {
    }
}

// Runs whenever the bound record moves. It closes the open picker, refreshes the counter and the
// seven picker names from the hidden numbers, and schedules the status line.
void SetFormatWindow::reposition() {
    if (picker_index >= 0) {
        m_label3[picker_index]->show();
        m_combo1->hide();
        picker_index = -1;
    }
    if (const Recordset* formats = m_data1->recordset()) {
        m_count_text->setText(QStringLiteral("%1/%2")
                                  .arg(formats->absolute_position() + 1)
                                  .arg(formats->record_count()));
    }
    for (int i = 0; i < 7; ++i) {
        // A number outside the list shows an empty picker; the number itself is kept.
        const auto n = static_cast<int>(round_half_even(val(m_label2[i]->text())));
        m_label3[i]->setText(n >= 1 && n <= m_combo1->count() ? m_combo1->itemText(n - 1)
                                                              : QString());
    }
    schedule_status();
}

void SetFormatWindow::picker_click(int index) {
    if (picker_index >= 0 && picker_index != index) m_label3[picker_index]->show();
    picker_index = index;
    QLabel* picker = m_label3[index];
    m_combo1->setGeometry(picker->x(), picker->y(), picker->width(), m_combo1->sizeHint().height());
    picker->hide();
    m_combo1->show();
    m_combo1->raise();
    const auto n = static_cast<int>(round_half_even(val(m_label2[index]->text())));
    // Blocking signals means that merely opening the list does not go through currentIndexChanged.
    // When the number is in the list, combo1_chosen runs directly and writes it back as position +
    // 1.
    m_combo1->blockSignals(true);
    m_combo1->setCurrentIndex(n >= 1 && n <= m_combo1->count() ? n - 1 : -1);
    m_combo1->blockSignals(false);
    if (m_combo1->currentIndex() >= 0) combo1_chosen(m_combo1->currentIndex());
    m_combo1->setFocus();
}

void SetFormatWindow::combo1_chosen(int position) {
    if (picker_index < 0 || position < 0) return;
    m_label2[picker_index]->setText(QString::number(position + 1));
    m_label3[picker_index]->setText(m_combo1->itemText(position));
    m_label3[picker_index]->show();
    schedule_status();
}

void SetFormatWindow::combo1_lost_focus() {
    m_combo1->hide();
    if (picker_index >= 0) m_label3[picker_index]->show();
    picker_index = -1;
}

void SetFormatWindow::count_text_enter() {
    const Recordset* formats = m_data1->recordset();
    if (!formats || formats->record_count() == 0) return;
    // A position outside 1..count goes to the first or the last format.
    const double n = round_half_even(val(m_count_text->text()) - 1);
    const int64_t last = formats->record_count() - 1;
    m_data1->move_from_first(static_cast<int64_t>(qBound(0.0, n, static_cast<double>(last))));
    m_count_text->selectAll();
}

// walk_state is 0 with no test, 1 while a walk runs, 2 after an edit of a field, and 3 while a
// step is taken. An edit ends any walk, since the walk's delimiters no longer match the boxes.
void SetFormatWindow::field_changed() {
    if (walk_state == 1) end_test();
    walk_state = 2;
    schedule_status();
}

// m_status_line is created in the constructor after build_fields has connected the boxes'
// textChanged, so a change before then schedules nothing.
void SetFormatWindow::schedule_status() {
    if (m_status_line) m_status_line->schedule();
}

// The pane's text is converted once per change; the returned reference holds until the next
// conversion.
const QString& SetFormatWindow::current_sample() {
    if (m_sample_stale) {
        m_sample_cache = sample_of(m_rich_text_box1);
        m_sample_stale = false;
    }
    return m_sample_cache;
}

// Every text column comes out as text, empty rather than Null. A name slot is Null only when its
// hidden number is blank; otherwise it takes the rounded value of that text.
FormatValues SetFormatWindow::edited_values() const {
    FormatValues values;
    values.name = m_text1[10]->text();
    values.name_frm = m_text1[0]->text();
    values.adress = m_text1[1]->text();
    for (int k = 0; k < 8; ++k)
        values.delimiters[static_cast<size_t>(k)] = delimiter_box(k)->text();
    for (int i = 0; i < 7; ++i) {
        const QString number = m_label2[i]->text();
        if (!number.trimmed().isEmpty())
            values.names[static_cast<size_t>(i)] = static_cast<int>(round_half_even(val(number)));
    }
    return values;
}

// The base date comes from the application's base_date through cdate; when that cannot be read,
// today is used.
DateContext SetFormatWindow::run_dates() const {
    const QDate today = QDate::currentDate();
    const std::optional<QDateTime> base = cdate(m_log.document.app_state().base_date, today);
    return DateContext{base ? base->date() : today, today};
}

// A format proposed from the sample fills a new record (the current one when it is still
// empty) as pasted values do: written when the record is left, after the user has tested
// and corrected it.
void SetFormatWindow::auto_create() {
    const Recordset* formats = m_data1->recordset();
    if (!formats) return;
    // The proposal works on the sample as it is cut, with CR LF line ends, and with the current
    // names and dates.
    const FormatProposal proposal = propose_format(current_sample(), m_names, run_dates());
    if (!proposal.format) {
        m_log.document.prompts().message_box(proposal.message, box_style::exclamation);
        return;
    }
    const FormatValues current = edited_values();
    // The current record is reused only when there is one, all eleven boxes are empty and no name
    // number is set; otherwise a new empty record is added first.
    const bool empty = formats->absolute_position() >= 0 &&
                       std::all_of(m_text1.begin(), m_text1.end(),
                                   [](const QLineEdit* box) { return box->text().isEmpty(); }) &&
                       std::none_of(current.names.begin(), current.names.end(),
                                    [](const std::optional<int>& n) { return n.has_value(); });
    if (!empty) new_format();

    const FormatValues& format = *proposal.format;
    const auto text = [](const std::optional<QString>& value) { return value.value_or(QString()); };
    // set_bound_text fills the controls without writing the record; Null values arrive as empty
    // text.
    DataControl::set_bound_text(m_text1[10], text(format.name));
    DataControl::set_bound_text(m_text1[0], text(format.name_frm));
    DataControl::set_bound_text(m_text1[1], text(format.adress));
    for (int k = 0; k < 8; ++k)
        DataControl::set_bound_text(delimiter_box(k),
                                    text(format.delimiters[static_cast<size_t>(k)]));
    for (int i = 0; i < 7; ++i) {
        const std::optional<int> n = format.names[static_cast<size_t>(i)];
        DataControl::set_bound_text(m_label2[i], n ? QString::number(*n) : QString());
    }
    reposition();
    // A proposal that succeeded can still carry a note, shown after the fields are filled.
    if (!proposal.message.isEmpty())
        m_log.document.prompts().message_box(proposal.message, box_style::exclamation);
}

void SetFormatWindow::new_format() {
    // The empty record is stored at once and made current through last_modified, so the counter
    // includes it.
    m_data1->move_with([](Recordset& formats) {
        formats.add_new();
        formats.update();
        formats.set_bookmark(formats.last_modified());
    });
    show_format_counter();
}

void SetFormatWindow::delete_format() {
    const Recordset* formats = m_data1->recordset();
    if (!formats || formats->absolute_position() < 0) return;  // nothing to delete
    if (m_log.document.prompts().message_box(QStringLiteral("削除してもよろしいですか？"),
                                             box_style::yes_no | box_style::default_second) ==
        box_answer::yes) {
        m_data1->refresh_bound();  // the record goes: its unsaved edits with it
        m_data1->move_with([](Recordset& rs) {
            rs.delete_current();
            // After a deletion the next record becomes current; past the end the last one does,
            // and an emptied table is left with no current record.
            rs.move_next();
            if (rs.absolute_position() < 0 && rs.record_count() > 0) rs.move_last();
        });
    }
    show_format_counter();
}

void SetFormatWindow::delete_all() {
    const Recordset* formats = m_data1->recordset();
    if (formats && formats->record_count() > 0) {
        const int64_t n = formats->record_count();
        if (m_log.document.prompts().message_box(
                QString::number(n) + QStringLiteral(" 件のデータを削除してもよろしいですか？"),
                box_style::yes_no | box_style::default_second) == box_answer::yes) {
            m_data1->refresh_bound();
            m_data1->move_with([](Recordset& rs) {
                rs.move_first();
                while (!rs.eof()) {
                    rs.delete_current();
                    rs.move_next();
                }
            });
        }
    }
    show_format_counter();
}

// Takes the bound controls' texts in the order they were bound: name, nameFRM, adress, 区切り0…7,
// then the name numbers.
void SetFormatWindow::copy_values() {
    copied_values.clear();
    copied_count = 0;
    for (QWidget* control : m_data1->bound_controls()) {
        copied_values.append(DataControl::bound_text(control));
        ++copied_count;
    }
    m_meni_past->setEnabled(copied_count != 0);
}

// Values go back by position into the current record's controls, as many as both lists hold;
// reposition then shows the names for the pasted numbers.
void SetFormatWindow::paste_values() {
    const QList<QWidget*> controls = m_data1->bound_controls();
    for (int i = 0; i < controls.size() && i < copied_count; ++i)
        DataControl::set_bound_text(controls[i], copied_values[i]);
    reposition();
}

void SetFormatWindow::format_test() {
    // While a walk runs (state 1 or 3), a press takes the next step. With no walk, or after an
    // edit (state 0 or 2), a new walk starts on the current boxes and sample.
    if (walk_state != 0 && walk_state != 2) {
        walk_state = 3;
        walk_on();
        return;
    }
    walk_state = 1;
    std::array<QString, 7> delimiters;
    for (int k = 0; k < 7; ++k) delimiters[k] = delimiter_box(k + 1)->text();
    // The walk and the pane positions are worked out on this copy of the sample; any change to the
    // pane ends the walk.
    sample_text = current_sample();
    m_walk.emplace(sample_text, delimiter_box(0)->text(), delimiters);
    walk_on();
}

// One step of the walk: the box of the previous piece goes back to normal, the next piece
// is selected and the delimiter that opens it shown yellow; then the walk waits for the
// next press (or for an edit, which ends it) without running anything meanwhile.
void SetFormatWindow::walk_on() {
    restore_lit_box();
    // The walk ends when next gives nothing: the last piece was shown, the cutting found no 区切り1,
    // or a message broke off mid-cycle.
    const std::optional<WalkPiece> piece = m_walk ? m_walk->next() : std::nullopt;
    if (!piece) {
        m_walk.reset();
        walk_state = 0;
        return;
    }
    walk_state = 1;
    // The pane shows single line breaks: a place in the sample counts each CR LF once.
    const auto pane_position = [this](qsizetype at) {
        return static_cast<int>(at - QStringView(sample_text).left(at).count(u"\r\n"));
    };
    QTextCursor cursor = m_rich_text_box1->textCursor();
    cursor.setPosition(pane_position(piece->start));
    cursor.setPosition(pane_position(piece->start + piece->length), QTextCursor::KeepAnchor);
    m_rich_text_box1->setFocus();
    m_rich_text_box1->setTextCursor(cursor);
    m_rich_text_box1->ensureCursorVisible();

    // The box keeps the background of the 区切り0 box to go back to.
    m_normal_back = delimiter_box(0)->palette().color(QPalette::Active, QPalette::Base);
    m_lit_box = delimiter_box(piece->delimiter);
    set_background(m_lit_box, color_from_bgr(yellow));
    // Focusing the box makes eventFilter select its text, so the lit delimiter is also selected.
    m_lit_box->setFocus();
}

void SetFormatWindow::restore_lit_box() {
    if (m_lit_box) set_background(m_lit_box, m_normal_back);
    m_lit_box = nullptr;
}

void SetFormatWindow::end_test() {
    restore_lit_box();
    m_walk.reset();
    walk_state = 0;
}

bool SetFormatWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress) {
        // A press on a caption gives its box the focus, and a press on a picker opens Combo1 over
        // it; both presses are consumed.
        if (const int i = m_label1.indexOf(static_cast<QLabel*>(watched)); i >= 0) {
            m_text1[i]->setFocus();
            return true;
        }
        if (const int i = m_label3.indexOf(static_cast<QLabel*>(watched)); i >= 0) {
            picker_click(i);
            return true;
        }
    }
    if (type == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched);
            box && (m_text1.contains(box) || box == m_count_text))
            select_all_later(box);
    }
    // Combo1 closes only when the focus leaves it, not while its own drop-down list takes the
    // focus or is showing.
    if (watched == m_combo1 && type == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
        !m_combo1->view()->isVisible())
        combo1_lost_focus();
    if (watched == m_count_text && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            count_text_enter();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Ends any walk, then detaches the record set and the database name from the data control before
// the database goes.
void SetFormatWindow::release_database() {
    end_test();
    if (m_data1->recordset()) m_data1->set_recordset(nullptr);
    m_data1->set_database_name(QString());
}

// Inside the MDI host the frame is closed, so the frame goes too; on its own, the window closes
// itself.
void SetFormatWindow::close_window() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void SetFormatWindow::closeEvent(QCloseEvent* event) {
    end_test();
    walk_state = 2;
    // A format that cannot be written keeps the window open so the user can mend it,
    // unless the program is ending.
    const MdiHost* main = m_log.host;
    if (!m_data1->update_record() && !(main && main->is_unloading())) {
        event->ignore();
        return;
    }
    // The sample is handed back to the application once, with CR LF line ends, on the first close
    // that gets this far.
    if (!m_closed) {
        m_closed = true;
        m_log.document.app_state().returned_clipboard_text = sample_of(m_rich_text_box1);
    }
    release_database();
    event->accept();
}

// The command of the Log window that opens the editor; it keeps the open one.
class FormatEditorCommand : public QObject {
  public:
    explicit FormatEditorCommand(const LogCommandHost& log) : QObject(&log.window), m_log(log) {}

    void open() {
        if (m_log.document.app_state().current_db_index < 0 || !m_log.document.session().is_open())
            return;
        MdiHost* main = m_log.host;
        // m_editor is a QPointer, so it is null again once a closed editor has been deleted, and
        // the next open builds and loads a new one.
        if (!m_editor) {
            m_editor = new SetFormatWindow(m_log);
            if (main) {
                QMdiSubWindow* frame = main->add_child_window(m_editor);
                frame->setAttribute(Qt::WA_DeleteOnClose);
                QObject::connect(main->mdi_area(), &QMdiArea::subWindowActivated, m_editor,
                                 [editor = m_editor.data(), frame](QMdiSubWindow* active) {
                                     if (active == frame) editor->activate();
                                 });
            }
            m_editor->load();
        }
        place();
        QWidget* frame = main ? m_editor->parentWidget() : m_editor.data();
        frame->show();
        if (main) {
            main->mdi_area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame));
        } else {
            m_editor->activate();
        }
    }

  private:
    // Centred over the Log window, never beyond its top left corner.
    void place() {
        QWidget* frame = m_log.host ? m_editor->parentWidget() : m_editor.data();
        const QWidget* log_frame = m_log.host ? m_log.window.parentWidget() : &m_log.window;
        // With the Log frame at x = 100 and 800 wide, and an editor 1000 wide, left = 100 + (800 -
        // 1000) / 2 = 0; any negative result is raised to 0.
        const int left = log_frame->x() + (log_frame->width() - frame->width()) / 2;
        const int top = log_frame->y() + (log_frame->height() - frame->height()) / 2;
        frame->move(qMax(0, left), qMax(0, top));
    }

    LogCommandHost m_log;
    QPointer<SetFormatWindow> m_editor;
};

void install_format_editor(LogWindow& log) {
    const LogCommandHost host = log.command_host();
    // The command is a child of the Log window and lives as long as it does; the menu's click
    // opens or brings up the one editor.
    auto* command = new FormatEditorCommand(host);
    connect_click(host.menus.action(Command::menu_format), [command] { command->open(); });
}

}  // namespace tobrin
