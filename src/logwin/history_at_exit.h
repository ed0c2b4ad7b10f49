#pragma once
// The history's last reordering of a run: the open database goes to the front, so the
// next start re-opens it.
#include "app/setting_rec.h"

namespace tobrin {

// When current_db_index > 0, the entry at current_db_index moves to slot 0 and the entries
// before it move one place back; otherwise (slot 0 already, or no database) nothing changes.
void move_current_to_front(History& history, int current_db_index);

}  // namespace tobrin
