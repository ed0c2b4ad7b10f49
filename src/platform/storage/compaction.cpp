// CompactDatabase: a fresh copy without free pages, written by SQLite's VACUUM INTO.
#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/storage/database_file.h"
#include "platform/storage/sqlite_error.h"

namespace tobrin {

void compact_database(const QString& source, const QString& destination) {
    storage::check_database_file(source);
    if (QFileInfo::exists(destination))
        throw EngineError(error_number::database_exists,
                          QStringLiteral("ファイル '%1' は既にあります。").arg(destination));
    sqlite3* db = storage::open_database_file(source);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray target = storage::sqlite_file_name(destination);
        sqlite3_bind_text(statement, 1, target.constData(), static_cast<int>(target.size()),
                          SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        EngineError error = storage::sqlite_error(db, rc);
        sqlite3_finalize(statement);
        sqlite3_close_v2(db);
        // No half-written copy is left behind to be mistaken for a database.
        QFile::remove(destination);
        throw error;
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
}

}  // namespace tobrin
