#pragma once
// The Log window's commands and menus by key. Each command is one item of the menus, named
// by its design name (the item's objectName); the toolbar's buttons run some of them. Code
// finds an item or a menu by its key, so a misspelt name does not compile.
#include <QMetaType>
#include <array>

namespace tobrin {

enum class Command {
    menu_renzoku,
    menu_new,
    menu_open,
    menu_end,
    menu_copy,
    menu_past,
    menu_date,
    menu_mojisu,
    menu_mojisu_sput,
    menu_mojisu_all,
    menu_mojisu_all2,
    menu_log,
    menu_log2,
    menu_format,
    menu_new_rec,
    menu_del_all,
    menu_del_rec,
    menu_kenskau,
    menu_dsp,
    menu_serch_cls,
    menu_list,
    menu_folder,
    menu_font,
    menu_large,
    menu_mid,
    menu_small,
    menu_sort_ase,
    menu_sort_des,
    menu_full,
    menu_overview,
    menu_datCOMP,
    menu_datRECOV,
    menu_dbl_chk,
    menu_option,
    menu_readme,
    menu_ver,
    menu_saport,
    menu_pop_mov,
    menu_pop_cpy,
    menu_pop_del,
    menu_pop2_del,
    menu_pop3_new,
};
inline constexpr int command_count = static_cast<int>(Command::menu_pop3_new) + 1;

// The menus and submenus, the hidden pop-up menus last.
enum class MenuKey {
    menu_file,
    menu_f_line,
    menu_edit,
    menu_mojisu_M,
    menu_hyouji,
    menu_Internet,
    menu_UTY,
    menu_etc,
    menu_pop,
    menu_pop2,
    menu_pop3,
};
inline constexpr int menu_key_count = static_cast<int>(MenuKey::menu_pop3) + 1;

// The design name: "menu_log", "menu_pop".
const char* command_name(Command command);
const char* menu_key_name(MenuKey menu);

// Every key, in declaration order.
std::array<Command, command_count> all_commands();
std::array<MenuKey, menu_key_count> all_menu_keys();

}  // namespace tobrin

Q_DECLARE_METATYPE(tobrin::Command)
Q_DECLARE_METATYPE(tobrin::MenuKey)
