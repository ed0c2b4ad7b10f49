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

    result.previous_reopened = reopen_previous(choice, previous);
    return result;
}

}  // namespace tobrin
