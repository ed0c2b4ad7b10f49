/*
 * Builds browse menu captions from the board list and format_rs, and maps a clicked caption back
 * to an address; each lookup moves format_rs to the format it finds.
 */
#include "logwin/browse_menu.h"

#include "platform/criteria.h"
#include "platform/storage/recordset.h"
#include "platform/text_compare.h"
#include "platform/value_text.h"

namespace tobrin {

namespace {

// Moves format_rs to the first format of this name, quoted for the criteria's single quotes.
bool find_format(Recordset& format_rs, const QString& name) {
    return format_rs.find_first(QStringLiteral("name = '") + quote_criteria(name) +
                                QLatin1Char('\''));
}

}  // namespace

QStringList browse_menu_captions(const QStringList& board_list, Recordset& format_rs) {
    QStringList captions;
    for (const QString& entry : board_list) {
        // Skips entries whose quoted form is empty, such as the list's empty first entry.
        if (quote_criteria(entry).isEmpty()) continue;
        if (!find_format(format_rs, entry)) continue;
        const QString address = value_text(format_rs.value(QStringLiteral("adress")));
        if (text_compare(address, QStringLiteral(" ")) <= 0) continue;
        // The digit counts captions already made, not list entries: the fourth caption (i 3) gets
        // '4', and the tenth and later get '0'.
        const int i = static_cast<int>(captions.size());
        const QChar digit = i < 9 ? QChar(u'1' + i) : QChar(u'0');
        const Value name = format_rs.value(QStringLiteral("name"));
        captions.append(QStringLiteral("&") + digit + QStringLiteral(". ") +
                        (name.isNull() ? QStringLiteral(" ") : name.toString()));
    }
    return captions;
}

QString browse_caption_name(const QString& caption) {
    // Only the first space counts, so "&3. Two words" gives "Two words".
    const qsizetype space = caption.indexOf(QLatin1Char(' '));
    return space < 0 ? QString() : caption.mid(space + 1);
}

std::optional<QString> browse_address(Recordset& format_rs, const QString& caption) {
    if (!find_format(format_rs, browse_caption_name(caption))) return std::nullopt;
    const QString address = value_text(format_rs.value(QStringLiteral("adress")));
    if (address.isEmpty()) return std::nullopt;
    return address;
}

}  // namespace tobrin
