#pragma once
// The floor SQLite sets for storing messages, which the benchmarks of work that stores them
// are measured against: the rows inserted into ログ with one prepared statement in one
// transaction, straight through SQLite's C interface.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/capture_generator.h"

struct sqlite3;

namespace tobrin::bench {

class ReferenceInsert {
  public:
    // Opens the log database at path on the rollback journal, as the program keeps it.
    explicit ReferenceInsert(const QString& path);
    ~ReferenceInsert();
    ReferenceInsert(const ReferenceInsert&) = delete;
    ReferenceInsert& operator=(const ReferenceInsert&) = delete;

    // BEGIN, the rows of board `board` (the ID numbered by SQLite), COMMIT. Throws on failure.
    void insert(const std::vector<CaptureRow>& rows, int64_t board);

  private:
    sqlite3* m_db = nullptr;
};

// Whether table ログ of the database at path holds exactly the rows, in ID order, field by
// field (and each of board `board`, when given), read straight through SQLite.
bool stored_rows_match(const QString& path, const std::vector<CaptureRow>& rows,
                       std::optional<int64_t> board = std::nullopt);

}  // namespace tobrin::bench
