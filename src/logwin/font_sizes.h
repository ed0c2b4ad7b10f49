#pragma once
// The three font sizes of the body box and the data sheet: which command belongs to each,
// and the size each gives.
#include <array>
#include <optional>

#include "logwin/command_keys.h"

namespace tobrin {

// set_font_size's choice: 0 a font from the dialog, 1 large, 2 middle, 3 small.
namespace font_choice {
constexpr int dialog = 0;
constexpr int large = 1;
constexpr int middle = 2;
constexpr int small = 3;
}  // namespace font_choice

struct FontSizeCommand {
    int choice;
    Command menu;
};

// 大 / 中 / 少 in menu order.
const std::array<FontSizeCommand, 3>& font_size_commands();

// The point size a size choice gives: the option's value, or 14, 11 and 9 while the
// value is 0 (the options not yet applied). Nothing for the dialog or another choice.
std::optional<int> font_size_for(int choice, int font_large, int font_mid, int font_small);

}  // namespace tobrin
