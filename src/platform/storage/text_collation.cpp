/*
 * Registers a text collation, a fold function and a wildcard-match function on a SQLite
 * connection, all built on fold_text and text_compare_utf8 so that SQL comparisons agree with
 * fold_text. Folding takes an ASCII fast path whose byte table is filled once from fold_text
 * itself. Wildcard patterns compile into a list of LikeItem elements, which a backtracking matcher
 * runs over folded UTF-16 text. like_sql stores the compiled pattern as SQLite auxiliary data, so
 * it is compiled once per statement rather than once per row. register_text_comparison must run on
 * a connection before SQL naming these functions is prepared there.
 */
#include "platform/storage/text_collation.h"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text_compare.h"

namespace tobrin::storage {

namespace {

// ASCII folds one byte to one byte (letter case only); texts that are all ASCII are
// folded through this table without converting to UTF-16. The table is
// taken from fold_text itself so the two can never disagree; when some ASCII character
// does not fold to a single ASCII character the fast path is left off.
struct AsciiFold {
    // Indexed by the ASCII byte; meaningful only while usable is true.
    std::array<unsigned char, 128> map{};
    bool usable = true;

    // The first character that fails the test ends the loop, leaving the rest of the map zero and
    // usable false; fold_utf8 then always takes the UTF-16 path.
    AsciiFold() {
        for (int c = 0; c < 128; ++c) {
            const QString folded = fold_text(QString(QChar(c)));
            if (folded.size() != 1 || folded[0].unicode() >= 128) {
                usable = false;
                return;
            }
            map[c] = static_cast<unsigned char>(folded[0].unicode());
        }
    }
};

// Built on first call; C++ makes the initialization of a function-local static thread-safe.
const AsciiFold& ascii_fold() {
    static const AsciiFold table;
    return table;
}

bool all_ascii(const unsigned char* text, int size) {
    for (int i = 0; i < size; ++i)
        if (text[i] >= 0x80) return false;
    return true;
}

// The unused pointer is the collation's user data, registered as nullptr. Sizes are byte counts of
// UTF-8 text.
int collate(void*, int a_size, const void* a, int b_size, const void* b) {
    return text_compare_utf8(static_cast<const char*>(a), a_size, static_cast<const char*>(b),
                             b_size);
}

// Numbers, blobs and Null pass through unchanged, so a sort on the folded key still orders them by
// SQLite's type rules. The thread_local buffer is reused across rows, and SQLITE_TRANSIENT makes
// SQLite copy it before the next call overwrites it.
void fold_sql(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) != SQLITE_TEXT) {
        sqlite3_result_value(context, arguments[0]);
        return;
    }
    thread_local std::string folded;
    fold_utf8(reinterpret_cast<const char*>(sqlite3_value_text(arguments[0])),
              sqlite3_value_bytes(arguments[0]), folded);
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

// One element of a wildcard pattern, matching one folded UTF-16 unit (or, for Star, any
// run of them).
struct LikeItem {
    enum Kind { Literal, One, Digit, Star, Class } kind;
    char16_t unit = 0;
    std::vector<std::pair<char16_t, char16_t>> ranges;  // Class
    bool negated = false;                               // Class
};

// Keeps only the first unit of the fold, and a character that folds to nothing stays as itself, so
// a class bound is always one unit.
char16_t fold_unit(QChar c) {
    const QString folded = fold_text(QString(c));
    return folded.isEmpty() ? c.unicode() : folded[0].unicode();
}

// Plain characters are gathered and folded together on flush, giving one Literal per folded unit
// even when folding changes their count. A '[' with no later ']' is an ordinary character. Inside
// brackets a leading '!' negates and 'a-z' is a range, while a '-' just before ']' is a member.
// Example: "[!0-9x]" gives a negated Class with ranges (0,9) and (x,x); "[]" matches nothing.
std::vector<LikeItem> compile_like(const QString& pattern) {
    std::vector<LikeItem> items;
    QString literal;
    auto flush = [&] {
        for (QChar c : fold_text(literal))
            items.push_back({LikeItem::Literal, c.unicode(), {}, false});
        literal.clear();
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'*' || c == u'?' || c == u'#') {
            flush();
            items.push_back(
                {c == u'*' ? LikeItem::Star : (c == u'?' ? LikeItem::One : LikeItem::Digit),
                 0,
                 {},
                 false});
        } else if (c == u'[' && pattern.indexOf(u']', i + 1) > i) {
            flush();
            const qsizetype close = pattern.indexOf(u']', i + 1);
            LikeItem item{LikeItem::Class, 0, {}, false};
            qsizetype k = i + 1;
            if (k < close && pattern[k] == u'!') {
                item.negated = true;
                ++k;
            }
            for (; k < close; ++k) {
                const char16_t low = fold_unit(pattern[k]);
                if (k + 2 < close && pattern[k + 1] == u'-') {
                    item.ranges.push_back({low, fold_unit(pattern[k + 2])});
                    k += 2;
                } else {
                    item.ranges.push_back({low, low});
                }
            }
            items.push_back(std::move(item));
            i = close;
        } else {
            literal.append(c);
        }
    }
    flush();
    return items;
}

bool item_matches(const LikeItem& item, char16_t unit) {
    switch (item.kind) {
        case LikeItem::Literal:
            return item.unit == unit;
        case LikeItem::One:
            return true;
        case LikeItem::Digit:
            return unit >= u'0' && unit <= u'9';
        case LikeItem::Class: {
            bool in = false;
            for (const auto& [low, high] : item.ranges) in = in || (unit >= low && unit <= high);
            return in != item.negated;
        }
        case LikeItem::Star:
            break;
    }
    return false;
}

// Greedy matching with one backtrack point: on a mismatch after a Star, that Star takes one more
// unit from mark, and matching restarts just after it. Example: Star then 'b' over "ab": 'b' fails
// against 'a', the Star absorbs 'a', then 'b' matches. Only the latest Star is kept, because every
// other item consumes exactly one unit.
bool match_items(const std::vector<LikeItem>& items, const QString& folded_value) {
    const auto* v = reinterpret_cast<const char16_t*>(folded_value.constData());
    const size_t n = folded_value.size();
    const size_t m = items.size();
    size_t i = 0, j = 0, mark = 0;
    size_t star = SIZE_MAX;
    while (j < n) {
        if (i < m && items[i].kind == LikeItem::Star) {
            star = i++;
            mark = j;
        } else if (i < m && item_matches(items[i], v[j])) {
            ++i;
            ++j;
        } else if (star != SIZE_MAX) {
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < m && items[i].kind == LikeItem::Star) ++i;
    return i == m;
}

QString value_text(sqlite3_value* value) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                             sqlite3_value_bytes(value));
}

// A Null value or Null pattern gives Null, as SQL LIKE does.
void like_sql(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL ||
        sqlite3_value_type(arguments[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The pattern is the same for every row: compile it once per statement.
    auto* items = static_cast<std::vector<LikeItem>*>(sqlite3_get_auxdata(context, 1));
    if (!items) {
        // SQLite may run the destructor at once and keep nothing, as on out of memory, so the
        // pointer is read back before use.
        items = new std::vector<LikeItem>(compile_like(value_text(arguments[1])));
        sqlite3_set_auxdata(context, 1, items,
                            [](void* p) { delete static_cast<std::vector<LikeItem>*>(p); });
        items = static_cast<std::vector<LikeItem>*>(sqlite3_get_auxdata(context, 1));
        if (!items) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    // Only the value is folded here; the pattern's literals were folded when it was compiled.
    sqlite3_result_int(context, match_items(*items, fold_text(value_text(arguments[0]))) ? 1 : 0);
}

}  // namespace

// size is in bytes. The ASCII path maps byte for byte; otherwise the text is decoded, folded with
// fold_into into a reused thread_local QString, and encoded again.
void fold_utf8(const char* text, int size, std::string& out) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const AsciiFold& fold = ascii_fold();
    if (fold.usable && all_ascii(bytes, size)) {
        out.resize(size);
        for (int i = 0; i < size; ++i) out[i] = static_cast<char>(fold.map[bytes[i]]);
        return;
    }
    thread_local QString folded;
    fold_into(QString::fromUtf8(text, size), folded);
    const QByteArray utf8 = folded.toUtf8();
    out.assign(utf8.constData(), utf8.size());
}

// Compiles the pattern on every call; nothing is cached outside SQL.
bool like_match(const QString& value, const QString& pattern) {
    return match_items(compile_like(pattern), fold_text(value));
}

// Calling ascii_fold first builds the table here rather than on the first folded row.
// SQLITE_DETERMINISTIC lets SQLite use the functions in index expressions.
void register_text_comparison(sqlite3* db) {
    ascii_fold();
    sqlite3_create_collation_v2(db, text_collation, SQLITE_UTF8, nullptr, collate, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, fold_function, 1, flags, nullptr, fold_sql, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, like_function, 2, flags, nullptr, like_sql, nullptr, nullptr,
                               nullptr);
}

}  // namespace tobrin::storage
