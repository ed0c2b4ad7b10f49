#include "platform/euc_jp.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/text_file.h"

namespace tobrin {

namespace {

bool is_euc_byte(uint8_t b) { return b >= 0xA1 && b <= 0xFE; }
bool is_half_width_kana(uint8_t b) { return b >= 0xA1 && b <= 0xDF; }

// Bytes of the well-formed EUC-JP character at p[0, size); 0 when there is none.
int euc_character_length(const uint8_t* p, qsizetype size) {
    if (p[0] < 0x80) return 1;
    if (p[0] == 0x8E) return size >= 2 && is_half_width_kana(p[1]) ? 2 : 0;
    if (p[0] == 0x8F) return size >= 3 && is_euc_byte(p[1]) && is_euc_byte(p[2]) ? 3 : 0;
    if (is_euc_byte(p[0])) return size >= 2 && is_euc_byte(p[1]) ? 2 : 0;
    return 0;
}

struct IconvClose {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};

}  // namespace

bool looks_like_euc_jp(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const qsizetype size = bytes.size();
    bool any = false;
    for (qsizetype i = 0; i < size;) {
        const int n = euc_character_length(p + i, size - i);
        if (n == 0) return false;
        any = any || n > 1;
        i += n;
    }
    return any;
}

QString from_euc_jp(QByteArrayView bytes) {
    // glibc's EUC-JP-MS holds the NEC and IBM extensions that boards written on Windows use.
    iconv_t cd = iconv_open("UTF-16LE", "EUC-JP-MS");
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-16LE", "EUC-JP");
    if (cd == reinterpret_cast<iconv_t>(-1)) return decode_text(bytes);
    const std::unique_ptr<void, IconvClose> converter(cd);

    // Each byte gives at most one UTF-16 unit.
    QString out(bytes.size(), Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t in_left = static_cast<size_t>(bytes.size());
    char* out_at = reinterpret_cast<char*>(out.data());
    size_t out_left = static_cast<size_t>(out.size()) * 2;
    while (in_left > 0) {
        if (iconv(cd, &in, &in_left, &out_at, &out_left) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) break;  // cannot happen: one unit per byte at most
        // A byte that begins no character (or a character cut by the end): one U+FFFD.
        const auto* p = reinterpret_cast<const uint8_t*>(in);
        const int n = euc_character_length(p, static_cast<qsizetype>(in_left));
        const size_t skip = n > 0 ? static_cast<size_t>(n) : 1;
        const char16_t replacement = 0xFFFD;
        std::memcpy(out_at, &replacement, 2);
        out_at += 2;
        out_left -= 2;
        in += std::min(skip, in_left);
        in_left -= std::min(skip, in_left);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate((out_at - reinterpret_cast<char*>(out.data())) / 2);
    return out;
}

QString decode_japanese_text(QByteArrayView bytes) {
    TextEncoding encoding = TextEncoding::Utf8;
    QString text = decode_text(bytes, LineEnds::Keep, &encoding);
    if (encoding == TextEncoding::Cp932 && looks_like_euc_jp(bytes)) return from_euc_jp(bytes);
    return text;
}

}  // namespace tobrin
