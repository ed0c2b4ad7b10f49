#include "platform/storage/database_file.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/engine_error.h"
#include "platform/storage/bigram_tokenizer.h"
#include "platform/storage/sqlite_error.h"
#include "platform/storage/text_collation.h"

namespace tobrin::storage {

namespace {

constexpr char sqlite_magic[] = "SQLite format 3";  // followed by a zero byte
constexpr char old_format_magic[] = "Standard Jet DB";

EngineError not_a_database(const QString& path, const QString& why) {
    return EngineError(error_number::not_a_database,
                       QStringLiteral("%1 (%2)").arg(why, QDir::toNativeSeparators(path)));
}

// 00 01 00 00, then "Standard Jet DB".
bool has_old_format_head(const QByteArray& head) {
    return head.size() >= 4 + 15 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
           head.mid(4, 15) == old_format_magic;
}

}  // namespace

bool is_old_format_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && has_old_format_head(file.read(19));
}

void check_database_file(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw EngineError(
            error_number::file_not_found,
            QStringLiteral("ファイル '%1' が見つかりません。").arg(QDir::toNativeSeparators(path)));
    if (info.isDir())
        throw not_a_database(path, QStringLiteral("フォルダはデータベースではありません。"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EngineError(
            error_number::cannot_open,
            QStringLiteral("ファイル '%1' を読み取れません。").arg(QDir::toNativeSeparators(path)));
    const QByteArray head = file.read(100);
    if (head.isEmpty())
        throw not_a_database(path,
                             QStringLiteral("ファイルが空です。データベースではありません。"));
    if (has_old_format_head(head))
        throw not_a_database(
            path, QStringLiteral("古い形式のデータベース ファイルです。この形式は開けません。"));
    if (head.size() < 16 || !head.startsWith(QByteArray(sqlite_magic, sizeof sqlite_magic)))
        throw not_a_database(path, error_description(error_number::not_a_database));
}

QByteArray sqlite_file_name(const QString& path) {
    // Absolute, so that no name is ever taken for a "file:" URI.
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

namespace {
// The library's memory statistics take a global lock around every allocation; nothing
// here reads them. This must come before SQLite's first use; later it changes nothing.
void configure_library_once() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

ConnectionHandle connect(const QString& path, int flags, int busy_timeout_ms) {
    configure_library_once();
    sqlite3* opened = nullptr;
    const QByteArray name = sqlite_file_name(path);
    const int rc = sqlite3_open_v2(name.constData(), &opened, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    ConnectionHandle db(opened);
    if (rc != SQLITE_OK) throw sqlite_error(db.get(), rc);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), busy_timeout_ms);
    register_text_comparison(db.get());
    // Without FTS5 there is simply no index: every search scans.
    register_bigram_tokenizer(db.get());
    // Deleted messages are overwritten rather than left readable in the file. Measured on
    // 10,000 deletes in one transaction it costs nothing noticeable (on/off 0.9 to 1.1
    // between runs); set here so that every SQLite build behaves alike.
    sqlite3_exec(db.get(), "PRAGMA secure_delete=ON", nullptr, nullptr, nullptr);
    return db;
}

}  // namespace

ConnectionHandle open_database_file(const QString& path, int busy_timeout_ms, FileAccess access) {
    check_database_file(path);
    const int flags = access == FileAccess::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    ConnectionHandle db = connect(path, flags, busy_timeout_ms);
    // Reading the schema once proves the file is a database and not locked away.
    const int rc =
        sqlite3_exec(db.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const EngineError error = sqlite_error(db.get(), rc);
        if (error.number() == error_number::not_a_database)
            throw not_a_database(path, error_description(error_number::not_a_database));
        if (error.number() == error_number::locked)
            throw EngineError(
                error_number::locked,
                QStringLiteral("ほかのプログラムがロックしているため、'%1' を開けません。"
                               "しばらくしてからやり直してください。")
                    .arg(QDir::toNativeSeparators(path)));
        throw error;
    }
    return db;
}

}  // namespace tobrin::storage
