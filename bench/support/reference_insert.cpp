/*
 * Stores capture rows into table ログ the plain way, for comparison, and checks afterwards what a
 * database holds. ReferenceInsert keeps one connection open for its lifetime and inserts each
 * batch in one transaction through one prepared statement. stored_rows_match reopens a file
 * read-only and walks ログ in ID order against the expected rows.
 */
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
    // Set explicitly, so that whatever journal mode the file was left in does not change what the
    // inserts cost.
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
        // Columns 2 … 7 take the six texts in this order; ID and Flg are left to SQLite.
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

bool stored_rows_match(const QString& path, const std::vector<CaptureRow>& rows,
                       std::optional<int64_t> board) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"BBS\", \"番号\", \"題名\", \"投稿者\", \"フロム\", \"投稿日\", "
                       "\"内容\" FROM \"ログ\" ORDER BY \"ID\"",
                       -1, &select, nullptr);
    size_t i = 0;
    bool same = true;
    const auto text = [&select](int column) {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
    };
    while (same && sqlite3_step(select) == SQLITE_ROW) {
        // A stored row beyond the expected ones is a mismatch; fewer stored rows fail the i ==
        // rows.size() test at the end.
        if (i >= rows.size()) {
            same = false;
            break;
        }
        const CaptureRow& r = rows[i++];
        // Without board, any BBS value is accepted.
        same = (!board || sqlite3_column_int64(select, 0) == *board) && text(1) == r.number &&
               text(2) == r.subject && text(3) == r.poster && text(4) == r.from &&
               text(5) == r.date && text(6) == r.body;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return same && i == rows.size();
}

}  // namespace tobrin::bench
