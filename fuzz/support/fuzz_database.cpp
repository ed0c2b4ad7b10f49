/*
 * Keeps one log database per process, copied from the template into a temporary folder and opened
 * at the first call to fuzz_database; exec_sql and query_number run SQL on its handle and abort
 * the run when a statement fails.
 */
#include "support/fuzz_database.h"

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace tobrin::fuzz {

namespace {

[[noreturn]] void stop(const char* what, const char* detail) {
    std::fprintf(stderr, "fuzz database: %s: %s\n", what, detail);
    std::abort();
}

}  // namespace

Database& fuzz_database() {
    // Declared before db, so at exit the database is destroyed before the folder and its file are
    // removed.
    static QTemporaryDir folder;
    static const std::unique_ptr<Database> db = [] {
        const QString path = folder.filePath(QStringLiteral("fuzz.mdb"));
        if (!folder.isValid() || !QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path))
            stop("cannot copy the template", TOBRIN_TEMPLATE_PATH);
        // The copy may keep a read-only template's permissions; owner write lets the database take
        // the inputs' writes.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        std::unique_ptr<Database> opened = Database::open(path);
        exec_sql(*opened, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY;");
        return opened;
    }();
    return *db;
}

void exec_sql(Database& db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db.handle(), sql, nullptr, nullptr, &message) != SQLITE_OK)
        stop(sql, message ? message : "");
}

qint64 query_number(Database& db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.handle(), sql, -1, &statement, nullptr) != SQLITE_OK)
        stop(sql, sqlite3_errmsg(db.handle()));
    // A query with no row gives -1, while a NULL value such as max(ID) of an empty table reads as
    // 0.
    const qint64 value =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return value;
}

}  // namespace tobrin::fuzz
