/*
 * Reads a line width from an input-box answer and runs the ask, confirm, rewrap sequence. The
 * width is remembered between calls in prompt_width.
 */
#include "editor/reflow_prompt.h"

#include <limits>

#include "editor/reflow.h"
#include "platform/vb_numbers.h"

namespace tobrin {

int16_t prompt_width = 0;

int16_t line_width_from_answer(const QString& answer) {
    // The test is negated so that a NaN from val also gives 0. An answer of 32767.5 rounds to the
    // even 32768, which lies out of range and so gives 0.
    const double rounded = round_half_even(val(answer));
    if (!(rounded >= std::numeric_limits<int16_t>::min() &&
          rounded <= std::numeric_limits<int16_t>::max()))
        return 0;
    return static_cast<int16_t>(rounded);
}

bool reflow_prompt(Prompts& prompts, QString& text, int16_t default_width, int cut_flags) {
    if (prompt_width <= 0) prompt_width = default_width;
    const QString answer =
        prompts.input_box(line_width_prompt(), default_title, QString::number(prompt_width));
    // The width is stored before it is checked. An answer of 0 or below makes the next call offer
    // default_width; an answer of 1 is offered again as it is.
    prompt_width = line_width_from_answer(answer);
    if (prompt_width <= 1) return false;

    const QString question =
        QString::number(prompt_width) + QStringLiteral("　で改行します。よろしいですか？");
    if (prompts.message_box(question, box_style::yes_no) != box_answer::yes) return false;
    // Only a width of 2 or more reaches here.
    text = reflow_text(text, prompt_width, cut_flags);
    return true;
}

}  // namespace tobrin
