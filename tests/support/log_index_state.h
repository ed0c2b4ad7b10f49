#pragma once
// The state of a log database's full-text index, read through a connection of its own.
#include <QString>

#include "db/log_index.h"
#include "platform/storage/database.h"

namespace tobrin::test {

inline IndexState log_index_state(const QString& path) {
    const auto db = Database::open(path);
    return FulltextIndex(*db, log_index_layout()).state();
}

}  // namespace tobrin::test
