/*
 * Converts between twips and pixels at a widget's logical DPI: twips_dpi picks the DPI, the scalar
 * conversions round halves to even, the rectangle form converts edges and takes sizes from them,
 * and set_geometry_twips combines these to place a widget.
 */
#include "platform/ui/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/vb_numbers.h"

namespace tobrin {

double twips_dpi(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    // primaryScreen needs a QGuiApplication, so without one the 96 fallback applies.
    if (!screen && qGuiApp) screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

int twips_to_pixels(double twips, double dpi) {
    // Example at 96 dpi: 1440 twips gives 96 pixels; 7.5 twips is exactly 0.5 and rounds to 0, and
    // 22.5 twips is 1.5 and rounds to 2.
    return static_cast<int>(round_half_even(twips * dpi / twips_per_inch));
}

double pixels_to_twips(double pixels, double dpi) { return pixels * twips_per_inch / dpi; }

QRect twips_to_pixels(const QRect& twips, double dpi) {
    const int left = twips_to_pixels(twips.x(), dpi);
    const int top = twips_to_pixels(twips.y(), dpi);
    // The right edge is summed in double, so a large x plus width cannot overflow int before
    // conversion.
    const int right = twips_to_pixels(double(twips.x()) + twips.width(), dpi);
    const int bottom = twips_to_pixels(double(twips.y()) + twips.height(), dpi);
    return QRect(left, top, right - left, bottom - top);
}

QSize twips_to_pixels(const QSize& twips, double dpi) {
    return QSize(twips_to_pixels(twips.width(), dpi), twips_to_pixels(twips.height(), dpi));
}

QSize pixels_to_twips(const QSize& pixels, double dpi) {
    return QSize(static_cast<int>(round_half_even(pixels_to_twips(pixels.width(), dpi))),
                 static_cast<int>(round_half_even(pixels_to_twips(pixels.height(), dpi))));
}

void set_geometry_twips(QWidget* widget, const QRect& twips) {
    if (!widget) return;
    const QRect pixels = twips_to_pixels(twips, twips_dpi(widget));
    // A size never goes below zero on screen, whatever the arithmetic gave.
    widget->setGeometry(pixels.x(), pixels.y(), qMax(0, pixels.width()), qMax(0, pixels.height()));
}

}  // namespace tobrin
