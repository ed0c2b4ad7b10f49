#pragma once
// Geometry is computed in twips, as the windows were designed, and turned into pixels
// only where a widget is placed: 1440 twips make one logical inch.
#include <QRect>
#include <QSize>

class QWidget;

namespace tobrin {

constexpr double twips_per_inch = 1440.0;

// Logical dots per inch of the screen the widget is on (the primary screen's when the
// widget is null or not yet on a screen; 96 without any screen).
double twips_dpi(const QWidget* widget = nullptr);

int twips_to_pixels(double twips, double dpi);
double pixels_to_twips(double pixels, double dpi);

// Edges are converted rather than sizes, so rectangles that meet in twips meet in pixels.
QRect twips_to_pixels(const QRect& twips, double dpi);
QSize twips_to_pixels(const QSize& twips, double dpi);
QSize pixels_to_twips(const QSize& pixels, double dpi);

// Places a widget at a rectangle given in twips of its parent.
void set_geometry_twips(QWidget* widget, const QRect& twips);

}  // namespace tobrin
