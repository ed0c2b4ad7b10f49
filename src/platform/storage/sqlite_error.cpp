/*
 * Maps SQLite result codes to the engine's numbered errors. The primary code picks the error
 * class, and constraint failures are split further by their extended code. Where a message carries
 * detail, it comes from the connection's last error, or from the code's generic text when no
 * connection exists. check passes OK, ROW and DONE and throws for everything else.
 */
#include "platform/storage/sqlite_error.h"

#include <sqlite3.h>

namespace tobrin::storage {

EngineError sqlite_error(sqlite3* db, int result_code) {
    namespace e = error_number;
    const QString detail =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(result_code));
    // The primary result code is the low byte of an extended code, so SQLITE_IOERR_READ lands on
    // SQLITE_IOERR.
    switch (result_code & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return EngineError(e::locked);
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return EngineError(e::not_a_database);
        case SQLITE_CONSTRAINT:
            // The full code is compared here, so a plain SQLITE_CONSTRAINT with no extended part
            // reaches the general constraint error.
            switch (result_code) {
                case SQLITE_CONSTRAINT_UNIQUE:
                case SQLITE_CONSTRAINT_PRIMARYKEY:
                case SQLITE_CONSTRAINT_ROWID:
                    return EngineError(e::duplicate_key);
                case SQLITE_CONSTRAINT_NOTNULL:
                    return EngineError(
                        e::value_required,
                        QStringLiteral("フィールドに値を入力してください。(%1)").arg(detail));
                default:
                    return EngineError(
                        e::generic,
                        QStringLiteral("データの制約に違反しています。(%1)").arg(detail));
            }
        case SQLITE_FULL:
            return EngineError(e::disk_full);
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return EngineError(
                e::cannot_open,
                QStringLiteral("ファイルを開けないか、書き込みが許可されていません。"));
        case SQLITE_IOERR:
            return EngineError(
                e::disk_error,
                QStringLiteral("ディスクの読み書きでエラーが発生しました。(%1)").arg(detail));
        default:
            return EngineError(
                e::generic, QStringLiteral("データベース エンジンのエラーです。(%1)").arg(detail));
    }
}

void check(sqlite3* db, int result_code) {
    if (result_code != SQLITE_OK && result_code != SQLITE_ROW && result_code != SQLITE_DONE)
        throw sqlite_error(db, result_code);
}

}  // namespace tobrin::storage
