#include "platform/text_compare.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/engine_error.h"

namespace tobrin {

namespace {

// Half-width katakana U+FF61–U+FF9F as full-width characters (the sound marks as the
// spacing marks ゛ ゜ when nothing precedes them that can take them).
constexpr char16_t half_kana[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};
static_assert(sizeof half_kana / sizeof half_kana[0] == 0xFF9F - 0xFF61 + 1);

// Full-width signs U+FFE0–U+FFE6 as their ordinary forms.
constexpr char16_t full_signs[] = {0x00A2, 0x00A3, 0x00AC, 0x00AF, 0x00A6, 0x00A5, 0x20A9};

bool is_voiced_mark(char16_t c) { return c == 0xFF9E || c == 0x3099; }
bool is_semi_voiced_mark(char16_t c) { return c == 0xFF9F || c == 0x309A; }

// The katakana with the voiced (dakuten) mark, or 0 when it takes none.
char16_t with_voiced_mark(char16_t k) {
    if ((k >= 0x30AB && k <= 0x30C2 && (k - 0x30AB) % 2 == 0) ||  // カ … ヂ
        (k >= 0x30C4 && k <= 0x30C8 && (k - 0x30C4) % 2 == 0) ||  // ツ テ ト
        (k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0))    // ハ ヒ フ ヘ ホ
        return k + 1;
    switch (k) {
        case 0x30A6:
            return 0x30F4;  // ウ → ヴ
        case 0x30EF:
            return 0x30F7;  // ワ → ヷ
        case 0x30F0:
            return 0x30F8;
        case 0x30F1:
            return 0x30F9;
        case 0x30F2:
            return 0x30FA;  // ヲ → ヺ
        case 0x30FD:
            return 0x30FE;  // ヽ → ヾ
        default:
            return 0;
    }
}

char16_t with_semi_voiced_mark(char16_t k) {
    if (k >= 0x30CF && k <= 0x30DB && (k - 0x30CF) % 3 == 0)  // ハ → パ …
        return k + 2;
    return 0;
}

// Width and kana folding of one UTF-16 unit (no case folding yet).
char16_t fold_width_kana(char16_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFF01 + 0x21;
    if (c >= 0xFF61 && c <= 0xFF9F) return half_kana[c - 0xFF61];
    if (c == 0x3000) return u' ';
    if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E)
        return c + 0x60;  // hiragana → katakana
    if (c >= 0xFFE0 && c <= 0xFFE6) return full_signs[c - 0xFFE0];
    return c;
}

char16_t fold_case(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? c + 0x20 : c;
    return QChar::toCaseFolded(c);
}

// Width, kana and case folding of every UTF-16 unit in one table (built once), so the
// collation that sorts a million rows pays one load per character.
struct FoldTable {
    std::array<char16_t, 0x10000> units;
    FoldTable() {
        for (int c = 0; c < 0x10000; ++c)
            units[c] = QChar::isSurrogate(c) ? c : fold_case(fold_width_kana(c));
    }
};

const FoldTable& fold_table() {
    static const FoldTable table;
    return table;
}

// Folded katakana that a following voiced or semi-voiced mark joins.
bool may_take_mark(char16_t folded) { return folded >= 0x30A6 && folded <= 0x30FD; }

// Characters of a QString: a surrogate pair is one code point, a lone surrogate stands
// for itself.
class Utf16Source {
  public:
    Utf16Source(const char16_t* text, qsizetype size) : m_p(text), m_end(text + size) {}
    bool empty() const { return m_p == m_end; }
    // The next unit without taking it (marks are single units, so that is all we need).
    char16_t peek_unit() const { return *m_p; }
    // The next character and the UTF-16 units it takes.
    char32_t take(int* units) {
        const char16_t c = *m_p++;
        if (QChar::isHighSurrogate(c) && m_p < m_end && QChar::isLowSurrogate(*m_p)) {
            *units = 2;
            return QChar::surrogateToUcs4(c, *m_p++);
        }
        *units = 1;
        return c;
    }

  private:
    const char16_t* m_p;
    const char16_t* m_end;
};

// Characters decoded on the fly from UTF-8 (SQLite's own text), so a collation needs no
// conversion. A byte that does not begin a well-formed sequence reads as U+FFFD.
class Utf8Source {
  public:
    Utf8Source(const uint8_t* text, qsizetype size) : m_p(text), m_end(text + size) {}
    bool empty() const { return m_p == m_end; }
    char16_t peek_unit() const {
        const uint8_t* p = m_p;
        const char32_t c = decode(p, m_end);
        return c < 0x10000 ? static_cast<char16_t>(c) : 0;
    }
    char32_t take(int* units) {
        const char32_t c = decode(m_p, m_end);
        *units = c < 0x10000 ? 1 : 2;
        return c;
    }

  private:
    static char32_t decode(const uint8_t*& p, const uint8_t* end) {
        const uint8_t b = *p;
        if (b < 0x80) {
            ++p;
            return b;
        }
        // Japanese text is mostly three-byte characters: take the well-formed ones at once.
        if (b >= 0xE1 && b <= 0xEC && end - p >= 3 && (p[1] & 0xC0) == 0x80 &&
            (p[2] & 0xC0) == 0x80) {
            const char32_t code = (b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            p += 3;
            return code;
        }
        int length = 0;
        char32_t code = 0;
        uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            code = b & 0x0F;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            code = b & 0x07;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        }
        if (length == 0 || end - p < length || p[1] < low || p[1] > high) {
            ++p;
            return 0xFFFD;
        }
        for (int k = 1; k < length; ++k) {
            if ((p[k] & 0xC0) != 0x80) {
                ++p;
                return 0xFFFD;
            }
            code = code << 6 | (p[k] & 0x3F);
        }
        p += length;
        return code;
    }

    const uint8_t* m_p;
    const uint8_t* m_end;
};

// Reads a text one folded UTF-16 unit at a time, so comparisons need no folded copies.
template <class Source>
class FoldCursor {
  public:
    explicit FoldCursor(Source source) : m_source(source) {}

    // The next folded unit; false at the end. *consumed (when given) gets the source
    // UTF-16 units it stands for.
    bool next(char16_t* out, int* consumed = nullptr) {
        if (m_pending) {
            *out = m_pending;
            m_pending = 0;
            if (consumed) *consumed = 0;
            return true;
        }
        if (m_source.empty()) return false;
        int used = 1;
        const char32_t c = m_source.take(&used);
        if (c < 0x80) {  // the common case
            *out = c >= u'A' && c <= u'Z' ? c + 0x20 : c;
            if (consumed) *consumed = 1;
            return true;
        }
        if (c >= 0x10000) {
            const char32_t folded = QChar::toCaseFolded(c);
            if (QChar::requiresSurrogates(folded)) {
                *out = QChar::highSurrogate(folded);
                m_pending = QChar::lowSurrogate(folded);
            } else {
                *out = static_cast<char16_t>(folded);
            }
            if (consumed) *consumed = used;
            return true;
        }
        char16_t f = m_table.units[c];
        if (may_take_mark(f) && !m_source.empty()) {
            const char16_t mark = m_source.peek_unit();
            char16_t combined = 0;
            if (is_voiced_mark(mark))
                combined = with_voiced_mark(f);
            else if (is_semi_voiced_mark(mark))
                combined = with_semi_voiced_mark(f);
            if (combined) {
                f = combined;
                int mark_units = 0;
                m_source.take(&mark_units);
                used += mark_units;
            }
        }
        *out = f;  // katakana have no case to fold
        if (consumed) *consumed = used;
        return true;
    }

  private:
    Source m_source;
    const FoldTable& m_table = fold_table();
    char16_t m_pending = 0;
};

template <class Source>
int compare_folded(Source a, Source b) {
    FoldCursor<Source> ca(a);
    FoldCursor<Source> cb(b);
    for (;;) {
        char16_t x, y;
        const bool has_x = ca.next(&x);
        const bool has_y = cb.next(&y);
        if (!has_x || !has_y) return has_x ? 1 : (has_y ? -1 : 0);
        if (x != y) return x < y ? -1 : 1;
    }
}

template <class Source>
void fold_source_into(Source source, qsizetype max_units, QString& out) {
    out.resize(max_units);  // folding never lengthens a text
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    qsizetype n = 0;
    FoldCursor<Source> cursor(source);
    char16_t c;
    while (cursor.next(&c)) o[n++] = c;
    out.truncate(n);
}

// Folded units that exactly one character folds to, that character being the unit
// itself, and that no mark joins: a text holds such a unit only where it holds that very
// character, so a word made of them is found by its bytes alone.
struct LoneFolds {
    std::array<bool, 0x10000> lone{};
    LoneFolds() {
        const FoldTable& table = fold_table();
        std::array<uint8_t, 0x10000> sources{};
        for (int c = 0; c < 0x10000; ++c)
            if (!QChar::isSurrogate(c) && sources[table.units[c]] < 2) ++sources[table.units[c]];
        for (int c = 0; c < 0x10000; ++c)
            lone[c] = !QChar::isSurrogate(c) && sources[c] == 1 && table.units[c] == c &&
                      !may_take_mark(c) && !is_voiced_mark(c) && !is_semi_voiced_mark(c) &&
                      c != 0xFFFD;
    }
};

const LoneFolds& lone_folds() {
    static const LoneFolds table;
    return table;
}

}  // namespace

void fold_into(QStringView text, QString& out) {
    fold_source_into(Utf16Source(reinterpret_cast<const char16_t*>(text.data()), text.size()),
                     text.size(), out);
}

void fold_utf8_into(const char* text, qsizetype bytes, QString& out) {
    fold_source_into(Utf8Source(reinterpret_cast<const uint8_t*>(text), bytes), bytes, out);
}

QString folded_core(const QString& word, CompareMode mode) {
    for (QChar c : word)
        if (c.isSurrogate() || c.unicode() == 0xFFFD) return QString();
    if (mode == CompareMode::Text) return fold_text(word);
    QStringView core(word);
    if (!core.isEmpty() &&
        (is_voiced_mark(core.front().unicode()) || is_semi_voiced_mark(core.front().unicode())))
        core = core.mid(1);
    if (!core.isEmpty() && may_take_mark(fold_table().units[core.back().unicode()])) core.chop(1);
    QString folded;
    fold_into(core, folded);
    return folded;
}

QString fold_text(const QString& text) {
    QString out;
    fold_into(text, out);
    return out;
}

int text_compare(const QChar* a, qsizetype a_size, const QChar* b, qsizetype b_size) {
    const auto* x = reinterpret_cast<const char16_t*>(a);
    const auto* y = reinterpret_cast<const char16_t*>(b);
    // Equal leading units fold alike; start one unit before the first difference, since
    // that unit may join a following mark or be half of a pair.
    const qsizetype common = std::min(a_size, b_size);
    qsizetype i = 0;
    while (i < common && x[i] == y[i]) ++i;
    if (i == a_size && i == b_size) return 0;
    if (i > 0) --i;
    return compare_folded(Utf16Source(x + i, a_size - i), Utf16Source(y + i, b_size - i));
}

int text_compare_utf8(const char* a, qsizetype a_size, const char* b, qsizetype b_size) {
    const auto* x = reinterpret_cast<const uint8_t*>(a);
    const auto* y = reinterpret_cast<const uint8_t*>(b);
    const qsizetype common = std::min(a_size, b_size);
    qsizetype i = 0;
    while (i < common && x[i] == y[i]) ++i;
    if (i == a_size && i == b_size) return 0;
    // Back to a character start in both texts at or before the difference, then one
    // character more (it may take a following mark). A byte that is not a continuation byte
    // (10xxxxxx) always starts a character, whatever came before it.
    auto starts = [](const uint8_t* t, qsizetype size, qsizetype at) {
        return at >= size || (t[at] & 0xC0) != 0x80;
    };
    while (i > 0 && !(starts(x, a_size, i) && starts(y, b_size, i))) --i;
    if (i > 0) {
        --i;
        while (i > 0 && !starts(x, a_size, i)) --i;
    }
    return compare_folded(Utf8Source(x + i, a_size - i), Utf8Source(y + i, b_size - i));
}

int text_compare(const QString& a, const QString& b) {
    return text_compare(a.constData(), a.size(), b.constData(), b.size());
}

bool text_equal(const QString& a, const QString& b) { return text_compare(a, b) == 0; }

int instr(int start, const QString& haystack, const QString& needle, CompareMode mode) {
    if (start < 1) throw EngineError(error_number::invalid_argument);
    if (start > haystack.size() + 1) return 0;
    if (needle.isEmpty()) return start;
    if (mode == CompareMode::Binary) {
        const qsizetype at = haystack.indexOf(needle, start - 1, Qt::CaseSensitive);
        return at < 0 ? 0 : static_cast<int>(at + 1);
    }
    // Search the folded texts (buffers kept per thread: a search calls this per field of
    // every record), then walk the haystack again to the match to learn its source position.
    thread_local QString folded_needle, folded;
    fold_into(needle, folded_needle);
    const QStringView rest = QStringView(haystack).mid(start - 1);
    fold_into(rest, folded);
    const qsizetype at = folded.indexOf(folded_needle);
    if (at < 0) return 0;
    FoldCursor<Utf16Source> cursor(
        Utf16Source(reinterpret_cast<const char16_t*>(rest.data()), rest.size()));
    qsizetype position = start - 1;  // source index of the next folded unit
    qsizetype unit_start = position;
    char16_t c;
    int consumed = 0;
    for (qsizetype k = 0; k <= at && cursor.next(&c, &consumed); ++k) {
        if (consumed > 0) unit_start = position;  // a pair's second half shares its start
        position += consumed;
    }
    return static_cast<int>(unit_start + 1);
}

WordFinder::WordFinder(const QString& word, CompareMode mode)
    : m_mode(mode), m_word(mode == CompareMode::Text ? fold_text(word) : word) {
    // A surrogate or U+FFFD in the word could stand for bytes that are not its own.
    const LoneFolds& folds = lone_folds();
    m_by_bytes = true;
    for (QChar c : m_word)
        if (mode == CompareMode::Text ? !folds.lone[c.unicode()]
                                      : c.isSurrogate() || c.unicode() == 0xFFFD)
            m_by_bytes = false;
    m_bytes = m_word.toStdString();
    // Horspool: on a mismatch the window moves by how far the byte under its last position
    // lies from the end of the word.
    const size_t n = m_bytes.size();
    const uint8_t whole = static_cast<uint8_t>(std::min<size_t>(n, 255));
    m_skip.fill(whole == 0 ? 1 : whole);
    for (size_t i = 0; i + 1 < n; ++i)
        m_skip[static_cast<uint8_t>(m_bytes[i])] =
            static_cast<uint8_t>(std::min<size_t>(n - 1 - i, whole));
}

bool WordFinder::bytes_found(const char* text, qsizetype bytes) const {
    const qsizetype n = static_cast<qsizetype>(m_bytes.size());
    if (n == 0) return true;
    if (n > bytes) return false;
    const char* word = m_bytes.data();
    const uint8_t last = static_cast<uint8_t>(word[n - 1]);
    for (qsizetype at = 0; at <= bytes - n;) {
        const uint8_t b = static_cast<uint8_t>(text[at + n - 1]);
        if (b == last && std::memcmp(text + at, word, static_cast<size_t>(n - 1)) == 0) return true;
        at += m_skip[b];
    }
    return false;
}

bool WordFinder::found_in(QStringView text) const {
    if (m_mode == CompareMode::Binary) return text.indexOf(m_word, 0, Qt::CaseSensitive) >= 0;
    thread_local QString folded;
    fold_into(text, folded);
    return folded.indexOf(m_word, 0, Qt::CaseSensitive) >= 0;
}

bool WordFinder::found_in_utf8(const char* text, qsizetype bytes) const {
    if (m_by_bytes) return bytes_found(text, bytes);
    if (m_mode == CompareMode::Binary) return found_in(QString::fromUtf8(text, bytes));
    thread_local QString folded;
    fold_utf8_into(text, bytes, folded);
    return folded.indexOf(m_word, 0, Qt::CaseSensitive) >= 0;
}

}  // namespace tobrin
