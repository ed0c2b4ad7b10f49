#pragma once
// キーダブルチェック: marks the messages of the displayed set stored twice, those whose
// posting date, subject and poster equal the message before them in date order, and shows
// only the marked ones.
#include <QString>
#include <cstdint>
#include <memory>

#include "maint/maint_context.h"

namespace tobrin {

struct DuplicateCheckOutcome {
    bool ran = false;  // false: the displayed set is empty, nothing was done
    int64_t examined = 0;
    int64_t marked = 0;
    bool stopped = false;  // STOP ended the walk; what it wrote is kept
    QString filter;        // the Filter log_rs received
    // log_rs.open_recordset() after the check: the marked messages (of the board, when given).
    std::unique_ptr<Recordset> displayed;
};

// Sets log_rs's Sort to date order (it stays so; the caller's current_sort does not change),
// walks the displayed set in that order in one transaction and sets Flg to whether each
// message repeats the key of the one before (compared under text comparison, a Null field
// never equal); a subject or poster with trailing spaces is stored without them. STOP
// (stop_flag, cleared here) ends the walk after the message in hand. Then log_rs's Filter
// becomes "[Flg] = true", with " AND [BBS] = id" when `board` names a format of format_rs.
DuplicateCheckOutcome duplicate_key_check(MaintContext& context, Recordset& format_rs,
                                          const QString& board);

}  // namespace tobrin
