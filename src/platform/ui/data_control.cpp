#include "platform/ui/data_control.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOption>
#include <QToolButton>
#include <algorithm>

#include "platform/engine_error.h"
#include "platform/storage/recordset.h"
#include "platform/value_text.h"

namespace tobrin {

namespace {

// The old control's arrows: a triangle, with a bar at the end for first and last.
QIcon arrow_icon(bool left, bool bar) {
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

bool has_current_record(const Recordset* recordset) {
    return recordset && !recordset->eof() && !recordset->bof() &&
           recordset->absolute_position() >= 0;
}

}  // namespace

DataControl::DataControl(QWidget* parent)
    : QWidget(parent),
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
    place_buttons();
}

DataControl::~DataControl() = default;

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

void DataControl::set_recordset(std::unique_ptr<Recordset> recordset) {
    if (m_recordset) emit replacing_recordset();
    if (has_current_record(m_recordset.get())) {
        emit leaving_record();
        update_record();
    }
    m_recordset = std::move(recordset);
    for (Binding& binding : m_bindings) binding.changed = false;
    emit recordset_changed();
    show_current();
    emit Reposition();
}

void DataControl::bind(QLineEdit* box, const QString& field) {
    Binding binding;
    binding.box = box;
    binding.field = field;
    m_bindings.push_back(binding);
    connect(box, &QLineEdit::textChanged, this, [this, box] {
        if (m_loading) return;
        for (Binding& binding : m_bindings)
            if (binding.box == box) binding.changed = true;
    });
    show_current();
}

void DataControl::bind(QLabel* label, const QString& field) {
    Binding binding;
    binding.label = label;
    binding.field = field;
    m_bindings.push_back(binding);
    show_current();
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

bool DataControl::is_changed(const Binding& binding) const {
    if (binding.box) return binding.changed && !binding.box->isReadOnly();
    return binding.label->text() != binding.shown;
}

template <typename Move>
bool DataControl::navigate(Move move) {
    if (!m_recordset) return true;
    if (has_current_record(m_recordset.get())) {
        emit leaving_record();
        if (!update_record()) return false;
    }
    try {
        move(*m_recordset);
    } catch (const EngineError& error) {
        emit move_failed(error.number(), error.description());
    }
    show_current();
    emit Reposition();
    return true;
}

bool DataControl::move_first() {
    return navigate([](Recordset& rs) {
        if (rs.record_count() > 0) rs.move_first();
    });
}

bool DataControl::move_last() {
    return navigate([](Recordset& rs) {
        if (rs.record_count() > 0) rs.move_last();
    });
}

bool DataControl::move_previous() {
    return navigate([](Recordset& rs) {
        if (rs.record_count() == 0) return;
        if (rs.eof()) {
            rs.move_last();
        } else if (rs.bof()) {
            rs.move_first();
        } else {
            rs.move_previous();
            if (rs.bof()) rs.move_first();
        }
    });
}

bool DataControl::move_next() {
    return navigate([](Recordset& rs) {
        if (rs.record_count() == 0) return;
        if (rs.bof()) {
            rs.move_first();
        } else if (rs.eof()) {
            rs.move_last();
        } else {
            rs.move_next();
            if (rs.eof()) rs.move_last();
        }
    });
}

bool DataControl::move_from_first(int64_t rows) {
    return navigate([rows](Recordset& rs) {
        const int64_t count = rs.record_count();
        if (count == 0) return;
        rs.move_first();
        // One step past either end is as far as a move can usefully go.
        rs.move(std::clamp<int64_t>(rows, -1, count));
    });
}

bool DataControl::move_to(int64_t position) { return move_from_first(position); }

bool DataControl::move_with(const std::function<void(Recordset&)>& action) {
    return navigate(action);
}

bool DataControl::update_record() {
    bool any = false;
    for (const Binding& binding : m_bindings)
        if (is_changed(binding)) any = true;
    if (!any || !has_current_record(m_recordset.get())) {
        for (Binding& binding : m_bindings) binding.changed = false;
        return true;
    }
    Recordset& rs = *m_recordset;
    try {
        rs.edit();
        for (const Binding& binding : m_bindings) {
            if (!is_changed(binding)) continue;
            rs.set_value(binding.field, binding.box ? binding.box->text() : binding.label->text());
        }
        rs.update();
    } catch (const EngineError& error) {
        try {
            if (rs.edit_mode() != EditMode::None) rs.cancel_update();
        } catch (const EngineError&) {
        }
        emit Error(error.number(), error.description());
        return false;
    }
    for (Binding& binding : m_bindings) {
        binding.changed = false;
        if (binding.label) binding.shown = binding.label->text();
    }
    return true;
}

void DataControl::refresh_bound() { show_current(); }

void DataControl::show_current() {
    m_loading = true;
    const bool current = has_current_record(m_recordset.get());
    for (Binding& binding : m_bindings) {
        QString text;
        if (current) {
            try {
                text = value_text(m_recordset->value(binding.field));
            } catch (const EngineError&) {
                // A field the set does not have shows nothing, as an unbound box.
            }
        }
        if (binding.box) {
            binding.box->setText(text);
            binding.box->setCursorPosition(0);
        } else {
            binding.label->setText(text);
            binding.shown = text;
        }
        binding.changed = false;
    }
    m_loading = false;
}

void DataControl::mousePressEvent(QMouseEvent* event) {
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
    const int w = qMin(h, width() / 5);
    m_first->setGeometry(0, 0, w, h);
    m_previous->setGeometry(w, 0, w, h);
    m_next->setGeometry(width() - 2 * w, 0, w, h);
    m_last->setGeometry(width() - w, 0, w, h);
}

}  // namespace tobrin
