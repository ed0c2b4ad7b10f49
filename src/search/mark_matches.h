#pragma once
// The marking of the "AND" and "OR" searches: every message of ログ gets the verdict of its
// words in its Flg field.
#include <cstdint>
#include <memory>
#include <vector>

#include "search/search_conditions.h"

namespace tobrin {

class Database;
class Progress;

struct MarkResult {
    int64_t examined = 0;  // messages read for their verdict (the index's candidates only)
    int64_t written = 0;   // of those, the ones whose Flg changed
    bool stopped = false;  // STOP ended the marking early
    // After a whole pass: the IDs whose Flg is now true, ascending (what "[Flg] = true"
    // selects); null when the pass was stopped.
    std::shared_ptr<std::vector<int64_t>> marked_ids;
};

// Takes each message's verdict (TermMatcher) in ID order, reading only the candidates of the
// full-text index when it can tell them (the others' verdict is false), and writes Flg only where
// it differs, all in one transaction that keeps what was written when STOP or a failure ends the
// run. progress gets the position of the next message after each one (-1 after the last); STOP
// (stop_flag, cleared here) ends the marking after the message in hand, the messages not yet
// examined keeping their Flg. The caller opens and closes the panel.
MarkResult mark_matches(Database& db, Progress& progress, const std::vector<SearchTerm>& terms,
                        bool and_mode, bool or_mode, bool case_sensitive);

}  // namespace tobrin
