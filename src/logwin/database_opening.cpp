#include "logwin/database_opening.h"

#include <algorithm>

#include "db/database_caption.h"
#include "db/db_files.h"
#include "platform/paths.h"
#include "platform/prompts.h"

namespace tobrin {

QString check_start_folders(const SettingRec& settings, Prompts& prompts) {
    const QString transfer = ensure_folder(settings.TensouHld, 1);
    const QString data = ensure_folder(settings.DataHld, 1);
    QString message;
    if (transfer.isEmpty()) message = QStringLiteral("転送ホルダ");
    if (data.isEmpty()) message += QStringLiteral("データホルダ");
    if (message.isEmpty()) return message;
    message += QStringLiteral(" のドライブが存在しません。確認してください。");
    prompts.message_box(message);
    return message;
}

bool open_start_database(DatabaseChoice& choice) {
    History& history = choice.settings.history;
    const QString& data_folder = choice.settings.DataHld;
    // A default database that exists but cannot be opened would otherwise be offered
    // again on every pass.
    bool default_tried = false;
    for (;;) {
        if (!history[0].isEmpty())
            history_mark_current(choice.current_db_index, 1, choice.history_menu);
        else
            choice.current_db_index = -1;

        if (!history[0].isEmpty() && !lies_directly_in(history[0], data_folder)) history[0].clear();

        if (history[0].isEmpty()) {
            if (default_tried) {
                // The default database failed already: the entries behind are still tried.
                if (std::all_of(history.begin(), history.end(),
                                [](const QString& entry) { return entry.isEmpty(); }))
                    return false;
                history_remove(history, choice.current_db_index, QString(), choice.history_menu);
                continue;
            }
            default_tried = true;
            const QString p = default_database_path(data_folder);
            if (file_exists(p)) {
                history_add(history, choice.current_db_index, p, choice.history_menu);
            } else {
                const QString made = copy_template(p, choice.prompts);
                if (!made.isEmpty())
                    history_add(history, choice.current_db_index, made, choice.history_menu);
            }
        }
        if (history[0].isEmpty()) return false;

        if (choice.open_database(history[0]) == 0) return true;
        // A file that is not a log database has emptied slot 0; the removal then takes
        // that empty slot away the same way.
        history_remove(history, choice.current_db_index, history[0], choice.history_menu);
    }
}

QString wrong_extension_message(const QString& path) {
    return path + QChar(13) + QStringLiteral("拡張子が違います。データファイルではありません｡");
}

SwitchResult switch_database(DatabaseChoice& choice, QString& path) {
    SwitchResult result;
    if (!has_database_extension(path)) {
        choice.prompts.message_box(wrong_extension_message(path));
        result.outcome = SwitchOutcome::WrongExtension;
        return result;
    }
    History& history = choice.settings.history;
    const int s = choice.current_db_index;
    const QString previous = s >= 0 && s < history_size ? history[s] : QString();
    if (s >= 0) choice.close_database();

    path = copy_template(path, choice.prompts);
    bool opened = false;
    if (!path.isEmpty()) {
        history_add(history, choice.current_db_index, path, choice.history_menu);
        opened = choice.open_database(history[choice.current_db_index]) == 0;
        if (!opened) {
            // A file that is not a log database emptied its slot: that slot goes.
            const QString entry = history[0].isEmpty() ? QString() : path;
            history_remove(history, choice.current_db_index, entry, choice.history_menu);
        }
    }
    if (opened) {
        result.outcome = SwitchOutcome::Opened;
        return result;
    }

    // The database that was open before comes back, so the window is not left without one.
    result.outcome = SwitchOutcome::Failed;
    result.previous_reopened = reopen_previous(choice, previous);
    return result;
}

bool reopen_previous(DatabaseChoice& choice, const QString& previous) {
    History& history = choice.settings.history;
    choice.current_db_index = -1;
    history_mark_current(choice.current_db_index, 0, choice.history_menu);
    if (previous.isEmpty()) return false;
    for (int i = 0; i < history_size; ++i) {
        if (history[i] != previous) continue;
        history_mark_current(choice.current_db_index, i + 1, choice.history_menu);
        if (choice.open_database(history[i]) == 0) return true;
        const QString lost = history[i];  // a copy: the removal shifts the slots
        history_remove(history, choice.current_db_index, lost, choice.history_menu);
        choice.current_db_index = -1;
        return false;
    }
    return false;
}

}  // namespace tobrin
