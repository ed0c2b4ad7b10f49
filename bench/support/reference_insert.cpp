#include "support/reference_insert.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tobrin::bench {

namespace {

void check(int code, sqlite3* db) {
    if (code != SQLITE_OK && code != SQLITE_DONE && code != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

}  // namespace

ReferenceInsert::ReferenceInsert(const QString& path) {
    check(sqlite3_open(path.toUtf8().constData(), &m_db), m_db);
    check(sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), m_db);
}

ReferenceInsert::~ReferenceInsert() { sqlite3_close(m_db); }

void ReferenceInsert::insert(const std::vector<CaptureRow>& rows, int64_t board) {
    check(sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr), m_db);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(m_db,
                             "INSERT INTO \"ログ\" (\"BBS\", \"番号\", \"題名\", \"投稿者\", "
                             "\"フロム\", \"投稿日\", \"内容\") VALUES (?, ?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr),
          m_db);
    for (const CaptureRow& row : rows) {
        sqlite3_bind_int64(insert, 1, board);
        const QString* texts[] = {&row.number, &row.subject, &row.poster,
                                  &row.from,   &row.date,    &row.body};
        for (int i = 0; i < 6; ++i)
            sqlite3_bind_text16(insert, i + 2, texts[i]->utf16(),
                                static_cast<int>(texts[i]->size() * 2), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), m_db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr), m_db);
}

}  // namespace tobrin::bench
