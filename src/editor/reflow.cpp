#include "editor/reflow.h"

#include "platform/cp932.h"

namespace tobrin {

namespace {

constexpr char16_t cr = u'\r';
constexpr char16_t lf = u'\n';

// A line break after one of these ends a sentence and stays.
bool is_sentence_end(QChar c) { return c == u'。' || c == u'｡' || c == u'」'; }

bool is_cut(QChar c, int cut_flags) {
    if (c == u'\t') return (cut_flags & reflow_cut::tabs) != 0;
    if (c == u' ' || c == u'\u3000') return (cut_flags & reflow_cut::spaces) != 0;
    return false;
}

// Columns of one UTF-16 unit; ASCII and half-width katakana are single bytes in code page
// 932, so the common cases skip the conversion.
int columns(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) return 1;
    return cp932_char_width(c);
}

// A surrogate pair is one character, so that a break never splits it.
bool is_pair(const QChar* s, qsizetype n, qsizetype i) {
    return s[i].isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate();
}

}  // namespace

// The text is read left to right once: everything before the current character is final
// (removals and inserted breaks only ever happen at the current character), so the result
// is appended to `out` instead of rebuilding the text for every change.
QString reflow_text(const QString& text, int width, int cut_flags) {
    // A width below 1 would never let a character fit a line.
    if (text.isEmpty() || width < 1) return text;
    const qsizetype limit = 2 * qsizetype(width);
    const QChar* s = text.constData();
    const qsizetype n = text.size();

    QString out;
    out.reserve(n + n / 8 + 2);
    qsizetype i = 0;  // the text now reads out + text.mid(i)
    qsizetype count = 0;
    for (;;) {
        // A removable blank in the last position stays.
        if (cut_flags != 0)
            while (i + 1 < n && is_cut(s[i], cut_flags)) ++i;

        // Join the lines: the break goes unless a sentence ends before it or fewer than three
        // characters follow it. The character that moves up is not blank-cut.
        if (s[i] == cr && !out.isEmpty() && n - i - 1 >= 3 && !is_sentence_end(out.back()))
            i += s[i + 1] == lf ? 2 : 1;  // a lone CR must not take the next character with it

        const bool pair = is_pair(s, n, i);
        const QChar ch = s[i];
        if (ch == cr || ch == lf)
            count = 0;
        else
            count += pair ? 2 : columns(ch);  // each half of a pair was one "?" byte

        if (count > limit) {
            // It does not fit: break before it and take it again at the start of the line.
            out += u"\r\n";
            count = 0;
            continue;
        }
        const qsizetype len = pair ? 2 : 1;
        out.append(s + i, len);
        i += len;
        if (i >= n) break;
        // An exactly full line breaks after its last character unless a break follows.
        if (count == limit && s[i] != cr) {
            out += u"\r\n";
            count = 0;
        }
    }
    return out;
}

}  // namespace tobrin
