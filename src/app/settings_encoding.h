#pragma once
// How texts are stored in tobrin.ini and tobrin2.ini: code page 932. A text that code
// page 932 cannot hold (a path with accented letters, say) is stored as a UTF-8 byte-order
// mark followed by UTF-8, so it is not lost; code page 932 never begins with those bytes.
#include <QByteArray>
#include <QString>
#include <optional>

namespace tobrin {

QByteArray encode_setting_text(const QString& text);

// The bytes of encode_setting_text, at most max_bytes long, never half a character.
QByteArray encode_setting_text(const QString& text, int max_bytes);

QString decode_setting_text(const QByteArray& bytes);

// A number stored as decimal text: an optional sign and digits, blanks around ignored.
// Nothing for any other text (a hand-edited value, say).
std::optional<qint64> parse_setting_number(const QString& text);

}  // namespace tobrin
