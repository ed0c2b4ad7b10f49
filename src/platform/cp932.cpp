/*
 * Converts between UTF-16 and code page 932 through two lookup tables, built lazily from iconv's
 * "CP932" converter and kept in function-local statics. The decode table is indexed by a byte pair
 * and serves decode_cp932 in the header. The encode table maps each UTF-16 unit to one byte, or to
 * a lead and trail byte packed into 16 bits, or to 0xFFFF when there is no code. Encoding, byte
 * length and cutting walk the text by character, so a surrogate pair is one unencodable character
 * that counts as one byte.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <vector>

namespace tobrin {

namespace {

// The tables start filled with this marker; an entry the converter gives no code for keeps it.
constexpr uint16_t unencodable = 0xFFFF;  // no code page 932 code is FFFF
constexpr char16_t replacement = 0xFFFD;

// Lead bytes open a double-byte character. Trail bytes are the ones that may follow a lead byte:
// 0x40 to 0xFC, leaving out 0x7F.
bool is_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool is_trail(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The conversion tables, taken once from glibc's "CP932" converter, which maps exactly as
// Windows does. Tables make every later conversion a lookup: fast and free of iconv state.
// Decoding and encoding have tables of their own, each made when first needed: reading a
// file needs only the first, which takes a tenth of the converter's calls.
struct IconvClose {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Handle = std::unique_ptr<void, IconvClose>;

Handle open_converter(const char* to_code, const char* from_code) {
    const iconv_t cd = iconv_open(to_code, from_code);
    // iconv_open reports failure as (iconv_t)-1. That becomes a null handle, so callers can test
    // the handle like a pointer.
    return Handle(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// Bytes written, or -1 when the converter refuses the input.
long convert(iconv_t cd, char* in, size_t in_size, unsigned char* out, size_t out_size) {
    // Resets the converter's shift state, so each call starts from a clean state whatever came
    // before.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* out_ptr = reinterpret_cast<char*>(out);
    size_t out_left = out_size;
    // Input left over also counts as a refusal, so a result is given only when the whole input
    // converted.
    if (iconv(cd, &in, &in_size, &out_ptr, &out_left) == static_cast<size_t>(-1) || in_size != 0)
        return -1;
    return static_cast<long>(out_size - out_left);
}

struct DecodeTables {
    std::vector<char16_t> by_pair;  // see cp932_tables::by_pair
    std::array<uint8_t, 256> kinds{};

    // Every index starts as U+FFFD, so a pair the converter rejects, or one never filled, decodes
    // to the replacement character.
    DecodeTables() : by_pair(0x10000, replacement) {
        for (int b = 0; b < 256; ++b) kinds[b] = (is_lead(b) ? 1 : 0) | (is_trail(b) ? 2 : 0);
        std::array<char16_t, 256> single;
        single.fill(replacement);
        const Handle from = open_converter("UTF-16LE", "CP932");
        if (!from) {
            // Without the converter only ASCII can be handled honestly.
            for (int c = 0; c < 0x80; ++c) single[c] = c;
        } else {
            for (int b = 0; b < 256; ++b) {
                // A lead byte alone has no character. Only a 2-byte UTF-16LE result, one unit, is
                // kept for a byte that stands alone.
                if (is_lead(b)) continue;
                char in[1] = {static_cast<char>(b)};
                unsigned char out[4];
                if (convert(from.get(), in, 1, out, sizeof out) == 2)
                    single[b] = static_cast<char16_t>(out[0] | out[1] << 8);
            }
            for (int lead = 0x81; lead <= 0xFC; ++lead) {
                if (!is_lead(lead)) continue;
                for (int trail = 0x40; trail <= 0xFC; ++trail) {
                    if (!is_trail(trail)) continue;
                    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                    unsigned char out[4];
                    if (convert(from.get(), in, 2, out, sizeof out) == 2)
                        by_pair[lead << 8 | trail] = static_cast<char16_t>(out[0] | out[1] << 8);
                }
            }
        }
        // Each non-lead byte fills its whole row of 256 entries with its own character, so
        // by_pair[b << 8] gives that character whatever byte follows.
        for (int b = 0; b < 256; ++b) {
            if (is_lead(b)) continue;
            std::fill(by_pair.begin() + (b << 8), by_pair.begin() + (b << 8) + 256, single[b]);
        }
    }
};

struct EncodeTable {
    std::array<uint16_t, 0x10000> encode{};  // UTF-16 unit → code (byte or lead:trail)

    EncodeTable() {
        encode.fill(unencodable);
        const Handle to = open_converter("CP932", "UTF-16LE");
        // Without the converter only ASCII maps to itself; everything else stays unencodable and
        // is written as "?".
        if (!to) {
            for (int c = 0; c < 0x80; ++c) encode[c] = c;
            return;
        }
        for (int c = 0; c < 0x10000; ++c) {
            // Surrogate halves cannot be converted on their own, so they stay unencodable.
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
            unsigned char out[4];
            const auto bytes = convert(to.get(), in, 2, out, sizeof out);
            // A one-byte code is stored as it is, below 0x100. Two bytes are packed with the lead
            // byte high, so any code at 0x100 or above is double-byte.
            if (bytes == 1)
                encode[c] = out[0];
            else if (bytes == 2)
                encode[c] = static_cast<uint16_t>(out[0] << 8 | out[1]);
        }
    }
};

const DecodeTables& decode_tables() {
    // Built on the first call only; C++ initializes a function-local static once, even when
    // threads race for it.
    static const DecodeTables instance;
    return instance;
}

const std::array<uint16_t, 0x10000>& encode_table() {
    static const EncodeTable instance;
    return instance.encode;
}

bool is_high_surrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool is_low_surrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// UTF-16 units the character at i takes: a surrogate pair is one (unencodable) character.
int units_at(const char16_t* p, qsizetype i, qsizetype size) {
    // A high surrogate counts as a pair only when a low one follows inside the text; a lone half
    // is one unit.
    return is_high_surrogate(p[i]) && i + 1 < size && is_low_surrogate(p[i + 1]) ? 2 : 1;
}

const char16_t* units(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.constData());
}

}  // namespace

QByteArray to_cp932(const QString& text, bool* ok) {
    const std::array<uint16_t, 0x10000>& encode = encode_table();
    const char16_t* p = units(text);
    const qsizetype size = text.size();
    QByteArray out;
    // Twice the number of units is enough room, because no unit yields more than two bytes.
    out.reserve(size * 2);
    bool all = true;
    for (qsizetype i = 0; i < size;) {
        const int n = units_at(p, i, size);
        // A pair is never looked up: its two units would give two entries, yet it is one character
        // and becomes a single "?".
        const uint16_t code = n == 1 ? encode[p[i]] : unencodable;
        if (code == unencodable) {
            out.append('?');
            all = false;
        } else if (code < 0x100) {
            out.append(static_cast<char>(code));
        } else {
            out.append(static_cast<char>(code >> 8));
            out.append(static_cast<char>(code & 0xFF));
        }
        i += n;
    }
    if (ok) *ok = all;
    return out;
}

namespace cp932_tables {
const char16_t* by_pair() { return decode_tables().by_pair.data(); }
const uint8_t* kinds() { return decode_tables().kinds.data(); }
}  // namespace cp932_tables

QString from_cp932(const QByteArray& bytes) {
    // Each byte yields at most one UTF-16 unit, so the byte count is enough room; the string is
    // then cut to what was written.
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* o = reinterpret_cast<char16_t*>(out.data());
    // more is false, so a lead byte at the very end decodes as U+FFFD instead of being held back.
    decode_cp932(bytes.constData(), bytes.size(), false, [&o](char16_t c) { *o++ = c; });
    out.truncate(o - reinterpret_cast<const char16_t*>(out.constData()));
    return out;
}

bool cp932_can_encode(const QString& text) {
    const std::array<uint16_t, 0x10000>& encode = encode_table();
    const char16_t* p = units(text);
    const qsizetype size = text.size();
    // Goes unit by unit without pairing: surrogate units are unencodable, so any pair makes the
    // result false.
    for (qsizetype i = 0; i < size; ++i) {
        if (encode[p[i]] == unencodable) return false;
    }
    return true;
}

int cp932_char_width(QChar c) {
    const uint16_t code = encode_table()[c.unicode()];
    return code != unencodable && code >= 0x100 ? 2 : 1;
}

int cp932_length(const QString& text) {
    const std::array<uint16_t, 0x10000>& encode = encode_table();
    const char16_t* p = units(text);
    const qsizetype size = text.size();
    qsizetype length = 0;
    for (qsizetype i = 0; i < size;) {
        const int n = units_at(p, i, size);
        const uint16_t code = n == 1 ? encode[p[i]] : unencodable;
        // A character with a double-byte code adds 2, any other adds 1. Example: "ab" followed by
        // one double-byte character gives 1 + 1 + 2 = 4.
        length += code != unencodable && code >= 0x100 ? 2 : 1;
        i += n;
    }
    return static_cast<int>(length);
}

QString cut_cp932(const QString& text, int max_bytes) {
    // A limit of zero or less gives an empty string.
    if (max_bytes <= 0) return QString();
    const std::array<uint16_t, 0x10000>& encode = encode_table();
    const char16_t* p = units(text);
    const qsizetype size = text.size();
    qsizetype length = 0;
    qsizetype i = 0;
    while (i < size) {
        const int n = units_at(p, i, size);
        const uint16_t code = n == 1 ? encode[p[i]] : unencodable;
        const int width = code != unencodable && code >= 0x100 ? 2 : 1;
        // Stops before the character that would pass the limit. Example: with a limit of 3 and two
        // double-byte characters, the first fits at 2, the second would make 4, so one character
        // is kept. A surrogate pair is kept or dropped whole.
        if (length + width > max_bytes) break;
        length += width;
        i += n;
    }
    // When everything fits, the text itself is returned, so QString's implicit sharing needs no
    // copy.
    return i == size ? text : text.left(i);
}

}  // namespace tobrin
