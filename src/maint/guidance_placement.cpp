/*
 * Computes a guidance box's top-left from its anchor, its width and the inner area's height.
 */
#include "maint/guidance_placement.h"

namespace tobrin {

QPoint guidance_top_left(QPoint anchor, QSize box, int inner_height) {
    constexpr int gap = 360;
    // The box's own height is not weighed: anchor y 5000 and height 5200 give 5360 > 5200, so the
    // top is 4640.
    const int top = anchor.y() + gap > inner_height ? anchor.y() - gap : anchor.y() + gap;
    return {anchor.x() - box.width() / 2, top};
}

}  // namespace tobrin
