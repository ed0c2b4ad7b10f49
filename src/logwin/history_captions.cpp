/*
 * Builds the history menu's entry captions and decides which history slots the menu shows.
 */
#include "logwin/history_captions.h"

#include "db/database_caption.h"

namespace tobrin {

QString history_caption(int k, const QString& path, const QString& data_folder) {
    // Entries from 10 on, and any k below 1, all get access digit 0.
    const QChar digit = k >= 1 && k <= 9 ? QChar(u'0' + k) : QChar(u'0');
    return QStringLiteral("&") + digit + QLatin1Char(' ') + database_name(path, data_folder);
}

bool history_entry_shown(int slot, const QString& path, int shown_count) {
    return slot < shown_count && !path.isEmpty();
}

}  // namespace tobrin
