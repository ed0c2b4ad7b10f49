#include "platform/ui/window_placement.h"

#include <QWidget>

namespace tobrin {

QPoint centred_position(const QRect& over, const QSize& size) {
    const int left = over.left() + (over.width() - size.width()) / 2;
    const int top = over.top() + (over.height() - size.height()) / 2;
    return QPoint(qMax(0, left), qMax(0, top));
}

void place_centred_over(QWidget* window, const QWidget* over) {
    if (!over) return;
    // A child's place is given in its parent's coordinates: the screen's are used here.
    const QRect outer = over->isWindow() ? over->frameGeometry()
                                         : QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    window->move(centred_position(outer, window->frameGeometry().size()));
}

}  // namespace tobrin
