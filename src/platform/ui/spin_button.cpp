/*
 * Builds the two-arrow widget: a helper makes each auto-repeating arrow, the constructor stacks
 * the arrows with no margins or spacing, and each arrow's clicked signal is passed on as spin_up
 * or spin_down.
 */
#include "platform/ui/spin_button.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace tobrin {

namespace {

QToolButton* arrow(QWidget* parent, Qt::ArrowType type, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(type);
    // With auto-repeat, holding an arrow down emits clicked again and again, so one press can give
    // many spin signals.
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return button;
}

}  // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent),
      m_up(arrow(this, Qt::UpArrow, "up")),
      m_down(arrow(this, Qt::DownArrow, "down")) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::spin_up);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::spin_down);
}

}  // namespace tobrin
