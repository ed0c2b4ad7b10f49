#pragma once
// 文字数変更(全ﾃﾞｰﾀ) and 文字数変更(全ﾃﾞｰﾀ 空白ｶｯﾄ): the body of every message of the displayed
// set rewrapped to a number of characters per line.
#include <QString>
#include <cstdint>
#include <memory>

#include "maint/maint_context.h"

namespace tobrin {

// The question before the bodies are rewrapped.
QString reflow_records_question(int64_t count, int width);

struct ReflowRecordsOutcome {
    int64_t rewrapped = 0;  // bodies written (a body the width leaves as it was is not)
    // The displayed set opened afresh after the run (the caller recounts it); null when the
    // command stopped before.
    std::unique_ptr<Recordset> displayed;
};

// Offers line_width (default_width when it is 0 or less) for the width and keeps the answer
// in line_width (0 for an answer that is not a number or lies beyond −32768…32767). With a
// width of 2 or more, a database holding messages and a Yes to the question, rewraps every
// body of the displayed set with reflow_text and cut_flags in one transaction; a Null body
// is an empty text and stays Null.
ReflowRecordsOutcome reflow_all_records(MaintContext& context, int16_t& line_width,
                                        int16_t default_width, int cut_flags);

}  // namespace tobrin
