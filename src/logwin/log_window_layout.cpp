/*
 * Computes the Log window's control rectangles in twips from a fixed design and the window's size.
 * make_design fills the designed geometry once, kept by log_window_design. layout_log_window then
 * copies the band, moves and widens its controls for the width left beside the tree, and stretches
 * the body box, data sheet and tree to the window's bottom.
 */
#include "logwin/log_window_layout.h"

#include <algorithm>

#include "platform/vb_numbers.h"

namespace tobrin {

namespace {

// Every derived twip value goes through this one rounding, including the halves that the divisions
// below produce.
int round_twips(double twips) { return static_cast<int>(round_half_even(twips)); }

LogWindowDesign make_design() {
    LogWindowDesign d;
    d.toolbar_height = 465;
    d.tree_view1 = QRect(0, 420, 1800, 5100);
    d.frame1 = QRect(0, 360, 9420, 1215);
    d.rich_text_box1 = QRect(1800, 1560, 9360, 5505);
    d.open_panel = QRect(1800, 600, 4500, 4575);
    d.progress_panel = QRect(2310, 3000, 4815, 1815);

    BandLayout& b = d.band;
    b.label3 = QRect(300, 240, 660, 255);
    b.combo1 = QRect(900, 180, 3230, 300);
    b.data1 = QRect(8220, 150, 1140, 360);
    b.count_text = QRect(8210, 570, 1140, 270);
    b.label1 = QRect(8230, 900, 1140, 255);
    b.option2 = {QRect(90, 570, 855, 255),   QRect(2190, 570, 855, 255),
                 QRect(90, 900, 855, 255),   QRect(4140, 240, 900, 255),
                 QRect(4140, 570, 900, 255), QRect(4140, 900, 900, 255)};
    b.text2 = {QRect(900, 510, 1260, 315),  QRect(2850, 510, 1260, 315),
               QRect(900, 840, 3200, 315),  QRect(4950, 180, 3200, 315),
               QRect(4950, 510, 3200, 315), QRect(4950, 840, 3200, 315)};
    return d;
}

}  // namespace

const LogWindowDesign& log_window_design() {
    static const LogWindowDesign design = make_design();
    return design;
}

LogWindowLayout layout_log_window(const LogWindowLayoutInput& input,
                                  const LogWindowDesign& design) {
    LogWindowLayout out;
    out.band = design.band;

    // A hidden tree gives the band and the body the whole width, starting at x = 0.
    const double tree_width = input.tree_visible ? input.tree_width : 0.0;
    const int L = round_twips(tree_width);
    const int W = std::max(0, round_twips(input.window_width - tree_width));
    const int window_height = round_twips(input.window_height);

    out.toolbar1 = QRect(0, 0, std::max(0, round_twips(input.window_width)), design.toolbar_height);

    out.frame1 = QRect(L, design.frame1.y(), W, design.frame1.height());

    // The right-hand column keeps its distance from the band's right edge.
    BandLayout& band = out.band;
    // With the designed band width W = 9420 these give 8220, 8210 and 8230, the design's own left
    // edges.
    band.data1.moveLeft(W - 1200);
    band.count_text.moveLeft(W - 1210);
    band.label1.moveLeft(W - 1190);

    // At the designed W = 9420 this gives b = 4140, c = 4950, d = 3200 and e = 0, the design's
    // places for Option2(3..5), Text2(3..5) and the middle widths. Each extra twip of W adds half
    // a twip to b, c and d and a quarter to e.
    const int b = round_twips(W / 2.0 - 570);
    const int c = round_twips(W / 2.0 + 240);
    const int d = std::max(0, round_twips((W - 3020) / 2.0));
    const int e = round_twips((W / 2.0 - 4710) / 2.0);

    band.combo1.setWidth(std::max(0, 2 * e + 3200));
    band.text2[0].setWidth(std::max(0, e + 1260));
    band.text2[1].moveLeft(e + 2850);
    band.text2[1].setWidth(std::max(0, e + 1260));
    band.text2[2].setWidth(d);
    band.option2[1].moveLeft(e + 2190);
    for (int i = 3; i <= 5; ++i) {
        band.option2[i].moveLeft(std::max(0, b));
        band.text2[i].moveLeft(c);
        band.text2[i].setWidth(d);
    }

    const int body_top = design.rich_text_box1.y();
    out.rich_text_box1 = QRect(L, body_top, W, std::max(0, window_height - body_top));
    out.dbgrid1 = out.rich_text_box1;

    const QRect& tree = design.tree_view1;
    // The tree's rectangle keeps the given tree_width even when tree_visible is false.
    out.tree_view1 = QRect(tree.x(), tree.y(), round_twips(input.tree_width),
                           std::max(0, window_height - tree.y()));
    return out;
}

}  // namespace tobrin
