/*
 * Gives each Command and MenuKey its design name, which is the enumerator's own spelling, and
 * lists every key of each enum. The name functions return string literals, so the pointers stay
 * valid for the whole run and must not be freed. The lists make each key by casting each index
 * from 0 to the count minus one. This holds only while the enumerators stay consecutive from zero
 * and the count is still taken from the last one.
 */
#include "logwin/command_keys.h"

namespace tobrin {

// A switch rather than a table: the compiler names any key left without its name.
const char* command_name(Command command) {
    // Each case returns the enumerator's spelling exactly, e.g. Command::menu_datCOMP gives
    // "menu_datCOMP"; a new enumerator needs its case here as well as in the enum.
    switch (command) {
        case Command::menu_renzoku:
            return "menu_renzoku";
        case Command::menu_new:
            return "menu_new";
        case Command::menu_open:
            return "menu_open";
        case Command::menu_end:
            return "menu_end";
        case Command::menu_copy:
            return "menu_copy";
        case Command::menu_past:
            return "menu_past";
        case Command::menu_date:
            return "menu_date";
        case Command::menu_mojisu:
            return "menu_mojisu";
        case Command::menu_mojisu_sput:
            return "menu_mojisu_sput";
        case Command::menu_mojisu_all:
            return "menu_mojisu_all";
        case Command::menu_mojisu_all2:
            return "menu_mojisu_all2";
        case Command::menu_log:
            return "menu_log";
        case Command::menu_log2:
            return "menu_log2";
        case Command::menu_format:
            return "menu_format";
        case Command::menu_new_rec:
            return "menu_new_rec";
        case Command::menu_del_all:
            return "menu_del_all";
        case Command::menu_del_rec:
            return "menu_del_rec";
        case Command::menu_kenskau:
            return "menu_kenskau";
        case Command::menu_dsp:
            return "menu_dsp";
        case Command::menu_serch_cls:
            return "menu_serch_cls";
        case Command::menu_list:
            return "menu_list";
        case Command::menu_folder:
            return "menu_folder";
        case Command::menu_font:
            return "menu_font";
        case Command::menu_large:
            return "menu_large";
        case Command::menu_mid:
            return "menu_mid";
        case Command::menu_small:
            return "menu_small";
        case Command::menu_sort_ase:
            return "menu_sort_ase";
        case Command::menu_sort_des:
            return "menu_sort_des";
        case Command::menu_full:
            return "menu_full";
        case Command::menu_overview:
            return "menu_overview";
        case Command::menu_datCOMP:
            return "menu_datCOMP";
        case Command::menu_datRECOV:
            return "menu_datRECOV";
        case Command::menu_dbl_chk:
            return "menu_dbl_chk";
        case Command::menu_option:
            return "menu_option";
        case Command::menu_readme:
            return "menu_readme";
        case Command::menu_ver:
            return "menu_ver";
        case Command::menu_saport:
            return "menu_saport";
        case Command::menu_pop_mov:
            return "menu_pop_mov";
        case Command::menu_pop_cpy:
            return "menu_pop_cpy";
        case Command::menu_pop_del:
            return "menu_pop_del";
        case Command::menu_pop2_del:
            return "menu_pop2_del";
        case Command::menu_pop3_new:
            return "menu_pop3_new";
    }
    // Reached only for a value outside the enumerators, such as an int cast to Command; callers
    // then get an empty name rather than falling off the end of the function.
    return "";
}

// Mirrors command_name for menus: the switch names each MenuKey as it is spelt.
const char* menu_key_name(MenuKey menu) {
    switch (menu) {
        case MenuKey::menu_file:
            return "menu_file";
        case MenuKey::menu_f_line:
            return "menu_f_line";
        case MenuKey::menu_edit:
            return "menu_edit";
        case MenuKey::menu_mojisu_M:
            return "menu_mojisu_M";
        case MenuKey::menu_hyouji:
            return "menu_hyouji";
        case MenuKey::menu_Internet:
            return "menu_Internet";
        case MenuKey::menu_UTY:
            return "menu_UTY";
        case MenuKey::menu_etc:
            return "menu_etc";
        case MenuKey::menu_pop:
            return "menu_pop";
        case MenuKey::menu_pop2:
            return "menu_pop2";
        case MenuKey::menu_pop3:
            return "menu_pop3";
    }
    // The same empty-name fallback for a MenuKey outside the enumerators.
    return "";
}

// With 42 commands, keys[0] is menu_renzoku and keys[41] is menu_pop3_new, the enumerator
// command_count is derived from.
std::array<Command, command_count> all_commands() {
    std::array<Command, command_count> keys{};
    for (int i = 0; i < command_count; ++i) keys[i] = static_cast<Command>(i);
    return keys;
}

// Eleven keys, from menu_file at index 0 to menu_pop3 at index 10; the pop-up menus come last, as
// in the enum.
std::array<MenuKey, menu_key_count> all_menu_keys() {
    std::array<MenuKey, menu_key_count> keys{};
    for (int i = 0; i < menu_key_count; ++i) keys[i] = static_cast<MenuKey>(i);
    return keys;
}

}  // namespace tobrin
