#include "logwin/ui/record_view.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "db/log_session.h"
#include "logwin/body_line_ends.h"
#include "logwin/log_document.h"
#include "logwin/log_window_layout.h"
#include "platform/bound_record.h"
#include "platform/criteria.h"
#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/storage/recordset.h"
#include "platform/text_compare.h"
#include "platform/ui/colors.h"
#include "platform/ui/data_control.h"
#include "platform/ui/twips.h"
#include "platform/vb_numbers.h"

namespace tobrin {

namespace {

void place(QWidget* parent, const QString& name, const QRect& twips) {
    if (auto* widget = parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        set_geometry_twips(widget, twips);
}

const QString body_field = LogDocument::sort_key(9);

// The fixed text under the counter.
const QString label1_text = QStringLiteral("表示中/件数");

// Selects the whole text once the focus has settled (a mouse press would undo it at once).
void select_all_later(QLineEdit* box) {
    QTimer::singleShot(0, box, [box] {
        if (box->hasFocus()) box->selectAll();
    });
}

// Focus changes that the old run time did not report as GotFocus / LostFocus: another
// window (a message box, another program) taking the activation and giving it back.
bool is_window_switch(const QEvent* event) {
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

}  // namespace

RecordView::RecordView(QWidget& window, LogDocument& document)
    : QObject(&window),
      m_document(document),
      m_frame1(new QFrame(&window)),
      m_rich_text_box1(new QTextEdit(&window)) {
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::StyledPanel);
    // The band was designed for a 9-point face: its captions fit their places only so.
    QFont band_font = m_frame1->font();
    band_font.setPointSize(9);
    m_frame1->setFont(band_font);
    // The old option buttons set their caption close to the circle; three-character
    // captions need that to end before the box beside them.
    m_frame1->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
    m_rich_text_box1->setObjectName(QStringLiteral("RichTextBox1"));
    m_rich_text_box1->setAcceptRichText(false);
    m_rich_text_box1->installEventFilter(this);
    connect(m_rich_text_box1, &QTextEdit::textChanged, this, [this] {
        if (!m_loading_body) body_typed();
    });
    connect(&document, &LogDocument::counter_changed, this,
            [this](int64_t position, int64_t count) {
                m_count_text->setText(QStringLiteral("%1/%2").arg(position).arg(count));
            });
    connect(&document, &LogDocument::board_names_changed, this, &RecordView::set_board_names);
    connect(&document, &LogDocument::shown_record_written, this, &RecordView::reposition);
    connect(&document, &LogDocument::body_stored, this,
            [this] { m_loaded_text = m_rich_text_box1->toPlainText(); });

    build_band();

    const LogWindowDesign& design = log_window_design();
    set_geometry_twips(m_frame1, design.frame1);
    set_geometry_twips(m_rich_text_box1, design.rich_text_box1);
    const BandLayout& band = design.band;
    set_geometry_twips(m_label3, band.label3);
    set_geometry_twips(m_combo1, band.combo1);
    set_geometry_twips(m_data1, band.data1);
    set_geometry_twips(m_count_text, band.count_text);
    set_geometry_twips(m_label1, band.label1);
    for (int i = 0; i < 6; ++i) {
        set_geometry_twips(m_option2[i], band.option2[i]);
        set_geometry_twips(m_text2[i], band.text2[i]);
    }
}

void RecordView::build_band() {
    m_label3 = new QLabel(QStringLiteral("BBS"), m_frame1);
    m_label3->setObjectName(QStringLiteral("Label3"));

    m_combo1 = new QComboBox(m_frame1);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(false);
    // activated: the user's choice only; the program's selection by select_board must not
    // write a board into the record.
    connect(m_combo1, &QComboBox::activated, this, &RecordView::combo1_click);

    m_data1 = new DataControl(m_document.displayed(), m_frame1);
    connect(&m_data1->record(), &BoundRecord::Reposition, this, &RecordView::reposition);
    // A press on the control does not take the focus from the body box: the edit goes
    // into the record that is about to be left.
    connect(m_data1, &DataControl::MouseDown, this, &RecordView::save_content);
    connect(&m_data1->record(), &BoundRecord::Error, this, [this](int, const QString& description) {
        show_error(QStringLiteral("レコードを保存できませんでした。"), description);
    });
    connect(&m_data1->record(), &BoundRecord::move_failed, this,
            [this](int, const QString& description) {
                show_error(QStringLiteral("レコードを読み込めませんでした。"), description);
            });

    m_count_text = new QLineEdit(QStringLiteral("/"), m_frame1);
    m_count_text->setObjectName(QStringLiteral("CountText"));
    m_count_text->setAlignment(Qt::AlignCenter);
    m_count_text->installEventFilter(this);
    connect(m_count_text, &QLineEdit::returnPressed, this, &RecordView::count_text_enter);

    m_label1 = new QLabel(label1_text, m_frame1);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignCenter);

    m_option_group = new QButtonGroup(this);
    m_option_group->setExclusive(true);
    // Each caption is its box's field and the key the sort takes.
    for (int i = 0; i < 6; ++i) {
        const QString field = LogDocument::sort_key(i);
        auto* option = new QRadioButton(field, m_frame1);
        option->setObjectName(QStringLiteral("Option2(%1)").arg(i));
        m_option_group->addButton(option, i);
        m_option2.append(option);

        auto* box = new QLineEdit(m_frame1);
        box->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        box->installEventFilter(this);
        m_text2.append(box);
        m_data1->bind(box, field);
    }
    m_text2[0]->setReadOnly(true);
    m_option2[5]->hide();
    auto* option9 = new QRadioButton(body_field, m_frame1);
    option9->setObjectName(QStringLiteral("Option2(9)"));
    option9->hide();
    m_option_group->addButton(option9, 9);
    m_option2.append(option9);
    m_option2[0]->setChecked(true);
    connect(m_option_group, &QButtonGroup::idClicked, this, &RecordView::option2_clicked);

    // BBS is bound through a box kept out of sight, as the board selector writes it.
    m_text3 = new QLineEdit(m_frame1->parentWidget());
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_text3->hide();
    m_data1->bind(m_text3, QStringLiteral("BBS"));
}

QRadioButton* RecordView::option2(int index) const {
    if (index >= 0 && index < 6) return m_option2[index];
    return index == 9 ? m_option2[6] : nullptr;
}

void RecordView::apply_layout(const LogWindowLayout& layout) {
    set_geometry_twips(m_frame1, layout.frame1);
    const BandLayout& band = layout.band;
    place(m_frame1, QStringLiteral("Label3"), band.label3);
    place(m_frame1, QStringLiteral("Combo1"), band.combo1);
    place(m_frame1, QStringLiteral("Data1"), band.data1);
    place(m_frame1, QStringLiteral("CountText"), band.count_text);
    place(m_frame1, QStringLiteral("Label1"), band.label1);
    for (int i = 0; i < 6; ++i) {
        place(m_frame1, QStringLiteral("Option2(%1)").arg(i), band.option2[i]);
        place(m_frame1, QStringLiteral("Text2(%1)").arg(i), band.text2[i]);
    }
    set_geometry_twips(m_rich_text_box1, layout.rich_text_box1);
}

void RecordView::reposition() {
    Recordset* displayed = m_data1->recordset();
    int64_t p = -1;
    int64_t count = 0;
    QString body;
    if (displayed) {
        try {
            p = displayed->absolute_position();
            count = displayed->record_count();
            if (p >= 0) {
                const Value value = displayed->value(body_field);
                if (!value.isNull()) body = value.toString();
            }
        } catch (const EngineError&) {
            p = -1;
        }
    }
    m_count_text->setText(QStringLiteral("%1/%2").arg(p + 1).arg(count));
    select_board();
    m_loading_body = true;
    m_rich_text_box1->setPlainText(shown_body(body));
    m_loading_body = false;
    m_loaded_text = m_rich_text_box1->toPlainText();
}

void RecordView::body_typed() {
    if (m_document.has_body_edit()) return;
    m_document.set_body_edit([this]() -> std::optional<QString> {
        const QString typed = m_rich_text_box1->toPlainText();
        if (typed == m_loaded_text) return std::nullopt;
        return stored_body(typed);
    });
}

void RecordView::select_board() {
    const QString bbs = m_text3->text();
    if (!bbs.isEmpty()) {
        Recordset* formats = m_document.session().format_rs.get();
        bool ok = false;
        const qlonglong id = bbs.toLongLong(&ok);
        try {
            if (ok && formats && formats->find_first(QStringLiteral("id = %1").arg(id))) {
                const Value name = formats->value(QStringLiteral("name"));
                if (name.isNull()) return;
                for (int i = 0; i < m_combo1->count(); ++i) {
                    if (text_equal(m_combo1->itemText(i), name.toString())) {
                        m_combo1->setCurrentIndex(i);
                        return;
                    }
                }
                return;
            }
        } catch (const EngineError&) {
            // An unreadable format list shows no board.
        }
    }
    m_combo1->setCurrentIndex(-1);
}

void RecordView::set_board_names(const QStringList& names) {
    m_combo1->clear();
    m_combo1->addItems(names);
}

void RecordView::combo1_click(int index) {
    if (index <= 0) return;
    Recordset* formats = m_document.session().format_rs.get();
    if (!formats) return;
    try {
        const QString criteria =
            QStringLiteral("name = '") + quote_criteria(m_combo1->itemText(index)) + u'\'';
        if (formats->find_first(criteria))
            m_text3->setText(QString::number(formats->value(QStringLiteral("ID")).toLongLong()));
    } catch (const EngineError&) {
        // A lookup that fails leaves the record's board as it was.
    }
}

void RecordView::save_content() { m_document.store_body_edit(); }

void RecordView::show_error(const QString& what, const QString& description) {
    m_document.prompts().message_box(what + QChar(13) + description, box_style::exclamation);
}

void RecordView::count_text_enter() {
    Recordset* displayed = m_data1->recordset();
    if (!displayed || displayed->record_count() == 0) return;
    const double n = val(m_count_text->text());
    const double k = round_half_even(n - 1);
    // Beyond one step past either end every position is the same: no current record.
    const double limit = static_cast<double>(displayed->record_count());
    m_data1->move_from_first(static_cast<int64_t>(std::clamp(k, -1.0, limit)));
    m_document.update_record_count();
    // Selected after the recount rewrote the text, so the next number replaces it.
    m_count_text->selectAll();
}

void RecordView::text2_lost_focus(int index) {
    if (instr(1, m_option2[index]->text(), QStringLiteral("日"), CompareMode::Text) == 0) return;
    QLineEdit* box = m_text2[index];
    const std::optional<QDateTime> date = cdate(box->text());
    if (!date) return;
    const QString formatted = date_text(*date);
    if (formatted != box->text()) box->setText(formatted);
}

void RecordView::apply_colors(int32_t text_bgr, int32_t back_bgr) {
    set_text_colors(m_combo1, text_bgr, back_bgr);
    set_text_colors(m_rich_text_box1, text_bgr, back_bgr);
    for (QLineEdit* box : m_text2) set_text_colors(box, text_bgr, back_bgr);
}

void RecordView::select_option2(int index) {
    QRadioButton* option = option2(index);
    if (!option || option->isChecked()) return;
    option->setChecked(true);
    emit option2_clicked(index);
}

bool RecordView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_rich_text_box1 && type == QEvent::HideToParent) {
        // The box hands its place to the data sheet: its edit goes into the record before
        // the sheet can show or edit the same body. An editable box keeps the focus when
        // hidden; typing must not go on into a box no one sees.
        save_content();
        if (m_rich_text_box1->hasFocus()) m_rich_text_box1->clearFocus();
        return false;
    }
    if (type != QEvent::FocusIn && type != QEvent::FocusOut) return false;
    if (is_window_switch(event)) return false;
    const bool in = type == QEvent::FocusIn;
    if (watched == m_rich_text_box1) {
        if (!in) save_content();
    } else if (watched == m_count_text) {
        if (in) select_all_later(m_count_text);
    } else if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        const int index = static_cast<int>(m_text2.indexOf(box));
        if (index >= 0) {
            if (in)
                select_all_later(box);
            else
                text2_lost_focus(index);
        }
    }
    return false;
}

}  // namespace tobrin
