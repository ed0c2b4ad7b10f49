#pragma once
// The rules of the options dialog that do not depend on its widgets: the folder check of a
// box, the numbers it accepts and their bounds, the spin step and its messages.
#include <QString>
#include <cstdint>
#include <optional>

#include "app/options_record.h"
#include "app/setting_rec.h"

namespace tobrin {

// One folder box at accepting: the separator is appended when missing (text is changed for
// the box to show it); then the folder must exist or its last level be made. An empty box
// becomes a lone separator and fails.
bool check_folder_box(QString& text);

// Both folders in force are usable folders (nothing is created).
bool folders_in_force_usable(const SettingRec& settings);

// A whole number in the 16-bit range, blanks around it allowed; nullopt for anything else.
std::optional<int16_t> whole_number_16(const QString& text);

// The spin buttons: the box's number (Val: a text not starting with a number is 0) plus
// delta, without bounds.
QString spin_step(const QString& text, int delta);

// nums[0] (history entries shown) and nums[1] (default line width) below 1 become 1;
// nums[0] above 20 becomes 20.
void bound_option_nums(OptionRec& option_rec);

// "データホルダの指定　が不良です。再設定してください。" for the label of a folder box.
QString bad_folder_message(const QString& label);
// A number box that holds no whole number in the 16-bit range, named by caption.
QString bad_number_message(const QString& caption);
// The question when the dialog is cancelled while a folder in force is unusable.
QString cancel_question();

}  // namespace tobrin
