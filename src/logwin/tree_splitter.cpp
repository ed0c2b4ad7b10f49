#include "logwin/tree_splitter.h"

namespace tobrin::tree_splitter {

bool press_starts_drag(double x, double tree_width) { return x > tree_width - grip; }

bool shows_sizing_arrow(double x, double tree_width) {
    return tree_width - grip < x && x < tree_width - arrow_inner;
}

double dragged_width(double x, double window_width) {
    double width = x < min_width ? min_width : x;
    if (window_width - x < min_width) width = window_width - min_width;
    // A window narrower than 600 twips leaves no tree rather than a negative width.
    return width < 0 ? 0 : width;
}

}  // namespace tobrin::tree_splitter
