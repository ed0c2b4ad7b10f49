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
        if (rebuild || state != IndexState::Building) index.create();
        while (index.build_step(index_rows_per_step))
            if (step && !step(index.progress())) return false;
    }
    while (index.catch_up_step(index_rows_per_step))
        if (step && !step(index.progress())) return false;
    return true;
}

}  // namespace tobrin
