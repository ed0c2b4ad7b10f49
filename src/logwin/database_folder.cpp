/*
 * Lists a folder's .mdb files and turns a typed answer into a bare database name.
 */
#include "logwin/database_folder.h"

#include <QDir>
#include <algorithm>

#include "db/database_caption.h"
#include "platform/text_compare.h"

namespace tobrin {

std::vector<DatabaseFile> list_databases(const QString& folder) {
    std::vector<DatabaseFile> files;
    // An empty path would make QDir read the current directory.
    if (folder.isEmpty()) return files;
    // Hidden and system files are not "normal" files; nor are folders named x.mdb.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::NoSort);
    for (const QString& file_name : names) {
        // Names of four characters or fewer are skipped, so a bare ".mdb" gives no empty name;
        // "Log.MDB" gives "Log".
        if (file_name.size() <= 4 || !has_database_extension(file_name)) continue;
        files.push_back({file_name.left(file_name.size() - 4), file_name});
    }
    std::sort(files.begin(), files.end(), [](const DatabaseFile& a, const DatabaseFile& b) {
        const int order = text_compare(a.name, b.name);
        // Names that are equal as text fall back to plain file-name order, which keeps the order
        // fixed.
        return order != 0 ? order < 0 : a.file_name < b.file_name;
    });
    return files;
}

QString new_database_name(const QString& answer) {
    QString name = answer;
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    // Both separators: a name typed on either system must not leave the data folder.
    for (;;) {
        // The later of the two first separators is cut first: "x\y/z\w" loses "x\y/" and then
        // "z\", leaving "w".
        const qsizetype cut =
            std::max(name.indexOf(QLatin1Char('\\')), name.indexOf(QLatin1Char('/')));
        if (cut < 0) break;
        name.remove(0, cut + 1);
    }
    return name;
}

QString existing_database_file(const QString& folder, const QString& name) {
    const QString wanted = name + QStringLiteral(".mdb");
    for (const DatabaseFile& file : list_databases(folder))
        if (text_equal(file.file_name, wanted)) return file.file_name;
    return QString();
}

}  // namespace tobrin
