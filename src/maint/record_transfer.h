#pragma once
// The data sheet's 移動 and コピー: selected messages moved into another log database with
// their formats, or copied as new messages of the open one.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "maint/maint_context.h"
#include "platform/storage/recordset.h"

namespace tobrin {

// The texts of the move.
QString cannot_open_target_message();
QString not_tobrin_data_message();
QString already_stored_message();
QString add_format_question();

// transfer_format: the ID the target's formats hold for the source format whose ID is bbs;
// a format the target lacks is added when the user says Yes. −1 when the source has no such
// format or the user said No. The target's format is the one with the same name and
// nameFRM; a source format with neither is matched by one with neither (each empty or
// Null).
int64_t transfer_format(Recordset& source_formats, int64_t bbs, Recordset& target_formats,
                        Prompts& prompts);

struct MoveOutcome {
    bool ran = false;  // the target was opened and the messages examined
    int64_t moved = 0;
    int64_t duplicates = 0;
    int64_t errors = 0;
    // log_rs.open_recordset() after the move (current_sort back in log_rs); null when the
    // move did not run.
    std::unique_ptr<Recordset> displayed;
};

// "登録 : n　重複 : n　エラー : n".
QString move_summary(const MoveOutcome& outcome);

// Moves the records of the bookmarks (in their order) from the displayed set into the log
// database at target_path. Each message is tested against the target for duplicates (a
// message without a board against the target's messages without one) and stored with the
// target's ID of its format; the target's rows are committed before the moved messages are
// deleted from the open database in one transaction, so a failure or a kill in between
// leaves a message in both databases, never in neither. Duplicates are told one message box
// each; a target that cannot be opened as a log database is told and nothing moves.
MoveOutcome move_records(MaintContext& context, Recordset& format_rs, Recordset& displayed,
                         const std::vector<Bookmark>& bookmarks, const QString& target_path,
                         const QString& current_sort);

// Adds a copy of each record of the bookmarks (every field but ID) to the displayed set, in
// their order, in one transaction. Returns the number copied.
int64_t copy_records(MaintContext& context, Recordset& displayed,
                     const std::vector<Bookmark>& bookmarks);

}  // namespace tobrin
