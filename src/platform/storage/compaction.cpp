// CompactDatabase: a fresh copy without free pages, written by SQLite's VACUUM INTO and
// checked before anyone relies on it.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/database_file.h"

namespace tobrin {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// VACUUM INTO leaves its copy in the system's cache. The copy is on the disk before it
// replaces the original, and a write the disk refused shows here; reading the copy back
// could not show it, as it would be read from that same cache.
void sync_to_disk(const QString& copy) {
    QFile file(copy);
    if (file.open(QIODevice::ReadOnly) && ::fsync(file.handle()) == 0) return;
    throw EngineError(error_number::disk_error,
                      QStringLiteral("圧縮したファイル '%1' をディスクに書き込めませんでした。")
                          .arg(native(copy)));
}

// The copy opens as a database and holds every page it counts: a copy cut short shows
// here, not when it has already replaced the original.
void check_copy(const QString& copy) {
    sync_to_disk(copy);
    storage::Connection db(storage::open_database_file(copy), copy);
    const auto pragma = [&db](const char* sql) {
        storage::Statement statement(db, sql);
        return statement.step() ? statement.column_int64(0) : int64_t(-1);
    };
    if (pragma("PRAGMA page_count") * pragma("PRAGMA page_size") == QFileInfo(copy).size()) return;
    throw EngineError(error_number::not_a_database,
                      QStringLiteral("圧縮したファイル '%1' を確かめたところ、壊れていました。")
                          .arg(native(copy)));
}

}  // namespace

void compact_database(const QString& source, const QString& destination) {
    storage::check_database_file(source);
    if (QFileInfo::exists(destination))
        throw EngineError(error_number::database_exists,
                          QStringLiteral("ファイル '%1' は既にあります。").arg(destination));
    storage::Connection db(storage::open_database_file(source), source);
    try {
        {
            storage::Statement vacuum(db, "VACUUM INTO ?1");
            vacuum.bind(1, storage::sqlite_file_name(destination).toStdString());
            vacuum.step();
        }
        check_copy(destination);
    } catch (const EngineError&) {
        // No half-written copy is left behind to be mistaken for a database.
        QFile::remove(destination);
        throw;
    }
}

}  // namespace tobrin
