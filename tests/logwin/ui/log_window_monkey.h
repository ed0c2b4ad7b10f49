#pragma once
// The widget-free half of the Log window's monkey test: the steps a simulated user takes
// (with a text form to print and read back), the random source that picks them, the model of
// what every stored message must hold, and the shortening of a failing run.
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tobrin::test::monkey {

// ---- Steps -------------------------------------------------------------------------------

enum class Act {
    click_row,       // row, how: plain / shift / ctrl
    edit_cell,       // row (-1: the current cell), field, how: append / replace, text, end
    type_header,     // field, how: append / replace, text
    type_body,       // how: append / replace, text ('|' is Enter)
    arrow,           // how: first / previous / next / last
    sort_key,        // index: Option2(index)
    sort_direction,  // how: asc / desc
    sheet,           // the data sheet toggle
    search,          // field, how: and / or / eq, end: button / enter, text: the word
    search_clear,    // how: menu / button
    pop,             // row right-clicked, how: copy / move-other / move-same / move-cancel /
                     // delete-yes / delete-no
    new_record,
    reflow,     // index: the width answered
    switch_db,  // how: the database's name
    reopen,     // the window closed and opened again
};

struct Step {
    Act act = Act::sheet;
    int row = -1;
    int index = 0;
    QString field;  // number / date / subject / poster / from
    QString how;
    QString end;
    QString text;
};

inline const std::vector<std::pair<Act, QString>>& act_names() {
    static const std::vector<std::pair<Act, QString>> names = {
        {Act::click_row, "click-row"},
        {Act::edit_cell, "edit-cell"},
        {Act::type_header, "type-header"},
        {Act::type_body, "type-body"},
        {Act::arrow, "arrow"},
        {Act::sort_key, "sort"},
        {Act::sort_direction, "sort-direction"},
        {Act::sheet, "sheet"},
        {Act::search, "search"},
        {Act::search_clear, "search-clear"},
        {Act::pop, "pop"},
        {Act::new_record, "new-record"},
        {Act::reflow, "reflow"},
        {Act::switch_db, "switch-db"},
        {Act::reopen, "reopen"},
    };
    return names;
}

inline QString quoted(const QString& text) { return u'"' + text + u'"'; }

// One line per step; typed texts never hold a double quote, so quoting needs no escapes.
inline QString step_text(const Step& s) {
    QString name;
    for (const auto& [act, n] : act_names())
        if (act == s.act) name = n;
    const QString row = s.row < 0 ? QStringLiteral("here") : QString::number(s.row);
    switch (s.act) {
        case Act::click_row:
            return name + u' ' + row + u' ' + s.how;
        case Act::edit_cell:
            return QStringList{name, row, s.field, s.how, quoted(s.text), s.end}.join(u' ');
        case Act::type_header:
            return QStringList{name, s.field, s.how, quoted(s.text)}.join(u' ');
        case Act::type_body:
            return QStringList{name, s.how, quoted(s.text)}.join(u' ');
        case Act::arrow:
        case Act::sort_direction:
        case Act::search_clear:
        case Act::switch_db:
            return name + u' ' + s.how;
        case Act::sort_key:
        case Act::reflow:
            return name + u' ' + QString::number(s.index);
        case Act::search:
            return QStringList{name, s.field, s.how, s.end, quoted(s.text)}.join(u' ');
        case Act::pop:
            return name + u' ' + row + u' ' + s.how;
        case Act::sheet:
        case Act::new_record:
        case Act::reopen:
            return name;
    }
    return name;
}

// Words of a step line; a quoted word runs to its closing quote.
inline QStringList step_words(const QString& line) {
    QStringList words;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i] == u' ') {
            ++i;
            continue;
        }
        if (line[i] == u'"') {
            const qsizetype close = line.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? line.size() : close;
            words << line.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        qsizetype end = line.indexOf(u' ', i);
        if (end < 0) end = line.size();
        words << line.mid(i, end - i);
        i = end;
    }
    return words;
}

inline std::optional<Step> parse_step(const QString& line) {
    const QStringList w = step_words(line.trimmed());
    if (w.isEmpty()) return std::nullopt;
    Step s;
    bool known = false;
    for (const auto& [act, n] : act_names())
        if (n == w[0]) {
            s.act = act;
            known = true;
        }
    if (!known) return std::nullopt;
    const auto word = [&w](int i) { return w.value(i); };
    const auto row = [&word](int i) { return word(i) == "here" ? -1 : word(i).toInt(); };
    switch (s.act) {
        case Act::click_row:
            s.row = row(1);
            s.how = word(2);
            break;
        case Act::edit_cell:
            s.row = row(1);
            s.field = word(2);
            s.how = word(3);
            s.text = word(4);
            s.end = word(5);
            break;
        case Act::type_header:
            s.field = word(1);
            s.how = word(2);
            s.text = word(3);
            break;
        case Act::type_body:
            s.how = word(1);
            s.text = word(2);
            break;
        case Act::arrow:
        case Act::sort_direction:
        case Act::search_clear:
        case Act::switch_db:
            s.how = word(1);
            break;
        case Act::sort_key:
        case Act::reflow:
            s.index = word(1).toInt();
            break;
        case Act::search:
            s.field = word(1);
            s.how = word(2);
            s.end = word(3);
            s.text = word(4);
            break;
        case Act::pop:
            s.row = row(1);
            s.how = word(2);
            break;
        case Act::sheet:
        case Act::new_record:
        case Act::reopen:
            break;
    }
    return s;
}

// ---- Random source -------------------------------------------------------------------------

// splitmix64: the same numbers for a seed on every platform and library.
class Rng {
  public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<size_t>(below(static_cast<int>(items.size())))];
    }

    // Lower-case letters and digits, blanks only inside: the duplicate test trims blanks at
    // the ends of stored texts, which the model would otherwise have to repeat.
    QString word(int min_length, int max_length) {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
        const int length = min_length + below(max_length - min_length + 1);
        QString text;
        for (int i = 0; i < length; ++i) {
            const bool inside = i > 0 && i + 1 < length;
            text += inside && chance(12) ? QChar(u' ') : letters[below(letters.size())];
        }
        return text;
    }

  private:
    uint64_t m_state;
};

// ---- The model -----------------------------------------------------------------------------

// The stored fields the test follows. Flg is left out: every search rewrites it in every row.
enum Field { bbs, number, subject, poster, from, date, body, field_count };

inline const std::array<const char*, field_count>& column_names() {
    static const std::array<const char*, field_count> names = {"BBS",    "番号",   "題名", "投稿者",
                                                               "フロム", "投稿日", "内容"};
    return names;
}

inline std::optional<Field> field_of_key(const QString& key) {
    static const std::map<QString, Field> keys = {{"number", number}, {"subject", subject},
                                                  {"poster", poster}, {"from", from},
                                                  {"date", date},     {"body", body}};
    const auto found = keys.find(key);
    if (found == keys.end()) return std::nullopt;
    return found->second;
}

using Row = std::array<QString, field_count>;  // a null QString is a Null field

// Null and "" are the same to a user; the model never needs to tell them apart.
inline bool same_value(const QString& a, const QString& b) { return a == b; }

// What a field may hold. One value is settled; several are an edit still pending in a box
// (the oldest is what the record held, the newest what the box shows): the field may hold
// any of them, but never go back to an older one, and must hold the newest once the record
// has been left. A copy taken while an edit was pending may have taken any of them and
// keeps the one it first shows.
struct FieldState {
    QStringList values;
    bool pinned_on_sight = false;

    bool pending() const { return values.size() > 1; }
    const QString& newest() const { return values.back(); }
    void set(const QString& value) {
        values = QStringList{value};
        pinned_on_sight = false;
    }
    void offer(const QString& value) {
        if (!same_value(values.back(), value)) values.append(value);
    }
};

struct Message {
    std::array<FieldState, field_count> fields;
};

inline Message message_of(const Row& row) {
    Message m;
    for (int f = 0; f < field_count; ++f) m.fields[f].set(row[f]);
    return m;
}

// A copy of a message as it may have been read while its edits were pending.
inline Message copy_of(const Message& original) {
    Message m = original;
    for (FieldState& f : m.fields) f.pinned_on_sight = f.pending();
    return m;
}

struct LogFile {
    QString name;  // as the folder tree shows it
    QString path;
    int64_t board_id = 0;  // the ID of the board's format in this file
    int64_t next_id = 1;   // the ID the next added message gets
    std::map<int64_t, Message> messages;
};

// A difference between the model and a database.
struct Difference {
    QString kind;  // wrong-value, lost-edit, missing-message, extra-message, ...
    QString text;
};

inline QString shown_value(const QString& value) {
    if (value.isNull()) return QStringLiteral("Null");
    QString text = value;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    return quoted(text);
}

inline QString shown_values(const QStringList& values) {
    QStringList shown;
    for (const QString& v : values) shown << shown_value(v);
    return shown.join(QStringLiteral(" or "));
}

// Compares the database's rows with the model. strict(id) says the message's record has been
// left (or the window closed): a pending edit must then be stored. Settles what was seen.
inline std::vector<Difference> compare(LogFile& model, const std::map<int64_t, Row>& rows,
                                       const std::function<bool(int64_t)>& strict) {
    std::vector<Difference> found;
    const QString where = model.name + QStringLiteral(": ");
    for (const auto& [id, message] : model.messages)
        if (!rows.count(id))
            found.push_back(
                {"missing-message", where + QStringLiteral("message %1 is gone").arg(id)});
    for (const auto& [id, row] : rows) {
        auto it = model.messages.find(id);
        if (it == model.messages.end()) {
            QStringList fields;
            for (int f = 0; f < field_count; ++f)
                fields << QString::fromUtf8(column_names()[f]) + u'=' + shown_value(row[f]);
            found.push_back(
                {"extra-message",
                 where + QStringLiteral("message %1 appeared: %2").arg(id).arg(fields.join(u' '))});
            continue;
        }
        for (int f = 0; f < field_count; ++f) {
            FieldState& state = it->second.fields[f];
            const QString& actual = row[f];
            qsizetype at = -1;
            for (qsizetype k = state.values.size() - 1; k >= 0 && at < 0; --k)
                if (same_value(state.values[k], actual)) at = k;
            const QString field = QString::fromUtf8(column_names()[f]);
            if (at < 0) {
                found.push_back({"wrong-value", where + QStringLiteral("message %1 %2 holds %3, "
                                                                       "expected %4")
                                                            .arg(id)
                                                            .arg(field, shown_value(actual),
                                                                 shown_values(state.values))});
                state.set(actual);  // one report per difference
                continue;
            }
            if (state.pinned_on_sight) {
                state.set(state.values[at]);
                continue;
            }
            if (at + 1 < state.values.size() && strict(id)) {
                found.push_back(
                    {"lost-edit",
                     where + QStringLiteral("message %1 %2 holds %3 after its record "
                                            "was left; the edit %4 was not stored")
                                 .arg(id)
                                 .arg(field, shown_value(actual), shown_value(state.newest()))});
                state.set(actual);
                continue;
            }
            state.values = state.values.mid(at);
        }
    }
    // What the database holds is what the model follows from here.
    for (const auto& [id, row] : rows)
        if (!model.messages.count(id)) model.messages[id] = message_of(row);
    std::erase_if(model.messages, [&rows](const auto& entry) { return !rows.count(entry.first); });
    return found;
}

// ---- Moving messages -----------------------------------------------------------------------

// Whether a message is stored by a move into target: its date must be a date, and the target
// must hold no message of its board and date whose subject and poster are the same (a Null
// there, or an empty key here, is the same as anything).
enum class MoveFate { moved, duplicate, error };

inline MoveFate move_fate(const Row& m, const std::optional<QString>& target_board,
                          const std::vector<Row>& target) {
    if (m[date].isEmpty()) return MoveFate::error;
    for (const Row& t : target) {
        if (target_board ? t[bbs] != *target_board : !t[bbs].isNull()) continue;
        if (t[date] != m[date]) continue;
        if (!m[subject].isEmpty() && !t[subject].isNull() && t[subject] != m[subject]) continue;
        if (!m[poster].isEmpty() && !t[poster].isNull() && t[poster] != m[poster]) continue;
        return MoveFate::duplicate;
    }
    return MoveFate::moved;
}

// ---- Shortening ----------------------------------------------------------------------------

// How many of the steps run before the fault shows again; nothing when it does not.
using FailingLength = std::function<std::optional<size_t>(const std::vector<Step>&)>;

// Delta debugging: fewer steps (in their order) that still fail, trying at most `budget`
// subsets. A fault usually needs the last steps and a few before them: the last steps alone
// are tried first, then each round tries the steps without one part, parts growing finer
// until no part can go; then single steps.
// A subset that fails before its end loses the steps after the failure.
inline std::vector<Step> shorten(std::vector<Step> steps, const FailingLength& failing_length,
                                 int budget) {
    const auto still_fails = [&failing_length](std::vector<Step>& subset) {
        const std::optional<size_t> length = failing_length(subset);
        if (!length) return false;
        subset.resize(*length);
        return true;
    };
    int tried = 0;
    // The last few steps alone often show it, and cost little to try.
    for (size_t keep = 4; keep < steps.size() && tried < budget; keep *= 2) {
        std::vector<Step> last(steps.end() - static_cast<std::ptrdiff_t>(keep), steps.end());
        ++tried;
        if (still_fails(last)) {
            steps = std::move(last);
            break;
        }
    }
    size_t parts = 2;
    while (steps.size() >= 2 && tried < budget) {
        const size_t chunk = (steps.size() + parts - 1) / parts;
        bool reduced = false;
        for (size_t start = 0; start < steps.size() && tried < budget; start += chunk) {
            std::vector<Step> rest(steps.begin(),
                                   steps.begin() + static_cast<std::ptrdiff_t>(start));
            rest.insert(
                rest.end(),
                steps.begin() + static_cast<std::ptrdiff_t>(std::min(steps.size(), start + chunk)),
                steps.end());
            if (rest.empty()) continue;
            ++tried;
            if (!still_fails(rest)) continue;
            steps = std::move(rest);
            parts = std::max<size_t>(parts - 1, 2);
            reduced = true;
            break;
        }
        if (reduced) continue;
        if (parts >= steps.size()) break;
        parts = std::min(steps.size(), parts * 2);
    }
    // Each single step once more, the earliest first.
    for (size_t i = 0; i < steps.size() && steps.size() > 1 && tried < budget;) {
        std::vector<Step> rest = steps;
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
        ++tried;
        if (still_fails(rest))
            steps = std::move(rest);
        else
            ++i;
    }
    return steps;
}

}  // namespace tobrin::test::monkey
