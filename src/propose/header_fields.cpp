#include "propose/header_fields.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <set>

#include "db/log_schema.h"
#include "platform/engine_error.h"
#include "propose/line_labels.h"

namespace tobrin {

namespace {

// A number or a date is a field of the line when this share of the lines has one.
constexpr double field_share = 0.8;
// Free text is split at a mark that stands once in this share of the lines.
constexpr double separator_share = 0.9;
constexpr int deepest_split = 2;

struct Span {
    qsizetype from = -1;
    qsizetype to = -1;
    bool found() const { return from >= 0; }
};

// What may be a date: year/month/day, month/day or 年月日, a weekday in brackets and a time
// after it. Whether it is one is for log creation's date reading to say.
const QRegularExpression& date_pattern() {
    static const QRegularExpression pattern(QStringLiteral(
        R"((?<![\d/:])(?:\d{2,4}[/\-]\d{1,2}[/\-]\d{1,2}|\d{2,4}年\d{1,2}月\d{1,2}日|\d{1,2}/\d{1,2}))"
        R"((?![\d/])(?:\s*[(（][^)）\s]{1,2}[)）])?(?:\s*\d{1,2}:\d{2}(?::\d{2})?(?![\d:]))?)"));
    return pattern;
}

// The date in the line: one with a time before one without, else the last.
Span find_date(const QString& value, const DateContext& dates) {
    Span best;
    bool best_timed = false;
    QRegularExpressionMatchIterator it = date_pattern().globalMatch(value);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString found = m.captured(0);
        if (!reads_as_date(found, dates)) continue;
        const bool timed = found.contains(QLatin1Char(':'));
        if (!best.found() || timed || !best_timed) {
            best = {m.capturedStart(0), m.capturedEnd(0)};
            best_timed = timed;
        }
    }
    return best;
}

bool is_blank(QChar c) { return c == QLatin1Char(' ') || c.unicode() == 0x3000; }

// Separators that may stand between two values: ones with a blank (" / ", "] "), or bars.
bool separates_values(QStringView run) {
    return std::any_of(run.begin(), run.end(), is_blank) ||
           std::all_of(run.begin(), run.end(),
                       [](QChar c) { return c == QLatin1Char('|') || c.unicode() == 0xFF5C; });
}

// Digits at the start ("#" before them allowed) that stand as a value of their own: not
// the start of a date, a time or of a word ("12345@example").
Span find_number(const QString& value) {
    qsizetype i = value.startsWith(QLatin1Char('#')) ? 1 : 0;
    const qsizetype first = i;
    while (i < value.size() && value[i].isDigit()) ++i;
    if (i == first) return {};
    qsizetype e = i;
    while (e < value.size() && is_separator_char(value[e])) ++e;
    if (e < value.size() && !separates_values(QStringView(value).mid(i, e - i))) return {};
    if (i < value.size() && QStringLiteral("/:-年").contains(value[i])) return {};
    return {0, i};
}

// The separator characters every text begins with (ends with).
QString common_separators(const std::vector<QString>& texts, bool at_end) {
    if (texts.empty()) return {};
    const QString& first = texts.front();
    qsizetype n = first.size();
    for (const QString& t : texts) {
        qsizetype i = 0;
        while (i < n && i < t.size() &&
               (at_end ? first[first.size() - 1 - i] == t[t.size() - 1 - i] : first[i] == t[i]))
            ++i;
        n = i;
    }
    qsizetype i = 0;
    while (i < n && is_separator_char(at_end ? first[first.size() - 1 - i] : first[i])) ++i;
    return at_end ? first.right(i) : first.left(i);
}

// What every text begins with up to a label's closing mark ("題名：", "ID:") and the blanks
// after it; without such a mark, the separator characters they all begin with.
QString common_label(const std::vector<QString>& texts) {
    const QString* first = nullptr;
    qsizetype n = 0;
    for (const QString& t : texts) {
        if (t.isEmpty()) continue;
        if (!first) {
            first = &t;
            n = t.size();
            continue;
        }
        qsizetype i = 0;
        while (i < n && i < t.size() && (*first)[i] == t[i]) ++i;
        n = i;
    }
    if (!first) return {};
    qsizetype end = n;
    while (end > 0 && !is_closing_mark((*first)[end - 1])) --end;
    if (end == 0) return common_separators({*first, first->left(n)}, false);
    while (end < n && is_blank((*first)[end])) ++end;
    return first->left(end);
}

// Closing brackets (and blanks) that every text ends with: ")" after "(ID:…".
QString common_closing(const std::vector<QString>& texts) {
    const QString trail = common_separators(texts, true);
    const bool brackets = std::all_of(trail.begin(), trail.end(), [](QChar c) {
        return is_blank(c) || QStringLiteral(")）]】>＞」』").contains(c);
    });
    return brackets && !trail.trimmed().isEmpty() ? trail : QString();
}

// A run of separator characters inside the texts that stands exactly once in nearly every
// one of them; the longest such run, or "".
QString repeated_separator(const std::vector<QString>& texts) {
    std::map<QString, int> once;
    int filled = 0;
    for (const QString& t : texts) {
        if (t.isEmpty()) continue;
        ++filled;
        std::set<QString> runs;
        for (qsizetype i = 1; i < t.size(); ++i) {
            if (!is_separator_char(t[i])) continue;
            qsizetype e = i;
            while (e < t.size() && is_separator_char(t[e])) ++e;
            // Between two words only, and never a mark inside a word ("bbs.example").
            if (e < t.size() && separates_values(QStringView(t).mid(i, e - i)))
                runs.insert(t.mid(i, e - i));
            i = e;
        }
        for (const QString& run : runs)
            if (t.count(run) == 1) ++once[run];
    }
    QString best;
    for (const auto& [run, n] : once)
        if (n >= separator_share * filled && run.size() > best.size()) best = run;
    return best;
}

void split_free(std::vector<QString> texts, QString opening, std::vector<HeaderField>& fields,
                int depth) {
    // A label after a separator ("(ID:") belongs to the separator that opens the value.
    if (!opening.isEmpty()) {
        const QString label = common_label(texts);
        if (!label.isEmpty()) {
            for (QString& t : texts)
                if (t.startsWith(label)) t.remove(0, label.size());
            opening += label;
        }
    }
    const QString separator = depth < deepest_split ? repeated_separator(texts) : QString();
    if (separator.isEmpty()) {
        fields.push_back({opening, texts});
        return;
    }
    std::vector<QString> before;
    std::vector<QString> after;
    for (const QString& t : texts) {
        const qsizetype i = t.indexOf(separator);
        before.push_back(i < 0 ? t : t.left(i));
        after.push_back(i < 0 ? QString() : t.mid(i + separator.size()));
    }
    fields.push_back({opening, before});
    split_free(after, separator, fields, depth + 1);
}

bool any_filled(const std::vector<QString>& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
}

// Free text where most lines have some: text in only a few lines is not a field of its own.
bool mostly_filled(const std::vector<QString>& texts) {
    const auto filled =
        std::count_if(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
    return filled > 0 && filled * 2 >= static_cast<qsizetype>(texts.size());
}

}  // namespace

bool reads_as_date(const QString& text, const DateContext& dates) {
    // Most texts are not dates; one without a digit cannot be.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) return false;
    QString piece = text;
    DupKeys keys;
    try {
        process_piece(piece, log_schema::field_date(), keys, dates);
    } catch (const EngineError&) {
        return false;
    }
    return !piece.isEmpty();
}

bool reads_as_number(const QString& text) {
    const qsizetype first = text.startsWith(QLatin1Char('#')) ? 1 : 0;
    if (text.size() == first) return false;
    for (qsizetype i = first; i < text.size(); ++i)
        if (!text[i].isDigit()) return false;
    return true;
}

std::vector<HeaderField> split_header(const std::vector<QString>& values,
                                      const DateContext& dates) {
    std::vector<QString> filled;
    for (const QString& v : values)
        if (!v.isEmpty()) filled.push_back(v);
    if (filled.empty() || filled.size() * 2 < values.size()) return {{QString(), values}};

    std::vector<Span> numbers;
    std::vector<Span> found_dates;
    int with_number = 0;
    int with_date = 0;
    for (const QString& v : filled) {
        numbers.push_back(find_number(v));
        found_dates.push_back(find_date(v, dates));
        if (numbers.back().found()) ++with_number;
        if (found_dates.back().found()) ++with_date;
    }
    const double share = field_share * static_cast<double>(filled.size());
    const bool has_number = with_number >= share;
    const bool has_date = with_date >= share;

    std::vector<HeaderField> fields;
    if (!has_number && !has_date) {
        const QString closing = common_closing(filled);
        for (QString& t : filled) t.chop(closing.size());
        split_free(filled, QString(), fields, 0);
        if (!closing.isEmpty()) fields.push_back({closing, {}, true});
        return fields;
    }

    // The parts of the lines that have what most lines have; the others are left out.
    std::vector<QString> number_values, middles, date_values, tails;
    for (size_t i = 0; i < filled.size(); ++i) {
        const QString& v = filled[i];
        const Span n = numbers[i];
        const Span d = found_dates[i];
        if ((has_number && !n.found()) || (has_date && !d.found())) continue;
        const qsizetype from = has_number ? n.to : 0;
        const qsizetype to = has_date ? d.from : v.size();
        if (to < from) continue;
        if (has_number) number_values.push_back(v.left(n.to));
        middles.push_back(v.mid(from, to - from));
        if (has_date) {
            date_values.push_back(v.mid(d.from, d.to - d.from));
            tails.push_back(v.mid(d.to));
        }
    }
    if (middles.empty()) return {{QString(), values}};

    QString pending;  // separators that will open the next value
    const auto add = [&](std::vector<QString> samples) {
        fields.push_back({pending, std::move(samples)});
        pending.clear();
    };
    if (has_number) add(number_values);

    const bool one_separator =
        std::all_of(middles.begin(), middles.end(),
                    [&](const QString& m) { return m == middles.front(); }) &&
        std::all_of(middles.front().begin(), middles.front().end(), is_separator_char);
    if (one_separator) {
        pending += middles.front();
    } else {
        const QString lead = has_number ? common_label(middles) : QString();
        std::vector<QString> rest;
        for (const QString& m : middles) rest.push_back(m.mid(lead.size()));
        const QString trail = has_date ? common_separators(rest, true) : QString();
        for (QString& r : rest) r.chop(std::min(r.size(), trail.size()));
        pending += lead;
        if (mostly_filled(rest)) {
            split_free(rest, pending, fields, 0);
            pending.clear();
        }
        pending += trail;
    }

    if (has_date) {
        add(date_values);
        if (any_filled(tails)) {
            const QString lead = common_separators(tails, false);
            std::vector<QString> rest;
            for (const QString& t : tails) rest.push_back(t.mid(lead.size()));
            pending += lead;
            if (mostly_filled(rest)) {
                split_free(rest, pending, fields, 0);
                pending.clear();
            }
        }
    }
    if (!pending.isEmpty()) fields.push_back({pending, {}, true});
    // A value that no separator opens cannot be cut apart from the one before it.
    for (size_t f = 1; f < fields.size(); ++f)
        if (fields[f].opening.isEmpty()) return {{QString(), values}};
    return fields;
}

}  // namespace tobrin
