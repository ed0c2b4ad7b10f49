/*
 * Builds the navigation bar and keeps its bound boxes and labels in step with a BoundRecord, which
 * is either owned through m_own_record or borrowed. The four buttons only forward to the record's
 * moves. The record's Reposition signal refills every binding through show_record, and its
 * leaving_record signal makes give_label_edits pass changed label captions on as edits. Box edits
 * reach the record at once through textChanged, except while show_record itself fills the boxes
 * (m_loading). The moves, edits and reads all go through m_record, so it must point at a live
 * record for the control's whole life.
 */
#include "platform/ui/data_control.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>

#include "platform/bound_record.h"
#include "platform/storage/recordset.h"

namespace tobrin {

namespace {

// The old control's arrows: a triangle, with a bar at the end for first and last.
QIcon arrow_icon(bool left, bool bar) {
    // Drawn on a 12 by 12 pixmap to match the buttons' icon size. For a left arrow the tip sits at
    // x 3 and the base at x 9, so it points left; a right arrow mirrors this. The bar lies at x 1
    // or x 9, on the tip's side.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const int tip = left ? 3 : 9;
    const int base = left ? 9 : 3;
    painter.drawPolygon(QPolygon({QPoint(tip, 6), QPoint(base, 2), QPoint(base, 10)}));
    if (bar) painter.drawRect(left ? 1 : 9, 2, 2, 8);
    return QIcon(pixmap);
}

}  // namespace

// The delegated constructor first runs the whole setup over the new record; only then does
// m_own_record take ownership, so the owned record lives as long as the control.
DataControl::DataControl(QWidget* parent) : DataControl(*new BoundRecord, parent) {
    m_own_record.reset(m_record);
}

// The buttons are made in the member initialisers: make_button needs only the QWidget base, which
// is already built, and the button members are declared after every other member, so those are
// initialised by then.
DataControl::DataControl(BoundRecord& record, QWidget* parent)
    : QWidget(parent),
      m_record(&record),
      m_caption(QStringLiteral("Data1")),
      m_first(make_button(QStringLiteral("first"), Qt::LeftArrow, true)),
      m_previous(make_button(QStringLiteral("previous"), Qt::LeftArrow, false)),
      m_next(make_button(QStringLiteral("next"), Qt::RightArrow, false)),
      m_last(make_button(QStringLiteral("last"), Qt::RightArrow, true)) {
    setObjectName(QStringLiteral("Data1"));
    setAttribute(Qt::WA_StyledBackground, true);
    setFocusPolicy(Qt::NoFocus);
    connect(m_first, &QToolButton::clicked, this, [this] { move_first(); });
    connect(m_previous, &QToolButton::clicked, this, [this] { move_previous(); });
    connect(m_next, &QToolButton::clicked, this, [this] { move_next(); });
    connect(m_last, &QToolButton::clicked, this, [this] { move_last(); });
    // The record's signals are connected before any move can happen; the buttons get their first
    // placement here, and resizeEvent places them again at every resize.
    follow_record();
    place_buttons();
}

void DataControl::follow_record() {
    // Connected before anyone else can be: the boxes show the record before the record's
    // other listeners hear of the move.
    connect(m_record, &BoundRecord::Reposition, this, &DataControl::show_record);
    // Before the record is left, the label captions the program changed become edits, so they are
    // written with the rest.
    connect(m_record, &BoundRecord::leaving_record, this, &DataControl::give_label_edits);
}

DataControl::~DataControl() = default;

// Each press also emits MouseDown, and QToolButton emits pressed before clicked, so the owner
// hears of the press before the move runs.
QToolButton* DataControl::make_button(const QString& name, Qt::ArrowType arrow, bool bar) {
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setIcon(arrow_icon(arrow == Qt::LeftArrow, bar));
    button->setIconSize(QSize(12, 12));
    // A press must not take the focus from the box being edited (the body box saves on
    // leaving); MouseDown tells the owner first.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setToolTip(
        bar ? (arrow == Qt::LeftArrow ? QStringLiteral("先頭") : QStringLiteral("最後"))
            : (arrow == Qt::LeftArrow ? QStringLiteral("前へ") : QStringLiteral("次へ")));
    connect(button, &QToolButton::pressed, this, &DataControl::MouseDown);
    return button;
}

void DataControl::set_caption(const QString& caption) {
    m_caption = caption;
    update();
}

Recordset* DataControl::recordset() const { return m_record->recordset(); }

void DataControl::set_recordset(std::unique_ptr<Recordset> recordset) {
    m_record->set_recordset(std::move(recordset));
}

bool DataControl::move_first() { return m_record->move_first(); }
bool DataControl::move_previous() { return m_record->move_previous(); }
bool DataControl::move_next() { return m_record->move_next(); }
bool DataControl::move_last() { return m_record->move_last(); }
bool DataControl::move_from_first(int64_t rows) { return m_record->move_from_first(rows); }

bool DataControl::move_with(const std::function<void(Recordset&)>& action) {
    return m_record->move_with(action);
}

// Label captions are turned into edits first so that the write includes them. Only after a
// successful write does each label's caption become its new shown value, so after a failed write
// the labels still count as changed and are given again on the next try.
bool DataControl::update_record() {
    give_label_edits();
    if (!m_record->update_record()) return false;
    for (Binding& binding : m_bindings)
        if (binding.label) binding.shown = binding.label->text();
    return true;
}

void DataControl::refresh_bound() { m_record->show_current(); }

void DataControl::bind(QLineEdit* box, const QString& field) {
    Binding binding;
    binding.box = box;
    binding.field = field;
    m_bindings.push_back(binding);
    // box and field are captured by value. A user's typing goes straight to the record; text put
    // in by show_record (m_loading) and text in a read-only box never becomes an edit.
    connect(box, &QLineEdit::textChanged, this, [this, box, field](const QString& text) {
        if (!m_loading && !box->isReadOnly()) m_record->set_edit(field, text);
    });
    // Shows the current record at once, so a control bound after a move is not left empty until
    // the next one.
    show_record();
}

void DataControl::bind(QLabel* label, const QString& field) {
    Binding binding;
    binding.label = label;
    binding.field = field;
    m_bindings.push_back(binding);
    show_record();
}

QList<QWidget*> DataControl::bound_controls() const {
    QList<QWidget*> controls;
    for (const Binding& binding : m_bindings)
        controls.append(binding.box ? static_cast<QWidget*>(binding.box) : binding.label);
    return controls;
}

QString DataControl::bound_text(const QWidget* control) {
    if (const auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
    if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
    return QString();
}

void DataControl::set_bound_text(QWidget* control, const QString& text) {
    if (auto* box = qobject_cast<QLineEdit*>(control)) box->setText(text);
    if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
}

// Only captions that differ from the one last shown are passed on, so unchanged labels make no
// edit.
void DataControl::give_label_edits() {
    for (const Binding& binding : m_bindings)
        if (binding.label && binding.label->text() != binding.shown)
            m_record->set_edit(binding.field, binding.label->text());
}

// m_loading stays set while every binding is refilled, so the boxes' textChanged handlers ignore
// the control's own writes. Each label's shown is reset to the text put in it, which is what
// give_label_edits compares against.
void DataControl::show_record() {
    m_loading = true;
    for (Binding& binding : m_bindings) {
        const QString text = m_record->text(binding.field);
        if (binding.box) {
            binding.box->setText(text);
            // The caret goes back to the start, so a long value shows its beginning.
            binding.box->setCursorPosition(0);
        } else {
            binding.label->setText(text);
            binding.shown = text;
        }
    }
    m_loading = false;
}

void DataControl::mousePressEvent(QMouseEvent* event) {
    // MouseDown is emitted before the base handling, so listeners hear of the press first.
    emit MouseDown();
    QWidget::mousePressEvent(event);
}

void DataControl::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
    const int left = m_previous->geometry().right() + 1;
    const int right = m_next->geometry().left();
    // The caption may use only the space between the previous and next buttons, less 2 pixels on
    // each side. For example, a 200 by 20 control has 20-pixel buttons: previous ends at x 39 and
    // next starts at x 160, so the caption gets x 42 and width 116.
    const QRect text_area(left + 2, 0, qMax(0, right - left - 4), height());
    // A caption that does not fit is left out rather than shown as a lone ellipsis.
    if (fontMetrics().horizontalAdvance(m_caption) > text_area.width()) return;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(text_area, Qt::AlignCenter, m_caption);
}

void DataControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place_buttons();
}

void DataControl::place_buttons() {
    // Square buttons at both ends, two on each side, the caption between them.
    const int h = height();
    // Buttons are square at the control's height but never wider than a fifth of its width, so the
    // caption keeps at least a fifth in the middle. For example, 300 by 30 gives w 30, while 100
    // by 30 gives w 20 and leaves 20 pixels for the caption.
    const int w = qMin(h, width() / 5);
    m_first->setGeometry(0, 0, w, h);
    m_previous->setGeometry(w, 0, w, h);
    m_next->setGeometry(width() - 2 * w, 0, w, h);
    m_last->setGeometry(width() - w, 0, w, h);
}

}  // namespace tobrin
