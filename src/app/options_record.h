#pragma once
// OptionRec: the user's display options (result-list fields, area colours, numbers) and
// the defaults a first start or an options dialog "初期値" button puts in.
#include <QString>
#include <array>
#include <cstdint>

namespace tobrin {

// One field of the search result list.
struct ItemOption {
    QString field_name;      // field of table ログ
    QString disp_name;       // label written before the field's value
    int16_t show_name = 0;   // 1 = write the label
    int16_t show_item = 0;   // 1 = write the value
    int16_t disp_order = 0;  // position in the list, ascending
    friend bool operator==(const ItemOption&, const ItemOption&) = default;
};

// One screen area's caption and colour.
struct ColorOption {
    QString area_name;  // caption on the options dialog's colour tab
    int32_t color = 0;  // 0x00BBGGRR
    friend bool operator==(const ColorOption&, const ColorOption&) = default;
};

// The screen areas coloured from the options record: entry `area` of colors is the area's
// background, entry `area + color_area_count` its text colour.
enum class ColorArea : int {
    search = 0,  // "検索部分": input boxes of the search dialog and of the format editor
    data = 1,    // "データ部分": the Log window's record view and data sheet, the sample pane
    result = 2,  // "検索結果": the Editor showing a result list
};
constexpr int color_area_count = 5;  // rows of the options dialog's colour tab

constexpr int option_item_count = 11;
constexpr int option_color_count = 21;
constexpr int option_num_count = 11;

// Indices of nums in use.
namespace option_num {
constexpr int history_shown = 0;  // history entries shown in the menu (1..20)
constexpr int line_width = 1;     // default line width of the reflow, full-width characters
constexpr int font_large = 2;
constexpr int font_mid = 3;
constexpr int font_small = 4;
}  // namespace option_num

// Elements outside those the defaults fill are carried through load and save unchanged.
struct OptionRec {
    int16_t initialised = 0;  // 0 = never filled; options_init sets 1
    std::array<ItemOption, option_item_count> items;
    std::array<ColorOption, option_color_count> colors;
    std::array<int16_t, option_num_count> nums{};
    friend bool operator==(const OptionRec&, const OptionRec&) = default;

    int32_t back_color(ColorArea area) const { return colors[static_cast<int>(area)].color; }
    int32_t text_color(ColorArea area) const {
        return colors[static_cast<int>(area) + color_area_count].color;
    }
};

// initialised = 1, then items_defaults, colors_defaults and nums_defaults in this order.
void options_init(OptionRec& option_rec);

// items[0..6] completely and items[7].disp_name (the result list's separator line).
void items_defaults(OptionRec& option_rec);

// colors[0..9].color and colors[0..5].area_name.
void colors_defaults(OptionRec& option_rec);

// nums[0..4]: history entries shown, line width, large, middle and small font sizes.
void nums_defaults(OptionRec& option_rec);

}  // namespace tobrin
