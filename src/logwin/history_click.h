#pragma once
// A click on history entry k: the open database is closed and slot k − 1 opened. The
// clicked entry keeps its place in the list.
#include "logwin/database_opening.h"

namespace tobrin {

struct HistoryClickResult {
    bool opened = false;             // slot k − 1 is open now
    bool previous_reopened = false;  // it failed, and the database open before is open again
};

// On failure the clicked entry is dropped from the history and the database that was open
// before is opened again, found by its path (the removal may have moved it up a slot), so
// the mark and current_db_index keep naming the database that is really open; −1 and no
// mark when there was none or it cannot be opened either.
HistoryClickResult history_entry_click(DatabaseChoice& choice, int k);

}  // namespace tobrin
