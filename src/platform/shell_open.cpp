/*
 * Turns a shell outcome code into its shown name and message. It opens a stored address only after
 * the address parses strictly as an http or https URL with a host.
 */
#include "platform/shell_open.h"

#include <QUrl>

#include "platform/prompts.h"

namespace tobrin {

QString shell_error_name(int code) {
    switch (code) {
        case shell_code::file_not_found:
            return QStringLiteral("ERROR_FILE_NOT_FOUND");
        case shell_code::path_not_found:
            return QStringLiteral("ERROR_PATH_NOT_FOUND");
        case shell_code::out_of_memory:
            return QStringLiteral("SE_ERR_OOM");
        case shell_code::bad_format:
            return QStringLiteral("ERROR_BAD_FORMAT");
        case shell_code::no_association:
            return QStringLiteral("SE_ERR_NOASSOC");
        default:
            return QStringLiteral("error");
    }
}

QString shell_failure_message(int code) {
    // CR marks the line breaks that message_box honours; code 31 ends with "error no : 31" and
    // then "SE_ERR_NOASSOC".
    return QStringLiteral("ブラウザを起動できません。\r\rerror no : ") + QString::number(code) +
           QLatin1Char('\r') + shell_error_name(code);
}

bool is_web_address(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

int shell_open_web(ShellOpener& opener, Prompts& prompts, const QString& address) {
    const int code =
        is_web_address(address) ? opener.open(address.trimmed()) : shell_code::no_association;
    if (code != 0) prompts.message_box(shell_failure_message(code));
    return code;
}

}  // namespace tobrin
