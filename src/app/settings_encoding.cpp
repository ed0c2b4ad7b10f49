/*
 * Encodes setting texts as code page 932, falls back to a marked UTF-8 form when that fails, and
 * parses stored decimal numbers. decode_setting_text tells the two forms apart by the leading mark
 * alone.
 */
#include "app/settings_encoding.h"

#include "platform/cp932.h"

namespace tobrin {

namespace {
const QByteArray utf8_mark("\xEF\xBB\xBF");
}

QByteArray encode_setting_text(const QString& text) {
    bool ok = true;
    QByteArray bytes = to_cp932(text, &ok);
    if (ok) return bytes;
    return utf8_mark + text.toUtf8();
}

QByteArray encode_setting_text(const QString& text, int max_bytes) {
    QByteArray bytes = encode_setting_text(text);
    if (bytes.size() <= max_bytes) return bytes;
    // A code page 932 result is encoded again from a text that cut_cp932 shortened to max_bytes,
    // instead of being cut byte by byte.
    if (!bytes.startsWith(utf8_mark)) return to_cp932(cut_cp932(text, max_bytes));
    // With room only for the mark or less, no character fits, so the result is empty.
    if (max_bytes <= utf8_mark.size()) return {};
    // Back off to the start of a UTF-8 sequence so no character is split.
    qsizetype end = max_bytes;
    while (end > utf8_mark.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    // The loop above stops at a lead byte. E.g. with max_bytes 10 and a three-byte character at
    // bytes 8 to 10, end falls from 10 to 8.
    bytes.truncate(end);
    return bytes;
}

QString decode_setting_text(const QByteArray& bytes) {
    if (bytes.startsWith(utf8_mark)) return QString::fromUtf8(bytes.mid(utf8_mark.size()));
    return from_cp932(bytes);
}

std::optional<qint64> parse_setting_number(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        // A sign counts only as the first character and only with more after it, so "-" alone is
        // rejected; " -12 " trims to "-12".
        const bool sign = i == 0 && (c == u'-' || c == u'+') && trimmed.size() > 1;
        if (!sign && !(c >= u'0' && c <= u'9')) return std::nullopt;
    }
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok, 10);
    // Digits beyond the range of qint64 make toLongLong fail, which gives nothing.
    if (!ok) return std::nullopt;
    return value;
}

}  // namespace tobrin
