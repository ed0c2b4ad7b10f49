// CompactDatabase: a fresh copy without free pages, written by SQLite's VACUUM INTO and
// checked before anyone relies on it.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/database_file.h"

namespace tobrin {

namespace {

// The copy is read back whole: a write the file system lost shows here, not when the copy
// has already replaced the original.
void check_copy(const QString& copy) {
    storage::Connection db(storage::open_database_file(copy), copy);
    storage::Statement check(db, "PRAGMA quick_check(1)");
    if (check.step() &&
        qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check.handle(), 0)), "ok") == 0)
        return;
    throw EngineError(error_number::not_a_database,
                      QStringLiteral("圧縮したファイル '%1' を確かめたところ、壊れていました。")
                          .arg(QDir::toNativeSeparators(copy)));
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
