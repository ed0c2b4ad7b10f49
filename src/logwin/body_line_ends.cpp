/*
 * Maps message body line ends between stored CR LF and edit-box LF.
 */
#include "logwin/body_line_ends.h"

#include "platform/text_file.h"

namespace tobrin {

QString shown_body(const QString& stored) {
    QString text = stored;
    // CR LF goes first, or each one would become two LFs.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

QString stored_body(const QString& edited) { return normalise_line_ends(edited); }

}  // namespace tobrin
