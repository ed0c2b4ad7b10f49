#pragma once
// Code page 932 (Shift-JIS as Windows has it): conversion, byte lengths and byte cuts.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace tobrin {

// Encodes; characters that code page 932 cannot hold become "?" and *ok becomes false.
QByteArray to_cp932(const QString& text, bool* ok = nullptr);

// Decodes; invalid bytes become U+FFFD, never a failure.
QString from_cp932(const QByteArray& bytes);

namespace cp932_tables {
// The character of each pair of bytes, indexed first << 8 | second: for a lead byte and a
// trail byte their double-byte character, for a lead byte and any other byte U+FFFD, for
// any other byte its own character.
const char16_t* by_pair();
// Per byte: bit 0 = a lead byte, bit 1 = a byte that can follow one.
const uint8_t* kinds();
}  // namespace cp932_tables

// Decodes bytes[0, size) and hands each character to put(char16_t), inline, so that what a
// caller does with it (say, making line ends CR LF) costs no call. Returns the bytes used:
// all, or all but a last lead byte whose trail may begin the next piece when `more` bytes
// follow. As from_cp932: a lead byte without a proper trail is one U+FFFD, and the byte
// after it stays itself.
template <class Put>
qsizetype decode_cp932(const char* bytes, qsizetype size, bool more, Put&& put) {
    const char16_t* const by_pair = cp932_tables::by_pair();
    const uint8_t* const kinds = cp932_tables::kinds();
    const auto* p = reinterpret_cast<const uint8_t*>(bytes);
    qsizetype i = 0;
    while (i + 1 < size) {
        const unsigned first = p[i];
        if (first < 0x80) {  // ASCII is itself: no table is read for it
            put(static_cast<char16_t>(first));
            ++i;
        } else if ((kinds[first] & 1) == 0) {
            put(by_pair[first << 8]);
            ++i;
        } else if (const unsigned second = p[i + 1]; (kinds[second] & 2) != 0) {
            put(by_pair[first << 8 | second]);
            i += 2;
        } else {
            put(by_pair[first << 8]);  // U+FFFD; the next byte stays itself
            ++i;
        }
    }
    if (i < size) {
        if ((kinds[p[i]] & 1) != 0 && more) return i;
        put(by_pair[p[i] << 8]);
        ++i;
    }
    return i;
}

// True when every character of the text can be written in code page 932.
bool cp932_can_encode(const QString& text);

// Bytes the text takes in code page 932 (a character it cannot hold counts 1, as "?"; a
// surrogate pair is one such character).
int cp932_length(const QString& text);

// Bytes one character takes: 2 for double-byte characters, 1 otherwise (a character code
// page 932 cannot hold, or half of a surrogate pair, counts 1). A table lookup.
int cp932_char_width(QChar c);

// The longest start of the text that takes at most max_bytes bytes; never half a character.
QString cut_cp932(const QString& text, int max_bytes);

}  // namespace tobrin
