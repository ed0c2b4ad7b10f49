#pragma once
// The duplicate test and the writing of one message into table ログ.
#include <cstdint>
#include <optional>

#include "logmake/piece_processing.h"
#include "platform/storage/key_lookup.h"

namespace tobrin {

class Database;
class Progress;
class Recordset;

// The duplicate test over table ログ of a database, for a run of many messages: one lookup
// prepared once reads only the board, subject and poster of the rows of a message's date.
class DuplicateTest {
  public:
    explicit DuplicateTest(Database& log_db);

    // 1 when no stored row of board fid (of no board: BBS Null, when fid is empty) has the date
    // of keys.date and, for each of keys.subject and keys.poster that is not empty, the same
    // subject and poster (stored values compared with blanks trimmed); 0 otherwise.
    // EngineError 3077 when the date key cannot be evaluated, other engine failures as they
    // come.
    int is_new_record(const DupKeys& keys, std::optional<int64_t> fid);

    // A message with these keys was just stored: later tests need not read the table to know
    // that its date is stored.
    void stored(const DupKeys& keys);

  private:
    KeyLookup m_rows;
};

// Adds a row holding the pieces of the table (pieces routed to the same field joined in
// slot order; text fields cut to their size in code page 932 bytes, never in the middle of
// a character) and BBS = fid. Returns 1 when written, 0 when stop_flag was set (nothing is
// written). Engine failures propagate, with the pending row cancelled and *failed_slot set
// to the slot being written (-1 for BBS or the update itself).
int store_record(Recordset& log_table, const PieceTable& table, int fid, const Progress& progress,
                 int* failed_slot = nullptr);

}  // namespace tobrin
