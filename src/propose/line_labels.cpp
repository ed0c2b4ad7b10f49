/*
 * Classifies how a captured line begins. Blanks and control characters are trimmed from both ends
 * first. A line that is one rule character repeated is a rule. Otherwise, within the first twenty
 * characters, the first digit or closing mark decides the label. A short line with neither is a
 * label as a whole.
 */
#include "propose/line_labels.h"

namespace tobrin {

namespace {
constexpr qsizetype longest_label = 20;
constexpr qsizetype longest_number_prefix = 6;
constexpr qsizetype shortest_rule = 4;

// Counts tabs, CR, LF and other control characters as blanks, along with the ideographic space.
bool is_blank(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x3000; }

bool is_digit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19);
}

bool is_rule_char(QChar c) {
    static const QString rules = QStringLiteral("-=＝－─━*＊_~～#＃+");
    return rules.contains(c);
}
}  // namespace

// Underscore counts as part of a value, so "user_name" is not split.
bool is_separator_char(QChar c) { return !c.isLetterOrNumber() && c != QLatin1Char('_'); }

bool is_closing_mark(QChar c) {
    static const QString marks = QStringLiteral(":：]】>＞》』」");
    return marks.contains(c);
}

LineLabel line_label(QStringView line) {
    qsizetype s = 0;
    qsizetype e = line.size();
    while (s < e && is_blank(line[s])) ++s;
    while (e > s && is_blank(line[e - 1])) --e;
    if (s == e) return {};

    const QChar first = line[s];
    if (is_rule_char(first) && e - s >= shortest_rule) {
        qsizetype i = s;
        while (i < e && line[i] == first) ++i;
        if (i == e) return {LabelKind::Rule, line.mid(s, e - s).toString(), s, e};
    }

    const qsizetype limit = std::min(e, s + longest_label);
    for (qsizetype i = s; i < limit; ++i) {
        const QChar c = line[i];
        if (is_digit(c)) {
            // A leading digit gives no label. "No. 12" gives "No." once the blank before the digit
            // is dropped. "Message number 5" gives none, because its digit comes fifteen
            // characters in.
            if (i == s || i - s > longest_number_prefix) return {};
            qsizetype to = i;
            while (to > s && is_blank(line[to - 1])) --to;
            return {LabelKind::Label, line.mid(s, to - s).toString(), s, to};
        }
        if (is_closing_mark(c))
            return {LabelKind::Label, line.mid(s, i + 1 - s).toString(), s, i + 1};
    }
    // Reached only when no digit or closing mark came within the limit. A longer line like this is
    // text, not a label.
    if (e - s > longest_label) return {};
    return {LabelKind::Label, line.mid(s, e - s).toString(), s, e};
}

}  // namespace tobrin
