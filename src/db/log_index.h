#pragma once
// The full-text index of a log database: the fields the search dialog looks for words in
// (フロム is searched by no one), and Flg, which the marking clears where it was set.
#include <functional>

#include "platform/storage/fulltext_index.h"

namespace tobrin {

class Database;

FulltextLayout log_index_layout();

// Rows indexed or caught up per transaction: a second or so of work, so that a stop, or
// another program waiting for the file, waits no longer.
inline constexpr int64_t index_rows_per_step = 20'000;

// Makes the log index whole: created when absent, made afresh when broken or when `rebuild`
// is set, then built and caught up a step at a time. `step` (when given) is told the
// progress after each step and ends the work early by returning false; what was done is
// kept. True when the index is ready.
bool complete_log_index(Database& db, bool rebuild,
                        const std::function<bool(const IndexProgress&)>& step = {});

struct IndexUpkeep {
    bool more = false;          // more steps are due
    int building_percent = -1;  // how far the build has come; -1 when no build is going on
};

// One step of the upkeep of the open archive's index, of at most `rows` rows: removes the
// index when it is not `wanted`; otherwise creates it when absent (afresh when broken),
// then builds or catches up one step.
IndexUpkeep keep_log_index(Database& db, bool wanted, int64_t rows);

}  // namespace tobrin
