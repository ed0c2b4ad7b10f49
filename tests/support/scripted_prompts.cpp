/*
 * Records each prompt in order and answers from the test's queues, falling back to each box's
 * default answer once a queue runs dry.
 */
#include "support/scripted_prompts.h"

namespace tobrin::test {

int ScriptedPrompts::message_box(const QString& text, int style, const QString& title) {
    prompts.append({text, style, title, false});
    if (!box_answers.isEmpty()) return box_answers.dequeue();
    // Only the low four bits of the style choose the buttons, and any set other than Yes/No
    // answers OK. Yes/No answers No when default_second is set, else Yes.
    const bool yes_no = (style & 0xF) == box_style::yes_no;
    if (!yes_no) return box_answer::ok;
    return (style & box_style::default_second) ? box_answer::no : box_answer::yes;
}

QString ScriptedPrompts::input_box(const QString& prompt, const QString& title,
                                   const QString& default_text) {
    prompts.append({prompt, 0, title, true, default_text});
    return input_answers.isEmpty() ? QString() : input_answers.dequeue();
}

QStringList ScriptedPrompts::texts() const {
    QStringList result;
    for (const RecordedPrompt& p : prompts) result.append(p.text);
    return result;
}

}  // namespace tobrin::test
