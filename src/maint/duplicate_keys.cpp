#include "maint/duplicate_keys.h"

#include <QDate>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "db/log_schema.h"
#include "platform/progress.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"
#include "platform/text_compare.h"
#include "platform/value_text.h"

namespace tobrin {

using namespace log_schema;
using storage::StoredColumn;

namespace {

constexpr int64_t null_date = std::numeric_limits<int64_t>::min();
constexpr uint32_t null_text = 0;
constexpr int64_t rows_per_repaint = 4096;

// The number written at `at` in `width` digits; -1 if a character there is no digit.
int digits_at(const char* text, int at, int width) {
    int number = 0;
    for (int i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

// A valid date as the engine writes it, "YYYY-MM-DD HH:MM:SS", as the number YYYYMMDDhhmmss:
// two such dates are the same exactly when their numbers are. -1 for any other text.
int64_t storage_date_number(const StoredColumn& stored) {
    if (!stored.is_text() || stored.bytes != 19) return -1;
    const char* t = stored.text;
    if (t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':') return -1;
    const int year = digits_at(t, 0, 4);
    const int month = digits_at(t, 5, 2);
    const int day = digits_at(t, 8, 2);
    const int hour = digits_at(t, 11, 2);
    const int minute = digits_at(t, 14, 2);
    const int second = digits_at(t, 17, 2);
    if (year <= 0 || !QDate::isValid(year, month, day) || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return -1;
    return ((((int64_t(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 +
           second;
}

// Trailing half-width and full-width spaces (U+3000 is E3 80 80 in UTF-8) cut off; whether
// there were any.
bool cut_trailing_spaces(std::string& text) {
    const size_t before = text.size();
    for (;;) {
        if (!text.empty() && text.back() == ' ')
            text.pop_back();
        else if (text.size() >= 3 && text.compare(text.size() - 3, 3, "\xE3\x80\x80") == 0)
            text.resize(text.size() - 3);
        else
            return text.size() != before;
    }
}

struct KeyRow {
    int64_t id = 0;
    // A storage date's number; null_date; or -(k + 1) for the k-th date in another form.
    int64_t date = null_date;
    uint32_t subject = null_text;  // a kept text's number, null_text for Null
    uint32_t poster = null_text;
    bool present = false;
    bool flagged = false;
    bool subject_cut = false;
    bool poster_cut = false;
};

}  // namespace

struct DuplicateKeys::Data {
    std::vector<KeyRow> rows;
    std::vector<std::string> texts{std::string()};  // number 0: Null, compared as ""
    std::unordered_map<std::string, uint32_t> text_numbers;
    std::vector<QString> other_dates;  // dates in other forms, as value_text gives them
    const FieldInfo* date_field = nullptr;

    // Messages of a thread follow one another: the text of the message before is tried
    // first, then the kept ones; a new text is kept.
    uint32_t text_number(const std::string& text, uint32_t& last) {
        if (last != null_text && texts[last] == text) return last;
        if (const auto found = text_numbers.find(text); found != text_numbers.end())
            return last = found->second;
        texts.push_back(text);
        return last = text_numbers.emplace(text, uint32_t(texts.size() - 1)).first->second;
    }

    // The date's text as value_text gives it ("" for Null).
    QString date_text(int64_t date) const {
        if (date == null_date) return QString();
        if (date < 0) return other_dates[size_t(-date - 1)];
        const std::string stored =
            QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", int(date / 10000000000),
                              int(date / 100000000 % 100), int(date / 1000000 % 100),
                              int(date / 10000 % 100), int(date / 100 % 100), int(date % 100))
                .toStdString();
        return value_text(storage::read_stored(storage::stored_text(stored), *date_field));
    }

    bool same_date(int64_t date, int64_t previous) const {
        if (date == null_date) return false;
        if (date == previous) return true;
        if (date >= 0 && (previous >= 0 || previous == null_date)) return false;
        return text_equal(date_text(date), date_text(previous));
    }

    bool same_text(uint32_t text, uint32_t previous) const {
        if (text == null_text) return false;
        if (text == previous) return true;
        const std::string& a = texts[text];
        const std::string& b = texts[previous];
        return text_compare_utf8(a.data(), qsizetype(a.size()), b.data(), qsizetype(b.size())) == 0;
    }
};

namespace {

// The field's key text into `text`: the stored bytes of a text, the value's text form otherwise.
void read_key_text(const RowScan& scan, int index, std::string& text) {
    const StoredColumn stored = scan.stored(index);
    if (stored.is_text())
        text.assign(stored.text, size_t(stored.bytes));
    else
        text = value_text(scan.value(index)).toStdString();
}

}  // namespace

DuplicateKeys::DuplicateKeys(const Recordset& set, Progress& progress)
    : m(std::make_unique<Data>()) {
    m->rows.resize(size_t(set.record_count()));
    RowScan scan(set, {field_date(), field_subject(), field_poster(), field_flag()},
                 ScanWrites::None, ScanOrder::RowId);
    m->date_field = &scan.field(0);
    std::string text;
    uint32_t last_subject = null_text;
    uint32_t last_poster = null_text;
    for (int64_t read = 1; scan.next(); ++read) {
        const int64_t place = scan.position();
        if (place >= int64_t(m->rows.size())) continue;
        KeyRow& row = m->rows[size_t(place)];
        row.present = true;
        row.id = scan.row_id();
        const StoredColumn flag = scan.stored(3);
        row.flagged = flag.is_integer() ? flag.whole != 0 : scan.value(3).toBool();
        const StoredColumn date = scan.stored(0);
        if (!date.is_null()) {
            row.date = storage_date_number(date);
            if (row.date < 0) {
                m->other_dates.push_back(value_text(scan.value(0)));
                row.date = -int64_t(m->other_dates.size());
            }
        }
        if (!scan.stored(1).is_null()) {
            read_key_text(scan, 1, text);
            row.subject_cut = cut_trailing_spaces(text);
            row.subject = m->text_number(text, last_subject);
        }
        if (!scan.stored(2).is_null()) {
            read_key_text(scan, 2, text);
            row.poster_cut = cut_trailing_spaces(text);
            row.poster = m->text_number(text, last_poster);
        }
        if (read % rows_per_repaint == 0) progress.process_events();
    }
}

DuplicateKeys::~DuplicateKeys() = default;

int64_t DuplicateKeys::size() const { return int64_t(m->rows.size()); }

bool DuplicateKeys::present(int64_t place) const { return m->rows[size_t(place)].present; }

int64_t DuplicateKeys::row_id(int64_t place) const { return m->rows[size_t(place)].id; }

bool DuplicateKeys::flagged(int64_t place) const { return m->rows[size_t(place)].flagged; }

bool DuplicateKeys::repeats(int64_t place, int64_t previous) const {
    const KeyRow& row = m->rows[size_t(place)];
    const KeyRow none;
    const KeyRow& before = previous < 0 ? none : m->rows[size_t(previous)];
    return m->same_date(row.date, before.date) && m->same_text(row.subject, before.subject) &&
           m->same_text(row.poster, before.poster);
}

std::optional<QString> DuplicateKeys::cut_subject(int64_t place) const {
    const KeyRow& row = m->rows[size_t(place)];
    if (!row.subject_cut) return std::nullopt;
    return QString::fromStdString(m->texts[row.subject]);
}

std::optional<QString> DuplicateKeys::cut_poster(int64_t place) const {
    const KeyRow& row = m->rows[size_t(place)];
    if (!row.poster_cut) return std::nullopt;
    return QString::fromStdString(m->texts[row.poster]);
}

}  // namespace tobrin
