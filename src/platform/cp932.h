#pragma once
// Code page 932 (Shift-JIS as Windows has it): conversion, byte lengths and byte cuts.
#include <QByteArray>
#include <QString>

namespace tobrin {

// Encodes; characters that code page 932 cannot hold become "?" and *ok becomes false.
QByteArray to_cp932(const QString& text, bool* ok = nullptr);

// Decodes; invalid bytes become U+FFFD, never a failure.
QString from_cp932(const QByteArray& bytes);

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
