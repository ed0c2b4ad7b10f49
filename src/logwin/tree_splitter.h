#pragma once
// The folder tree's right edge as a splitter, in twips from the window's left edge (which
// is the tree's left edge): where a press starts a drag, where the pointer shows the
// sizing arrow, and the width a drag gives the tree.
namespace tobrin::tree_splitter {

constexpr double grip = 150;         // a press this close to the right edge starts a drag
constexpr double arrow_inner = 110;  // the sizing arrow shows from grip to this distance
constexpr double min_width = 600;    // the tree, and the room left of it on the right

// A press at x starts a drag: x lies in the last 150 twips of the tree (or beyond).
bool press_starts_drag(double x, double tree_width);

// The pointer at x shows the west-east sizing arrow: 150 to 110 twips inside the edge.
bool shows_sizing_arrow(double x, double tree_width);

// The tree's width for a drag to x: at least 600, and at most the window's width − 600
// (the right-hand limit wins when the window is too narrow for both), never below 0.
double dragged_width(double x, double window_width);

}  // namespace tobrin::tree_splitter
