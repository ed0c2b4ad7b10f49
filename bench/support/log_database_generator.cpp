/*
 * Builds deterministic log databases for the benchmarks. generated_message derives each message
 * from its index and the shape's seed alone, through a fresh splitmix64 state, and picks its
 * subject, poster and body phrases from fixed lists. fill_log_database writes messages 1 …
 * shape.messages into an existing template copy with one prepared insert in one transaction,
 * dropping the date index first and recreating it from its saved SQL afterwards.
 * generated_log_database names the file after the shape and returns it when it already exists;
 * otherwise it fills a temporary copy of the template and then renames it into place.
 */
#include "support/log_database_generator.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace tobrin::bench {

namespace {

// splitmix64: fast, and a message depends only on its index and the seed.
struct Random {
    // The whole generator state; each call of next advances it by a fixed step and scrambles the
    // result.
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Remainder of a 64-bit draw, so the result lies in 0 … n-1; n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    template <size_t N>
    const char* pick(const char* const (&list)[N]) {
        // The array size comes from the template argument, so a pick ranges over every entry of
        // the list.
        return list[below(static_cast<int>(N))];
    }
};

const char* const subject_heads[] = {
    "Re: ",     "Re: ",     "Re^2: ",   "",         "",         "",
    "【質問】", "【報告】", "【募集】", "【告知】", "［雑談］",
};
const char* const subject_words[] = {
    "パソコン通信", "モデム",         "新しいソフト", "フリーウェア", "オフ会",         "ゲーム",
    "音楽",         "鉄道",           "旅行",         "料理",         "プログラミング", "Ｃ言語",
    "BASIC",        "ハードディスク", "プリンタ",     "通信速度",     "ホスト",         "掲示板",
    "チャット",     "アップロード",   "ダウンロード", "アニメ",       "小説",           "映画",
    "天気",         "野球",           "サッカー",     "Windows",      "MS-DOS",         "Macintosh",
    "漢字コード",
};
const char* const subject_tails[] = {
    "について",   "の件",
    "のお知らせ", "が動きません",
    "おすすめ",   "はどうですか",
    "の感想",     "を教えてください",
    "",           "",
    "です",       "ありがとう",
};
const char* const posters[] = {
    "ken",    "たろう", "SYSOP",  "はなこ",  "ぽち",   "Mike",   "ゆうき", "コウジ",
    "さくら", "ＪＩＮ", "みどり", "Takeshi", "ひろし", "あきら", "のぶ",   "まさみ",
};
const char* const phrases[] = {
    "こんにちは。",
    "先日の件ですが、",
    "ありがとうございました。",
    "よろしくお願いします。",
    "私も同じ症状でした。",
    "設定を見直したら直りました。",
    "詳しい方いらっしゃいますか？",
    "ところで、",
    "昨日は遅くまで接続していました。",
    "電話代が心配です。",
    "次回のオフ会は駅前で。",
    "ソフトをアップしておきました。",
    "ではまた。",
    "Thanks for the reply. ",
    "It works now. ",
    "（笑）",
    "ちなみに、",
    "そうですね。",
    "なるほど、参考になります。",
    "今度試してみます。",
};

// Zero-pads to width digits: number_text(42, 5) gives "00042", and the default width 0 gives "42".
std::string number_text(int64_t value, int width = 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return buffer;
}

// Formats in UTC through gmtime_r, so the stored date does not depend on the machine's time zone.
std::string date_text(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

// DONE and ROW count as success too, so step results can pass through the same check.
void check(sqlite3* db, int rc, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

GeneratedMessage generated_message(int64_t index, const LogDatabaseShape& shape) {
    // Seeded from the seed and the index only, so any one message can be regenerated without
    // generating the ones before it.
    Random r(shape.seed * 0x100000001B3ull + static_cast<uint64_t>(index));
    GeneratedMessage m;
    // Messages go round the boards: with 8 boards, index 1 is on board 2 as number "1", index 8 on
    // board 1 as number "2", and index 9 on board 2 as number "2".
    m.bbs = 1 + static_cast<int>(index % shape.boards);
    m.number = number_text(index / shape.boards + 1);
    m.subject = std::string(r.pick(subject_heads)) + r.pick(subject_words) + r.pick(subject_tails);
    m.poster = r.pick(posters);
    // Five digits with leading zeros, e.g. "PCS00042".
    m.from = "PCS" + number_text(r.below(100000), 5);
    // Ten years of messages, about one a minute, read in from the boards out of order:
    // a message may be stored up to three days away from its neighbours' dates.
    const int64_t start = 788918400;  // 1995-01-01
    // below(518400) minus 259200 gives an offset in -259200 … 259199 seconds; index 1000 therefore
    // falls between start + 40800 and start + 559199.
    const int64_t jitter = static_cast<int64_t>(r.below(6 * 86400)) - 3 * 86400;
    m.date = date_text(start + index * 300 + jitter);
    std::string body;
    body.reserve(600);
    int line = 0;
    // Sizes are UTF-8 bytes, so a body stops at the first phrase that takes it to 500 or more;
    // line counts the bytes since the last break, and a CRLF follows the phrase that passes 60.
    while (body.size() < 500) {
        const char* phrase = r.pick(phrases);
        body += phrase;
        line += static_cast<int>(std::strlen(phrase));
        if (line > 60) {
            body += "\r\n";
            line = 0;
        }
    }
    // One message in a hundred tells of a lightning strike: words the search benchmark
    // finds in 1 % of the bodies (chosen by index, so the other messages stay as they were).
    if (index % 100 == 0) body.insert(0, "落雷でモデムが壊れました。");
    m.body = std::move(body);
    return m;
}

void fill_log_database(const QString& path, const LogDatabaseShape& shape) {
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so the file must already exist; a missing path fails here
    // instead of making an empty database.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot open " + path.toStdString());
    auto exec = [&](const std::string& sql) {
        check(db, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), sql.c_str());
    };
    try {
        // A generated file needs no crash safety while it is written.
        exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-200000");
        // Stays empty when the template has no index named 投稿日; then nothing is dropped or
        // rebuilt.
        std::string index_sql;
        {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(
                db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = '投稿日'", -1,
                &s, nullptr);
            if (sqlite3_step(s) == SQLITE_ROW)
                index_sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            sqlite3_finalize(s);
        }
        exec("BEGIN");
        // Dropping the date index inside the transaction means the inserts only touch the table,
        // and index_sql builds the index once from all the rows.
        if (!index_sql.empty()) exec("DROP INDEX \"投稿日\"");
        sqlite3_stmt* insert = nullptr;
        check(db,
              sqlite3_prepare_v2(
                  db,
                  "INSERT INTO \"ログ\" (\"ID\", \"BBS\", \"番号\", \"題名\", \"投稿者\", "
                  "\"フロム\", \"投稿日\", \"内容\", \"Flg\") VALUES "
                  "(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0)",
                  -1, &insert, nullptr),
              "prepare");
        // IDs are the message indexes, so row i is generated_message(i, shape) and the IDs run 1 …
        // messages.
        for (int64_t i = 1; i <= shape.messages; ++i) {
            const GeneratedMessage m = generated_message(i, shape);
            sqlite3_bind_int64(insert, 1, i);
            sqlite3_bind_int(insert, 2, m.bbs);
            // SQLITE_STATIC is enough here: m lives until the end of the iteration, after step and
            // reset have used the bindings.
            sqlite3_bind_text(insert, 3, m.number.data(), int(m.number.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, m.subject.data(), int(m.subject.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, m.poster.data(), int(m.poster.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, m.from.data(), int(m.from.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, m.date.data(), int(m.date.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 8, m.body.data(), int(m.body.size()), SQLITE_STATIC);
            check(db, sqlite3_step(insert), "insert");
            // Reset keeps the compiled statement for the next row, whose binds overwrite these.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        // Recreated from the exact SQL read from sqlite_master, before COMMIT, so the index lands
        // in the same transaction.
        if (!index_sql.empty()) exec(index_sql);
        exec("COMMIT");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

QString generated_log_database(const QString& folder, const LogDatabaseShape& shape) {
    const QString path = QDir(folder).filePath(
        QStringLiteral("log_%1_%2_%3.mdb").arg(shape.messages).arg(shape.boards).arg(shape.seed));
    // An existing file is taken as finished, since only a completely filled file is renamed to
    // this name.
    if (QFile::exists(path)) return path;
    const QString partial = path + QStringLiteral(".partial");
    // Clears whatever an earlier fill that failed or was stopped left under the temporary name.
    QFile::remove(partial);
    if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), partial))
        throw std::runtime_error("cannot copy the template (was Log.org built?)");
    // Made owner-writable so that fill_log_database can open the copy read-write, whatever
    // permissions the template carries.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    fill_log_database(partial, shape);
    if (!QFile::rename(partial, path))
        throw std::runtime_error("cannot rename " + partial.toStdString());
    return path;
}

}  // namespace tobrin::bench
