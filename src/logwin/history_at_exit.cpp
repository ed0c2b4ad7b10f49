/*
 * Moves the open database's history entry to the front.
 */
#include "logwin/history_at_exit.h"

#include <algorithm>

namespace tobrin {

void move_current_to_front(History& history, int current_db_index) {
    if (current_db_index <= 0 || current_db_index >= history_size) return;
    // Index 2 turns a,b,c,d into c,a,b,d.
    std::rotate(history.begin(), history.begin() + current_db_index,
                history.begin() + current_db_index + 1);
}

}  // namespace tobrin
