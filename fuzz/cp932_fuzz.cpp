// Code page 932 both ways: a text decoded from bytes encodes back to bytes that decode to
// the same text whenever every character could be held (any text's encoding is stable: a
// few characters, such as U+00A3, are written as their full-width look-alike, as Windows
// does), byte lengths agree with the encoding, and a byte cut is the longest start that
// fits without half a character.
#include <cstdint>

#include "platform/cp932.h"
#include "support/fuzz_check.h"

using namespace tobrin;

namespace {

// Units of the character at i: a surrogate pair is one character.
qsizetype char_size(const QString& text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

void check_text(const QString& text, bool decoded_from_bytes, int max_bytes) {
    bool ok = true;
    const QByteArray encoded = to_cp932(text, &ok);
    FUZZ_CHECK(ok == cp932_can_encode(text));
    FUZZ_CHECK(cp932_length(text) == encoded.size());
    if (ok && decoded_from_bytes) FUZZ_CHECK(from_cp932(encoded) == text);
    if (ok) FUZZ_CHECK(to_cp932(from_cp932(encoded)) == encoded);

    const QString cut = cut_cp932(text, max_bytes);
    FUZZ_CHECK(text.startsWith(cut));
    FUZZ_CHECK(cp932_length(cut) <= max_bytes);
    if (cut.size() < text.size()) {
        FUZZ_CHECK(cut.isEmpty() || !cut.back().isHighSurrogate() ||
                   !text[cut.size()].isLowSurrogate());
        const QString one_more = text.left(cut.size() + char_size(text, cut.size()));
        FUZZ_CHECK(cp932_length(one_more) > max_bytes);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tobrin::fuzz::FuzzInput input(data, size);
    const uint8_t choice = input.byte();
    const int max_bytes = input.byte();
    const QByteArray bytes = input.rest();
    if ((choice & 1) != 0) {
        // Text typed or pasted: any UTF-16 units.
        check_text(tobrin::fuzz::utf16_text(bytes), false, max_bytes);
        return 0;
    }
    const QString decoded = from_cp932(bytes);
    FUZZ_CHECK(decoded.size() <= bytes.size());
    QString streamed;
    qsizetype used = 0;
    // Decoding in two pieces, as files are read, gives the text decoded at once.
    const qsizetype split = bytes.isEmpty() ? 0 : choice % bytes.size();
    used = decode_cp932(bytes.constData(), split, true, [&](char16_t c) { streamed += QChar(c); });
    decode_cp932(bytes.constData() + used, bytes.size() - used, false,
                 [&](char16_t c) { streamed += QChar(c); });
    FUZZ_CHECK(streamed == decoded);
    check_text(decoded, true, max_bytes);
    return 0;
}
