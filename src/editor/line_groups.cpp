#include "editor/line_groups.h"

namespace tobrin {

namespace {

constexpr char16_t line_separator = u'\u2028';
constexpr char16_t paragraph_separator = u'\u2029';

inline bool is_line_end(char16_t c) { return c == u'\n' || c == u'\r' || c == paragraph_separator; }

}  // namespace

bool holds_line_separator(QStringView text) { return text.contains(QChar(line_separator)); }

QString grouped_lines(QString text, qsizetype block_chars) {
    // The text never grows (a CR LF becomes one character): it is rewritten where it lies.
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    const char16_t* const end = begin + text.size();
    char16_t* to = begin;
    char16_t* block = begin;
    for (const char16_t* in = begin; in < end; ++in) {
        const char16_t c = *in;
        if (!is_line_end(c)) {
            *to++ = c;
            continue;
        }
        if (c == u'\r' && in + 1 < end && in[1] == u'\n') ++in;
        if (to - block >= block_chars) {
            *to++ = u'\n';
            block = to;
        } else {
            *to++ = line_separator;
        }
    }
    text.truncate(to - begin);
    return text;
}

QString text_with_crlf(QStringView raw, bool grouped) {
    const auto ends_line = [grouped](char16_t c) {
        return c == paragraph_separator || (grouped && c == line_separator);
    };
    const char16_t* in = raw.utf16();
    const qsizetype size = raw.size();
    qsizetype ends = 0;
    for (qsizetype i = 0; i < size; ++i) ends += ends_line(in[i]);
    QString out(size + ends, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i) {
        if (ends_line(in[i])) {
            *to++ = u'\r';
            *to++ = u'\n';
        } else {
            *to++ = in[i];
        }
    }
    return out;
}

}  // namespace tobrin
