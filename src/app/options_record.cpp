/*
 * Fills an OptionRec with its default result-list fields, area colours and numbers. options_init
 * sets the flag and runs the three fillers; each filler writes only its own elements and leaves
 * the rest of the record as it was.
 */
#include "app/options_record.h"

namespace tobrin {

void options_init(OptionRec& option_rec) {
    // Once this flag is saved as 1, settings_load no longer puts the defaults over the record.
    option_rec.initialised = 1;
    items_defaults(option_rec);
    colors_defaults(option_rec);
    nums_defaults(option_rec);
}

void items_defaults(OptionRec& option_rec) {
    struct Default {
        const char16_t* field_name;
        const char16_t* disp_name;
        int16_t show_name;
        int16_t show_item;
        int16_t disp_order;
    };
    // The labels hold a full-width space (U+3000) between their two characters.
    static constexpr Default defaults[] = {
        {u"ID", u"Ｉ\u3000Ｄ：", 0, 0, 1},       {u"題名", u"題\u3000名：", 1, 1, 2},
        {u"番号", u"番\u3000号：", 1, 1, 3},     {u"投稿者", u"投稿者：", 1, 1, 4},
        {u"フロム", u"フロム：", 1, 1, 5},       {u"投稿日", u"投稿日：", 1, 1, 6},
        {u"内容", u"内\u3000容：\r\n", 1, 1, 7},
    };
    // Entry i of the table becomes items[i]. Only items[0] has show_name and show_item 0, so its
    // label and value are not written.
    for (size_t i = 0; i < std::size(defaults); ++i) {
        ItemOption& item = option_rec.items[i];
        item.field_name = QString::fromUtf16(defaults[i].field_name);
        item.disp_name = QString::fromUtf16(defaults[i].disp_name);
        item.show_name = defaults[i].show_name;
        item.show_item = defaults[i].show_item;
        item.disp_order = defaults[i].disp_order;
    }
    // The separator line written before each record of the result list and at its end.
    option_rec.items[7].disp_name = QString(65, QLatin1Char('-'));
}

void colors_defaults(OptionRec& option_rec) {
    static constexpr const char16_t* area_names[] = {u"検索部分", u"データ部分", u"検索結果",
                                                     u"",         u"",           u""};
    static constexpr int32_t colors[] = {0x00E0E0E0, 0x00C0FFFF, 0x00C0FFC0, 0x00C0C0C0,
                                         0x00C0C0C0, 0,          0,          0,
                                         0x00C0C0C0, 0x00C0C0C0};
    for (size_t i = 0; i < std::size(area_names); ++i)
        option_rec.colors[i].area_name = QString::fromUtf16(area_names[i]);
    // The two tables differ in length: six captions (the last three empty) and ten colours. With
    // color_area_count 5, colors[0..2] are the three areas' backgrounds and colors[5..7] their
    // text colours; e.g. text_color(ColorArea::data) reads colors[6], which is set to 0.
    for (size_t i = 0; i < std::size(colors); ++i) option_rec.colors[i].color = colors[i];
}

void nums_defaults(OptionRec& option_rec) {
    // Only nums[0..4] are set, through the option_num indices; nums[5..10] keep their values.
    option_rec.nums[option_num::history_shown] = 5;
    option_rec.nums[option_num::line_width] = 38;
    option_rec.nums[option_num::font_large] = 14;
    option_rec.nums[option_num::font_mid] = 11;
    option_rec.nums[option_num::font_small] = 9;
}

}  // namespace tobrin
