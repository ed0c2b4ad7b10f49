/*
 * Pairs each size choice with its menu command and gives its point size.
 */
#include "logwin/font_sizes.h"

namespace tobrin {

const std::array<FontSizeCommand, 3>& font_size_commands() {
    static const std::array<FontSizeCommand, 3> commands = {{
        {font_choice::large, Command::menu_large},
        {font_choice::middle, Command::menu_mid},
        {font_choice::small, Command::menu_small},
    }};
    return commands;
}

std::optional<int> font_size_for(int choice, int font_large, int font_mid, int font_small) {
    switch (choice) {
        case font_choice::large:
            // A 0 option falls back to the built-in size: font_large 0 gives 14.
            return font_large != 0 ? font_large : 14;
        case font_choice::middle:
            return font_mid != 0 ? font_mid : 11;
        case font_choice::small:
            return font_small != 0 ? font_small : 9;
        // The dialog choice 0 and any unknown choice give no size.
        default:
            return std::nullopt;
    }
}

}  // namespace tobrin
