#include "platform/storage/bigram_tokenizer.h"

#include <sqlite3.h>

#include <QString>

#include "platform/text_compare.h"

namespace tobrin::storage {

namespace {

using TokenCallback = int (*)(void*, int, const char*, int, int, int);

// A UTF-16 unit as the UTF-8 of its value (a surrogate unit too): prefix-free, so two of
// them back to back name their pair without ambiguity.
int put_unit(char16_t u, char* out) {
    if (u < 0x80) {
        out[0] = static_cast<char>(u);
        return 1;
    }
    if (u < 0x800) {
        out[0] = static_cast<char>(0xC0 | (u >> 6));
        out[1] = static_cast<char>(0x80 | (u & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
}

int create(void*, const char**, int, Fts5Tokenizer** tokenizer) {
    // The tokenizer keeps no state of its own; FTS5 only needs a handle that is not null.
    static int handle = 0;
    *tokenizer = reinterpret_cast<Fts5Tokenizer*>(&handle);
    return SQLITE_OK;
}

void destroy(Fts5Tokenizer*) {}

int tokenize(Fts5Tokenizer*, void* context, int flags, const char* text, int bytes,
             TokenCallback token) {
    thread_local QString folded;
    // A query is folded already: how a word must be folded depends on the comparison.
    if (flags & FTS5_TOKENIZE_QUERY)
        folded = QString::fromUtf8(text, bytes);
    else
        fold_utf8_into(text, bytes, folded);
    const auto* units = reinterpret_cast<const char16_t*>(folded.constData());
    char pair[6];
    for (qsizetype i = 0; i + 1 < folded.size(); ++i) {
        const int first = put_unit(units[i], pair);
        const int size = first + put_unit(units[i + 1], pair + first);
        // Offsets serve only highlighting, which the index is never asked for.
        const int rc = token(context, 0, pair, size, 0, 0);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

fts5_api* fts5_of(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return api;
}

}  // namespace

bool register_bigram_tokenizer(sqlite3* db) {
    fts5_api* api = fts5_of(db);
    if (!api) return false;
    fts5_tokenizer methods{create, destroy, tokenize};
    return api->xCreateTokenizer(api, bigram_tokenizer, nullptr, &methods, nullptr) == SQLITE_OK;
}

}  // namespace tobrin::storage
