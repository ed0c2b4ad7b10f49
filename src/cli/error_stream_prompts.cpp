/*
 * Stands in for dialogs on a terminal. Message text goes to standard error, yes/no boxes take
 * their default answer, and input boxes give an empty string.
 */
#include "cli/error_stream_prompts.h"

#include "cli/cli_command.h"

namespace tobrin::cli {

int ErrorStreamPrompts::message_box(const QString& text, int style, const QString&) {
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (lines.endsWith(QLatin1Char('\n'))) lines.chop(1);
    print_error(lines);
    // Any box other than yes/no answers ok.
    if ((style & 0xF) != box_style::yes_no) return box_answer::ok;
    return (style & box_style::default_second) ? box_answer::no : box_answer::yes;
}

QString ErrorStreamPrompts::input_box(const QString&, const QString&, const QString&) {
    return QString();
}

}  // namespace tobrin::cli
