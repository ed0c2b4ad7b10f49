#pragma once
// Colours as the options keep them, 0x00BBGGRR, and as Qt draws them.
#include <QColor>
#include <cstdint>

class QWidget;

namespace tobrin {

// 0x00BBGGRR: red in the low byte; the high byte is ignored.
QColor color_from_bgr(int32_t bgr);
int32_t bgr_from_color(const QColor& color);

// Text and background colours of a widget (its palette's text and base roles).
void set_text_colors(QWidget* widget, int32_t text_bgr, int32_t back_bgr);

}  // namespace tobrin
