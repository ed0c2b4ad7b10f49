#include "platform/text_file.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QFile>
#include <QSaveFile>

#include "platform/cp932.h"

namespace tobrin {

namespace {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values
// beyond U+10FFFF); *non_ascii tells whether any byte was above 7F.
bool is_valid_utf8(const uint8_t* p, qsizetype size, bool* non_ascii) {
    *non_ascii = false;
    qsizetype i = 0;
    while (i < size) {
        const uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        *non_ascii = true;
        int length;
        uint8_t low = 0x80, high = 0xBF;  // range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + length > size) return false;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (int k = 2; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

QString char_name(const QString& text, qsizetype i) {
    const char32_t code = QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size() &&
                                  text[i + 1].isLowSurrogate()
                              ? QChar::surrogateToUcs4(text[i], text[i + 1])
                              : text[i].unicode();
    const QString shown = QChar::isSurrogate(code) ? QString() : QString::fromUcs4(&code, 1);
    const QString hex = QString::number(static_cast<uint>(code), 16).toUpper();
    return QStringLiteral("「%1」(U+%2)").arg(shown, hex.rightJustified(4, QChar(u'0')));
}

}  // namespace

QString decode_text(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return QString::fromUtf8(bytes.constData() + 3, size - 3);
    // Text saved as "Unicode" by Windows editors carries a UTF-16 mark; code page 932
    // never begins with FF FE or FE FF.
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (size - 2) / 2);
    if (size >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        QString text((size - 2) / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = QChar(static_cast<char16_t>(p[2 + 2 * i] << 8 | p[3 + 2 * i]));
        return text;
    }
    bool non_ascii = false;
    if (is_valid_utf8(p, size, &non_ascii)) {
        if (non_ascii) return QString::fromUtf8(bytes);
        return QString::fromLatin1(bytes);  // plain ASCII reads the same either way
    }
    return from_cp932(bytes);
}

bool read_text_file(const QString& path, QString* text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    if (text) *text = decode_text(bytes);
    return true;
}

namespace {
// The first index from `from` on where one of the next characters may be below U+000E;
// `size` when none is.
qsizetype skip_above_line_ends(const char16_t* p, qsizetype from, qsizetype size) {
#if defined(__SSE2__)
    const __m128i limit = _mm_set1_epi16(0x000D);
    const __m128i zero = _mm_setzero_si128();
    while (from + 8 <= size) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from));
        // Saturating subtraction leaves 0 exactly where a character is U+000D or below.
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(chars, limit), zero);
        if (_mm_movemask_epi8(low) != 0) return from;
        from += 8;
    }
#else
    while (from + 4 <= size) {
        uint64_t four;
        std::memcpy(&four, p + from, sizeof four);
        if (((four - 0x000E000E000E000EULL) & ~four & 0x8000800080008000ULL) != 0) return from;
        from += 4;
    }
#endif
    return from;
}
}  // namespace

QString normalise_line_ends(const QString& text) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    // Most captured texts either have CR LF throughout or none; find the first lone end.
    // Several characters are tested at once for anything below U+000E, which only line
    // ends and a few controls are.
    qsizetype i = 0;
    for (;;) {
        i = skip_above_line_ends(p, i, size);
        const qsizetype stop = std::min(size, i + 8);
        bool lone = false;
        for (; i < stop; ++i) {
            if (p[i] == u'\n') {
                lone = true;
                break;
            }
            if (p[i] == u'\r') {
                if (i + 1 < size && p[i + 1] == u'\n') {
                    ++i;
                } else {
                    lone = true;
                    break;
                }
            }
        }
        if (lone || i >= size) break;
    }
    if (i >= size) return text;
    QString out;
    out.reserve(size + size / 8 + 2);
    out.append(QStringView(p, i));
    for (; i < size; ++i) {
        const char16_t c = p[i];
        if (c == u'\r') {
            out.append(QStringLiteral("\r\n"));
            if (i + 1 < size && p[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out.append(QStringLiteral("\r\n"));
        } else {
            out.append(QChar(c));
        }
    }
    return out;
}

bool write_text_file_cp932(const QString& path, const QString& text, QString* error) {
    bool ok = false;
    const QByteArray bytes = to_cp932(text, &ok);
    if (!ok) {
        // Name the first character that cannot be held, and its line, before writing.
        qsizetype line = 1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c == u'\n' || (c == u'\r' && !(i + 1 < text.size() && text[i + 1] == u'\n')))
                ++line;
            const qsizetype n =
                QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                    ? 2
                    : 1;
            if (!cp932_can_encode(text.mid(i, n))) {
                if (error)
                    *error = QStringLiteral(
                                 "%1 行目の文字 %2 はシフト JIS で保存できないため、"
                                 "ファイルに書き込めませんでした。")
                                 .arg(line)
                                 .arg(char_name(text, i));
                return false;
            }
            i += n - 1;
        }
    }
    if (!write_file_replacing(path, bytes)) {
        if (error) *error = QStringLiteral("ファイル %1 に書き込めませんでした。").arg(path);
        return false;
    }
    return true;
}

bool write_file_replacing(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace tobrin
