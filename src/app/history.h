#pragma once
// Operations on the history of recent databases and on current_db_index, the slot of the
// open database (-1 when none). The history menu follows each change through
// HistoryObserver, so this logic needs no window.
#include <QString>
#include <functional>

#include "app/setting_rec.h"

namespace tobrin {

// What a history menu is told; entry k (1..20) shows slot k - 1, entry 0 is none.
class HistoryObserver {
  public:
    virtual ~HistoryObserver() = default;
    // history_add: the path took a slot that was empty before.
    virtual void history_slot_filled(int /*slot*/) {}
    // history_add: every entry's check mark is removed.
    virtual void history_checks_cleared() {}
    // history_remove: the check mark of the removed slot's entry is removed.
    virtual void history_check_removed(int /*entry*/) {}
    // history_add and history_remove: the list changed; show it again.
    virtual void history_refresh() {}
    // history_mark_current: the check mark moves to entry k (0 = no entry).
    virtual void history_marked(int /*entry*/) {}
};

// current_db_index = k - 1, then the observer moves its mark to entry k.
void history_mark_current(int& current_db_index, int k, HistoryObserver* observer = nullptr);

// Puts path in slot 0 and makes it current. A slot holding the same path without regard to
// letter case (text comparison) is taken out and the new spelling kept; otherwise the first
// empty slot, or slot 19 when the list is full, is the one that drops out.
void history_add(History& history, int& current_db_index, const QString& path,
                 HistoryObserver* observer = nullptr);

// Removes the first slot equal to path exactly (letter case counts); the later slots move
// up. When it was the current slot, current_db_index becomes -1. Then the mark is put on
// entry current_db_index + 1.
void history_remove(History& history, int& current_db_index, const QString& path,
                    HistoryObserver* observer = nullptr);

// At start: empties the slots whose file does not exist and packs the others to the front,
// keeping their order.
void history_clean_up(History& history, const std::function<bool(const QString&)>& file_exists);

}  // namespace tobrin
