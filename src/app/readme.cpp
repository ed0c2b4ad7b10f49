/*
 * Reads the ReadMe through read_text_file with CR LF line ends and adds a final CR LF when the
 * text lacks one; an empty file stays empty.
 */
#include "app/readme.h"

#include "platform/text_file.h"

namespace tobrin {

std::optional<QString> readme_text(const QString& path, QString* reason) {
    QString text;
    if (!read_text_file(path, &text, LineEnds::CrLf, reason)) return std::nullopt;
    if (!text.isEmpty() && !text.endsWith(QLatin1String("\r\n"))) text += QLatin1String("\r\n");
    return text;
}

}  // namespace tobrin
