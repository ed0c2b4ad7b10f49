#include "threads/thread_html.h"

#include <optional>

namespace tobrin {

namespace {

bool is_letter(QChar c, char lower) {
    return c == QLatin1Char(lower) || c == QLatin1Char(lower - 32);
}

// Whether the inside of a tag ("br", "BR /", "br class=x") is a line break.
bool is_line_break(QStringView tag) {
    if (tag.size() < 2 || !is_letter(tag[0], 'b') || !is_letter(tag[1], 'r')) return false;
    return tag.size() == 2 || tag[2] == QLatin1Char('/') || tag[2].isSpace();
}

int digit_value(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return 99;
}

std::optional<char32_t> numeric_reference(QStringView digits, int base) {
    if (digits.isEmpty() || digits.size() > (base == 16 ? 6 : 7)) return std::nullopt;
    char32_t value = 0;
    for (QChar c : digits) {
        const int d = digit_value(c.unicode());
        if (d >= base) return std::nullopt;
        value = value * base + static_cast<char32_t>(d);
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return value;
}

// The character an entity's name ("gt", "#62", "#x3E") stands for.
std::optional<char32_t> entity(QStringView name) {
    if (name == u"gt") return U'>';
    if (name == u"lt") return U'<';
    if (name == u"amp") return U'&';
    if (name == u"quot") return U'"';
    if (name.size() < 2 || name[0] != QLatin1Char('#')) return std::nullopt;
    if (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'))
        return numeric_reference(name.mid(2), 16);
    return numeric_reference(name.mid(1), 10);
}

// Longest entity written between "&" and ";": "#x10FFFF".
constexpr qsizetype longest_entity = 8;

}  // namespace

QString html_field_text(QStringView field) {
    const qsizetype size = field.size();
    qsizetype next = 0;  // the first "<" or "&"
    while (next < size && field[next] != QLatin1Char('<') && field[next] != QLatin1Char('&'))
        ++next;
    if (next == size) return field.toString();

    QString out;
    out.reserve(size);
    out.append(field.left(next));
    for (qsizetype i = next; i < size;) {
        const QChar c = field[i];
        if (c == QLatin1Char('<')) {
            const qsizetype close = field.indexOf(QLatin1Char('>'), i + 1);
            if (close < 0) {
                out.append(field.mid(i));
                break;
            }
            if (is_line_break(field.mid(i + 1, close - i - 1).trimmed()))
                out.append(QLatin1String("\r\n"));
            i = close + 1;
        } else if (c == QLatin1Char('&')) {
            const qsizetype end = field.mid(i + 1, longest_entity + 1).indexOf(QLatin1Char(';'));
            const std::optional<char32_t> decoded =
                end > 0 ? entity(field.mid(i + 1, end)) : std::nullopt;
            if (decoded) {
                out.append(QStringView(QChar::fromUcs4(*decoded)));
                i += end + 2;
            } else {
                out.append(c);
                ++i;
            }
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

}  // namespace tobrin
