#include "maint/database_deletion.h"

#include <QFile>
#include <QFileInfo>

namespace tobrin {

namespace {

// The same file, through links and relative parts; letter case counts where the file
// system lets it.
bool same_file(const QString& a, const QString& b) {
    const QString canonical_a = QFileInfo(a).canonicalFilePath();
    return !canonical_a.isEmpty() && canonical_a == QFileInfo(b).canonicalFilePath();
}

}  // namespace

QString cannot_delete_database_message(const QString& node_text) {
    const QString crlf = QStringLiteral("\r\n");
    return node_text + QStringLiteral("　を削除することができません。") + crlf + crlf +
           QStringLiteral("使用中のデータは削除することはできません。");
}

bool delete_database_file(const QString& path, const QString& open_path) {
    // The open database would be unlinked from under its connection, which keeps writing
    // to a file nobody can open again.
    if (!open_path.isEmpty() && same_file(path, open_path)) return false;
    if (!QFile::remove(path)) return false;
    const QString journal = path + QStringLiteral("-journal");
    if (QFile::exists(journal)) QFile::remove(journal);
    return true;
}

}  // namespace tobrin
