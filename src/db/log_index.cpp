/*
 * Drives the full-text index over subject, poster and body through its states: absent, broken,
 * building and ready. complete_log_index steps it to the end, while keep_log_index does one step
 * per call.
 */
#include "db/log_index.h"

#include "db/log_schema.h"

namespace tobrin {

FulltextLayout log_index_layout() {
    using namespace log_schema;
    return {log_table(), {field_subject(), field_poster(), field_body()}, field_flag()};
}

bool complete_log_index(Database& db, bool rebuild,
                        const std::function<bool(const IndexProgress&)>& step) {
    FulltextIndex index(db, log_index_layout());
    const IndexState state = index.state();
    if (rebuild || state == IndexState::Broken) index.remove();
    if (rebuild || state != IndexState::Ready) {
        // A Building index resumes where it stopped unless rebuild is set. Only an absent, broken
        // or rebuilt index is created anew.
        if (rebuild || state != IndexState::Building) index.create();
        while (index.build_step(index_rows_per_step))
            if (step && !step(index.progress())) return false;
    }
    // Catch-up also runs for an index that was already Ready.
    while (index.catch_up_step(index_rows_per_step))
        if (step && !step(index.progress())) return false;
    return true;
}

IndexUpkeep keep_log_index(Database& db, bool wanted, int64_t rows) {
    FulltextIndex index(db, log_index_layout());
    IndexState state = index.state();
    if (!wanted) {
        if (state != IndexState::Absent) index.remove();
        return {};
    }
    if (state == IndexState::Broken) index.remove();
    if (state == IndexState::Broken || state == IndexState::Absent) {
        index.create();
        state = IndexState::Building;
    }
    IndexUpkeep upkeep;
    if (state == IndexState::Building) {
        // Because of short-circuiting, a build step that still has work skips catch-up on this
        // call. Catch-up only starts once building is done.
        upkeep.more = index.build_step(rows) || index.catch_up_step(rows);
        const IndexProgress progress = index.progress();
        // The state is read again because the step may have finished the build, which leaves
        // building_percent at -1. For example, 5,000 of 20,000 rows gives 25.
        if (index.state() == IndexState::Building)
            upkeep.building_percent =
                progress.last_row > 0 ? int(100 * progress.indexed_up_to / progress.last_row) : 0;
        return upkeep;
    }
    upkeep.more = index.catch_up_step(rows);
    return upkeep;
}

}  // namespace tobrin
