/*
 * Prepares the result list in two steps. open_result_set requeries the base set and opens the set
 * to list, asking first when it is long. build_result_list then writes the text while the progress
 * panel is open.
 */
#include "search/result_list_command.h"

#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/storage/recordset.h"
#include "search/result_list.h"

namespace tobrin {

QString result_list_question(int64_t count) {
    return QStringLiteral("検索結果が ") + QString::number(count) +
           QStringLiteral(" あります。表示しますか。");
}

std::unique_ptr<Recordset> open_result_set(Recordset& log_rs, Prompts& prompts) {
    log_rs.requery();
    std::unique_ptr<Recordset> shown = log_rs.open_recordset();
    const int64_t count = shown->record_count();
    // An empty set gives null without asking.
    if (count == 0) return nullptr;
    // Only counts above the limit ask: 100 records open silently and 101 ask; any answer but Yes
    // gives null.
    if (count > result_list_question_limit &&
        prompts.message_box(result_list_question(count), box_style::yes_no) != box_answer::yes)
        return nullptr;
    return shown;
}

QString build_result_list(Recordset& shown, const OptionRec& options, Progress& progress) {
    // The panel's total is the set's size, which the 1-based positions of result_list_text reach
    // at the last record.
    progress.dsp_ProgressBar(progress_code::open, shown.record_count());
    QString text = result_list_text(shown, options, &progress);
    progress.dsp_ProgressBar(progress_code::close, 0);
    return text;
}

}  // namespace tobrin
