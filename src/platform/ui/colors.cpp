/*
 * Converts colours packed as 0x00BBGGRR integers to and from QColor. It also gives a widget's text
 * and buttons the same text and background colours.
 */
#include "platform/ui/colors.h"

#include <QPalette>
#include <QWidget>

namespace tobrin {

QColor color_from_bgr(int32_t bgr) {
    const auto value = static_cast<uint32_t>(bgr);
    // Red is the low byte: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, and the top byte
    // is ignored.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int32_t bgr_from_color(const QColor& color) {
    // toRgb first, so a colour held as HSV or CMYK still yields RGB components.
    const QColor rgb = color.toRgb();
    return static_cast<int32_t>(static_cast<uint32_t>(rgb.red()) |
                                (static_cast<uint32_t>(rgb.green()) << 8) |
                                (static_cast<uint32_t>(rgb.blue()) << 16));
}

void set_text_colors(QWidget* widget, int32_t text_bgr, int32_t back_bgr) {
    QPalette palette = widget->palette();
    const QColor text = color_from_bgr(text_bgr);
    const QColor back = color_from_bgr(back_bgr);
    // Only the active and inactive groups are set; the disabled group keeps the widget's own
    // colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::Button, back);
    }
    widget->setPalette(palette);
}

}  // namespace tobrin
