#include "propose/message_layout.h"

#include <QHash>
#include <algorithm>
#include <map>

#include "logmake/piece_processing.h"

namespace tobrin {

namespace {

constexpr int most_candidates = 24;
// A label belongs to the messages when it stands exactly once in this share of them.
constexpr double once_share = 0.8;

struct Line {
    qsizetype start = 0;
    qsizetype length = 0;
    LineLabel label;
    int id = -1;
};

bool is_blank(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x3000; }

// The lines of the text's first `limit` characters (the line that crosses it included).
std::vector<Line> split_lines(const QString& text, qsizetype limit) {
    std::vector<Line> lines;
    qsizetype p = 0;
    while (p < text.size() && p < limit) {
        qsizetype e = text.indexOf(QLatin1Char('\r'), p);
        if (e < 0) e = text.size();
        lines.push_back({p, e - p, line_label(QStringView(text).mid(p, e - p))});
        p = e + 1;
        if (p < text.size() && text[p] == QLatin1Char('\n')) ++p;
    }
    return lines;
}

// The labels of the lines as small numbers, with how often each occurs.
struct LabelTable {
    std::vector<QString> keys;
    std::vector<LabelKind> kinds;
    std::vector<int> counts;
};

LabelTable number_labels(std::vector<Line>& lines) {
    LabelTable table;
    QHash<QString, int> ids;
    for (Line& line : lines) {
        if (line.label.kind == LabelKind::None) continue;
        auto found = ids.constFind(line.label.key);
        if (found == ids.constEnd()) {
            found = ids.insert(line.label.key, static_cast<int>(table.keys.size()));
            table.keys.push_back(line.label.key);
            table.kinds.push_back(line.label.kind);
            table.counts.push_back(0);
        }
        line.id = *found;
        ++table.counts[static_cast<size_t>(line.id)];
    }
    return table;
}

struct Grouping {
    int opener = -1;          // the label that splits the text into messages
    std::vector<int> others;  // the labels that stand once in (nearly) every message
    int64_t score = -1;
};

// Tries each frequent label as the one that opens the messages and keeps the one under
// which the most other labels stand once per message.
Grouping group_labels(const std::vector<Line>& lines, const LabelTable& table) {
    std::vector<int> candidates;
    for (size_t id = 0; id < table.counts.size(); ++id)
        if (table.counts[id] >= 2) candidates.push_back(static_cast<int>(id));
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](int a, int b) { return table.counts[a] > table.counts[b]; });
    if (candidates.size() > most_candidates) candidates.resize(most_candidates);
    std::vector<int> slot_of(table.keys.size(), -1);
    for (size_t c = 0; c < candidates.size(); ++c) slot_of[candidates[c]] = static_cast<int>(c);

    Grouping best;
    for (const int opener : candidates) {
        const size_t n = static_cast<size_t>(table.counts[opener]);
        std::vector<uint8_t> seen(candidates.size() * n, 0);
        int64_t message = -1;
        for (const Line& line : lines) {
            if (line.id < 0) continue;
            if (line.id == opener) {
                ++message;
            } else if (message >= 0 && slot_of[line.id] >= 0) {
                uint8_t& s = seen[static_cast<size_t>(slot_of[line.id]) * n + message];
                if (s < 2) ++s;
            }
        }
        Grouping g{opener, {}, static_cast<int64_t>(n)};
        for (size_t c = 0; c < candidates.size(); ++c) {
            if (candidates[c] == opener) continue;
            const auto begin = seen.begin() + static_cast<qsizetype>(c * n);
            const int64_t once = std::count(begin, begin + static_cast<qsizetype>(n), uint8_t(1));
            if (once >= once_share * static_cast<double>(n)) {
                g.others.push_back(candidates[c]);
                g.score += once;
            }
        }
        if (g.score > best.score) best = g;
    }
    return best;
}

// The order of the labels within a message that most messages share, beginning with opener.
std::vector<int> usual_order(const std::vector<Line>& lines, const Grouping& g,
                             const std::vector<bool>& in_message) {
    const size_t k = g.others.size() + 1;
    std::map<std::vector<int>, int> orders;
    std::vector<int> current;
    const auto close = [&] {
        std::vector<int> sorted = current;
        std::sort(sorted.begin(), sorted.end());
        if (current.size() == k && std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
            ++orders[current];
    };
    bool started = false;
    for (const Line& line : lines) {
        if (line.id < 0 || !in_message[line.id]) continue;
        if (line.id == g.opener) {
            if (started) close();
            started = true;
            current.assign(1, line.id);
        } else if (started) {
            current.push_back(line.id);
        }
    }
    if (started) close();
    std::vector<int> order;
    int most = 0;
    for (const auto& [o, n] : orders)
        if (n > most) most = n, order = o;
    return order;
}

QString blanks_after(QStringView line, qsizetype from) {
    qsizetype i = from;
    while (i < line.size() && (line[i] == QLatin1Char(' ') || line[i] == QLatin1Char('\t') ||
                               line[i].unicode() == 0x3000))
        ++i;
    return line.mid(from, i - from).toString();
}

QString common_start(const QString& a, const QString& b) {
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return a.left(i);
}

QStringView trimmed_view(QStringView s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && is_blank(s[b])) ++b;
    while (e > b && is_blank(s[e - 1])) --e;
    return s.mid(b, e - b);
}

}  // namespace

bool LayoutItem::has_inline_value() const {
    const auto filled = std::count_if(inline_values.begin(), inline_values.end(),
                                      [](const QString& v) { return !v.isEmpty(); });
    return !inline_values.empty() && filled * 2 >= static_cast<qsizetype>(inline_values.size());
}

MessageLayout find_message_layout(const QString& text, qsizetype learn_limit, int sample_limit) {
    MessageLayout layout;
    std::vector<Line> lines = split_lines(text, learn_limit);
    const LabelTable table = number_labels(lines);
    const Grouping g = group_labels(lines, table);
    if (g.opener < 0) {
        layout.failure =
            QStringLiteral("記事ごとに繰り返す見出し行が見つからないため、書式を提案できません。");
        return layout;
    }
    std::vector<bool> in_message(table.keys.size(), false);
    in_message[g.opener] = true;
    for (const int id : g.others) in_message[id] = true;
    const std::vector<int> order = usual_order(lines, g, in_message);
    if (order.empty()) {
        layout.failure =
            QStringLiteral("見出し行の並びが記事ごとに揃わないため、書式を提案できません。");
        return layout;
    }
    const int k = static_cast<int>(order.size());
    std::vector<int> place(table.keys.size(), -1);
    for (int i = 0; i < k; ++i) place[order[i]] = i;

    // The lines of the message labels in text order.
    std::vector<int> seq;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].id >= 0 && in_message[lines[i].id]) seq.push_back(i);
    const auto id_at = [&](size_t j) { return lines[seq[j]].id; };
    const auto follows_order = [&](size_t j, size_t length) {
        const int r = place[id_at(j)];
        for (size_t t = 0; t < length; ++t)
            if (id_at(j + t) != order[(r + t) % k]) return false;
        return true;
    };
    // The first place from which the labels run in their order: what comes before is not
    // yet the messages (a menu may begin its lines like the messages do).
    size_t j0 = seq.size();
    for (size_t j = 0; j + k <= seq.size(); ++j) {
        if (follows_order(j, std::min(seq.size() - j, size_t(2 * k)))) {
            j0 = j;
            break;
        }
    }
    if (j0 == seq.size()) {
        layout.failure =
            QStringLiteral("見出し行の並びが記事ごとに揃わないため、書式を提案できません。");
        return layout;
    }

    // Sample whole messages: the values after each label and the lines up to the next one.
    std::vector<LayoutItem> by_place(static_cast<size_t>(k));
    std::vector<bool> blanks_known(static_cast<size_t>(k), false);
    std::vector<QString> blanks(static_cast<size_t>(k));
    const int r0 = place[id_at(j0)];
    int sampled = 0;
    for (size_t j = j0; j + k <= seq.size() && sampled < sample_limit;) {
        if (!follows_order(j, k) || place[id_at(j)] != r0) {
            ++j;
            while (j < seq.size() && place[id_at(j)] != r0) ++j;
            continue;
        }
        for (int t = 0; t < k; ++t) {
            const Line& line = lines[seq[j + t]];
            const size_t p = static_cast<size_t>((r0 + t) % k);
            const QStringView view = QStringView(text).mid(line.start, line.length);
            const QString after = blanks_after(view, line.label.to);
            blanks[p] = blanks_known[p] ? common_start(blanks[p], after) : after;
            blanks_known[p] = true;
            by_place[p].inline_values.push_back(trim_blanks(view.mid(line.label.to).toString(), 3));
            const int next =
                j + t + 1 < seq.size() ? seq[j + t + 1] : static_cast<int>(lines.size());
            QString gap;
            if (next > seq[j + t] + 1) {
                const Line& a = lines[seq[j + t] + 1];
                const Line& b = lines[next - 1];
                gap = trim_blanks(text.mid(a.start, b.start + b.length - a.start), 3);
            }
            by_place[p].gaps.push_back(gap);
            ++by_place[p].messages;
        }
        ++sampled;
        j += k;
    }
    for (int p = 0; p < k; ++p) {
        LayoutItem& item = by_place[p];
        item.key = table.keys[order[p]];
        item.kind = table.kinds[order[p]];
        item.delimiter = item.kind == LabelKind::Rule ? item.key : item.key + blanks[p];
    }

    // The body: the longest free text that follows a label in most messages.
    int body = -1;
    qsizetype longest = 0;
    for (int p = 0; p < k; ++p) {
        qsizetype total = 0;
        qsizetype filled = 0;
        for (const QString& gap : by_place[p].gaps) {
            total += gap.size();
            if (!gap.isEmpty()) ++filled;
        }
        if (filled * 2 >= static_cast<qsizetype>(by_place[p].gaps.size()) && total > longest) {
            longest = total;
            body = p;
        }
    }

    // A message begins after the body: with the first label after it, or with a rule that
    // stands between the body and that label, whichever comes first in the text.
    std::vector<bool> may_open(static_cast<size_t>(k), false);
    if (body < 0) {
        may_open[r0] = true;
    } else {
        int p = (body + 1) % k;
        may_open[p] = true;
        for (int n = 1; n < k && table.kinds[order[p]] == LabelKind::Rule; ++n) {
            p = (p + 1) % k;
            may_open[p] = true;
        }
    }
    size_t js = j0;
    while (js < seq.size() && !may_open[place[id_at(js)]]) ++js;
    if (js == seq.size()) js = j0;
    const int opener = place[id_at(js)];
    for (int i = 0; i < k; ++i) layout.items.push_back(by_place[(opener + i) % k]);
    layout.body_item = body < 0 ? -1 : (body - opener + k) % k;
    const Line& first_line = lines[seq[js]];
    layout.first_message = first_line.start + first_line.label.from;
    for (size_t j = js; j < seq.size(); ++j)
        if (place[id_at(j)] == opener) ++layout.messages;

    // The opening delimiter found before the first message (in a menu, say) would start the
    // cutting there: a line just before the messages that occurs nowhere earlier skips it.
    const QString& opening = layout.items[0].delimiter;
    layout.start_marker_needed = text.indexOf(opening) < layout.first_message;
    if (layout.start_marker_needed) {
        for (int i = seq[js] - 1; i >= 0 && i >= seq[js] - 12; --i) {
            const QStringView line = QStringView(text).mid(lines[i].start, lines[i].length);
            const QStringView marker = trimmed_view(line);
            if (marker.isEmpty()) continue;
            const qsizetype at = lines[i].start + (marker.data() - line.data());
            if (text.indexOf(marker) != at) continue;
            if (text.indexOf(opening, at + marker.size()) != layout.first_message) continue;
            layout.start_marker = marker.toString();
            break;
        }
    }
    for (int i = 0; i < seq[js]; ++i) {
        const QStringView line =
            trimmed_view(QStringView(text).mid(lines[i].start, lines[i].length));
        if (!line.isEmpty()) {
            layout.heading = line.toString();
            break;
        }
    }
    return layout;
}

}  // namespace tobrin
