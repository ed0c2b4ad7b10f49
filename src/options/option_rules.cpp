/*
 * Helpers for the options dialog that need no widgets: folder-box checks, 16-bit number parsing,
 * spin steps, bounds on the two numeric options, and the dialog's message texts.
 */
#include "options/option_rules.h"

#include "db/db_files.h"
#include "platform/paths.h"
#include "platform/vb_numbers.h"

namespace tobrin {

bool check_folder_box(QString& text) {
    // An empty box names no folder, though its lone separator is a root here.
    const bool empty = text.isEmpty();
    // The text is changed even when the check then fails, so the caller's box shows the separator
    // either way.
    if (!text.endsWith(path_separator())) text += path_separator();
    if (empty) return false;
    // Exists, or has its last level made; a drive root is only tested.
    return !ensure_folder(text, 1).isEmpty();
}

bool folders_in_force_usable(const SettingRec& settings) {
    return !ensure_folder(settings.DataHld, 0).isEmpty() &&
           !ensure_folder(settings.TensouHld, 0).isEmpty();
}

std::optional<int16_t> whole_number_16(const QString& text) {
    bool ok = false;
    // toShort rejects values outside -32768..32767 and any non-digit text such as "1.5"; trimming
    // lets " 12 " through.
    const short value = text.trimmed().toShort(&ok, 10);
    if (!ok) return std::nullopt;
    return static_cast<int16_t>(value);
}

QString spin_step(const QString& text, int delta) {
    // The result is formatted with up to 15 significant digits, so "7" with delta 1 gives "8".
    return QString::number(val(text) + delta, 'g', 15);
}

void bound_option_nums(OptionRec& option_rec) {
    auto& nums = option_rec.nums;
    // Lower bounds first, then the upper bound on history: 0 becomes 1, and a history above
    // history_size becomes history_size.
    for (const int i : {option_num::history_shown, option_num::line_width})
        if (nums[i] < 1) nums[i] = 1;
    if (nums[option_num::history_shown] > history_size)
        nums[option_num::history_shown] = history_size;
}

QString bad_folder_message(const QString& label) {
    return label + QStringLiteral("　が不良です。再設定してください。");
}

QString bad_number_message(const QString& caption) {
    return caption + QStringLiteral("　が不良です。-32768 から 32767 までの整数を入れてください。");
}

QString cancel_question() {
    return QStringLiteral(
        "現在の設定を、登録しないとプログラムを起動できません。\r\n"
        "登録しない場合はプログラムを終了します。\r\n"
        "登録しますか。");
}

}  // namespace tobrin
