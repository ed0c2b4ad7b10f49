#pragma once
// Placing a window centred over another, never beyond the screen's top left corner.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tobrin {

// left = over.left + (over.width − size.width) / 2, top likewise; a negative left or top
// becomes 0.
QPoint centred_position(const QRect& over, const QSize& size);

// Moves the top-level window so that its frame is centred over the other window's frame
// (over's own top-level window when over is a child).
void place_centred_over(QWidget* window, const QWidget* over);

}  // namespace tobrin
