// CompactDatabase: a fresh copy without free pages, written by SQLite's VACUUM INTO.
#include <QFile>
#include <QFileInfo>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/database_file.h"

namespace tobrin {

void compact_database(const QString& source, const QString& destination) {
    storage::check_database_file(source);
    if (QFileInfo::exists(destination))
        throw EngineError(error_number::database_exists,
                          QStringLiteral("ファイル '%1' は既にあります。").arg(destination));
    storage::Connection db(storage::open_database_file(source), source);
    try {
        storage::Statement vacuum(db, "VACUUM INTO ?1");
        vacuum.bind(1, storage::sqlite_file_name(destination).toStdString());
        vacuum.step();
    } catch (const EngineError&) {
        // No half-written copy is left behind to be mistaken for a database.
        QFile::remove(destination);
        throw;
    }
}

}  // namespace tobrin
