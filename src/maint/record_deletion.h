#pragma once
// 削除(&D), 全削除 and the data sheet's 削除: messages removed from the displayed set after
// the user's confirmation.
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "maint/maint_context.h"
#include "platform/storage/recordset.h"

namespace tobrin {

// The questions and the message of these commands.
QString delete_current_question();
QString delete_displayed_question(int64_t count);
QString clear_search_question();
QString delete_selected_question();

// 削除(&D) on the displayed set: requeried first when its current record is the first;
// with records, asks (Yes as default) and deletes the current record, leaving the next
// one current, or the new last one when it was the last. True when a record was deleted.
bool delete_current_record(Recordset& displayed, Prompts& prompts);

struct DeleteAllOutcome {
    int64_t deleted = 0;
    // The displayed set opened afresh after the deletion (empty unless another program
    // added messages); null when nothing was deleted. The caller shows it, then asks
    // clear_search_question() and on Yes resets the search.
    std::unique_ptr<Recordset> displayed;
};

// 全削除: the displayed set as log_rs's filter and sort give it now; with records, asks with
// No as default and deletes every one of them in one transaction, the panel counting.
DeleteAllOutcome delete_all_displayed(MaintContext& context);

// The data sheet's 削除: asks (Yes as default) and deletes the records of the bookmarks from
// the displayed set in one transaction; then log_rs takes current_sort back when it is not
// empty and is requeried. Returns log_rs.open_recordset() for the caller to show; null when
// the answer was No.
std::unique_ptr<Recordset> delete_selected_records(MaintContext& context, Recordset& displayed,
                                                   const std::vector<Bookmark>& bookmarks,
                                                   const QString& current_sort);

// 新規データ(N): an empty record added to the displayed set (only its ID is set) and made
// its current record.
void add_empty_record(Recordset& displayed);

}  // namespace tobrin
