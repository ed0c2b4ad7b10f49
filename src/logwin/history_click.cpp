#include "logwin/history_click.h"

namespace tobrin {

HistoryClickResult history_entry_click(DatabaseChoice& choice, int k) {
    HistoryClickResult result;
    History& history = choice.settings.history;
    // An entry without a path is never shown; a stray click on it changes nothing.
    if (k < 1 || k > history_size || history[k - 1].isEmpty()) return result;
    const int s = choice.current_db_index;
    const QString previous = s >= 0 && s < history_size ? history[s] : QString();

    history_mark_current(choice.current_db_index, k, choice.history_menu);
    choice.close_database();
    if (choice.open_database(history[k - 1]) == 0) {
        result.opened = true;
        return result;
    }
    // A file that is not a log database has emptied its slot: the removal then takes the
    // first empty slot, which is that one in a packed list.
    const QString failed = history[k - 1];
    history_remove(history, choice.current_db_index, failed, choice.history_menu);

    choice.current_db_index = -1;
    history_mark_current(choice.current_db_index, 0, choice.history_menu);
    if (previous.isEmpty()) return result;
    for (int i = 0; i < history_size; ++i) {
        if (history[i] != previous) continue;
        history_mark_current(choice.current_db_index, i + 1, choice.history_menu);
        if (choice.open_database(history[i]) == 0) {
            result.previous_reopened = true;
        } else {
            const QString lost = history[i];
            history_remove(history, choice.current_db_index, lost, choice.history_menu);
            choice.current_db_index = -1;
        }
        break;
    }
    return result;
}

}  // namespace tobrin
