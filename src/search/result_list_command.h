#pragma once
// 一覧表示 without its window: the result list of the displayed set, asked about first when
// it is long. The window puts the text on the clipboard and shows it in the Editor.
#include <QString>
#include <cstdint>
#include <memory>

namespace tobrin {

class Progress;
class Prompts;
class Recordset;
struct OptionRec;

// Records above which the user is asked before the list is built.
constexpr int64_t result_list_question_limit = 100;

// "検索結果が N あります。表示しますか。"
QString result_list_question(int64_t count);

// Requeries log_rs and opens the set to list afresh from it (its filter and sort). Nothing,
// and no message, when the set is empty or the user answers No to the question above 100
// records.
std::unique_ptr<Recordset> open_result_set(Recordset& log_rs, Prompts& prompts);

// The list of the set, built with the progress panel open (its total the set's size) and
// STOP ending it early; the panel is closed afterwards.
QString build_result_list(Recordset& shown, const OptionRec& options, Progress& progress);

}  // namespace tobrin
