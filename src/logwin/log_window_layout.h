#pragma once
// Where the regions of the Log window go, in twips: the designed places and the
// arithmetic that fits the header band, the body box, the data sheet and the folder tree
// to the window's size and to the tree's width. No widgets here; the window converts the
// result to pixels where it places its controls.
#include <QRect>
#include <array>

namespace tobrin {

// Places inside the header band Frame1 (relative to the band).
struct BandLayout {
    QRect label3;                  // "BBS"
    QRect combo1;                  // board selector
    QRect data1;                   // navigation control
    QRect count_text;              // record counter
    QRect label1;                  // fixed text
    std::array<QRect, 6> option2;  // field captions, index as the design's Option2(i)
    std::array<QRect, 6> text2;    // header boxes, index as the design's Text2(i)
};

// Every rectangle the layout sets, relative to the Log window.
struct LogWindowLayout {
    QRect toolbar1;
    QRect tree_view1;
    QRect frame1;
    QRect rich_text_box1;
    QRect dbgrid1;  // always the body box's place: only one of the two is shown
    BandLayout band;
};

// The designed geometry: what the layout keeps (tops, heights, the left column) comes
// from here. Heights the design leaves open are ours.
struct LogWindowDesign {
    int toolbar_height = 465;
    QRect tree_view1;
    QRect frame1;
    QRect rich_text_box1;
    QRect open_panel;      // SSPanel4 as placed at load
    QRect progress_panel;  // SSPanel2
    BandLayout band;
};

const LogWindowDesign& log_window_design();

struct LogWindowLayoutInput {
    double window_width = 0;   // twips
    double window_height = 0;  // twips
    bool tree_visible = true;
    double tree_width = 1800;  // twips
};

// The band follows the width left beside the tree: the left column keeps its edge, the
// middle and right columns grow by half the extra width each, the right-hand column keeps
// its distance from the band's right edge. Widths that would go below zero are 0, and so
// are heights when the window is shorter than a region's top.
LogWindowLayout layout_log_window(const LogWindowLayoutInput& input,
                                  const LogWindowDesign& design = log_window_design());

}  // namespace tobrin
