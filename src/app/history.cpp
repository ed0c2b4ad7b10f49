/*
 * Keeps the recent-database list as a most-recent-first array and reports each change to an
 * optional observer. history_add and history_remove rearrange the slots and end by calling
 * history_mark_current, so the last notification from either is the mark update. history_clean_up
 * works on the array alone.
 */
#include "app/history.h"

#include "platform/text_compare.h"

namespace tobrin {

void history_mark_current(int& current_db_index, int k, HistoryObserver* observer) {
    current_db_index = k - 1;
    if (observer) observer->history_marked(k);
}

void history_add(History& history, int& current_db_index, const QString& path,
                 HistoryObserver* observer) {
    // Slot choice is a text_equal match first, then the first empty slot, then the last slot; e.g.
    // a full list with no match gives p = 19, whose path drops out.
    int p = -1;
    for (int i = 0; i < history_size && p < 0; ++i)
        if (text_equal(history[i], path)) p = i;
    for (int i = 0; i < history_size && p < 0; ++i)
        if (history[i].isEmpty()) p = i;
    if (p < 0) p = history_size - 1;

    // This must be read before the shift, which overwrites slot p.
    const bool slot_was_empty = history[p].isEmpty();
    for (int j = p; j >= 1; --j) history[j] = history[j - 1];
    history[0] = path;

    if (observer) {
        if (slot_was_empty) observer->history_slot_filled(p);
        observer->history_checks_cleared();
        observer->history_refresh();
    }
    history_mark_current(current_db_index, 1, observer);
}

void history_remove(History& history, int& current_db_index, const QString& path,
                    HistoryObserver* observer) {
    int f = -1;
    for (int i = 0; i < history_size && f < 0; ++i)
        if (history[i] == path) f = i;
    if (f >= 0) {
        for (int j = f; j < history_size - 1; ++j) history[j] = history[j + 1];
        history[history_size - 1].clear();
        if (f == current_db_index) current_db_index = -1;
        if (observer) observer->history_check_removed(f + 1);
    }
    if (observer) observer->history_refresh();
    // Passing current_db_index + 1 leaves the index unchanged and only sends the mark again; after
    // -1 this marks entry 0.
    history_mark_current(current_db_index, current_db_index + 1, observer);
}

void history_clean_up(History& history, const std::function<bool(const QString&)>& file_exists) {
    // k is the next packed slot and never passes i, so a move never overwrites an entry still to
    // be visited.
    int k = 0;
    for (int i = 0; i < history_size; ++i) {
        if (history[i].isEmpty()) continue;
        if (file_exists(history[i])) {
            if (k != i) {
                history[k] = history[i];
                history[i].clear();
            }
            ++k;
        } else {
            history[i].clear();
        }
    }
}

}  // namespace tobrin
