#pragma once
// Asking for a line width and rewrapping a window's text with it.
#include <QString>
#include <cstdint>

#include "platform/prompts.h"

namespace tobrin {

// The width last entered in reflow_prompt, kept for the run of the program; 0 at start and
// after an answer of 0, so that the next question offers the default width again.
extern int16_t prompt_width;

// The question of every line-width command.
inline QString line_width_prompt() { return QStringLiteral("一行の文字数を変更します。"); }

// A line width as an answer gives it: the number at its start, rounded with halves to even;
// 0 when there is none or when it lies outside −32768…32767.
int16_t line_width_from_answer(const QString& answer);

// Asks for the width ("一行の文字数を変更します。", offering prompt_width, or default_width
// when it is 0 or less), and for a width of 2 or more asks to confirm; on Yes rewraps
// text in place with reflow_text and cut_flags. Returns true when the text was replaced.
// An answer that is not a number, or lies outside −32768…32767, counts as 0.
bool reflow_prompt(Prompts& prompts, QString& text, int16_t default_width, int cut_flags);

}  // namespace tobrin
