/*
 * Reads and writes the program's date-time values and makes them as UTC QDateTime. cdate first
 * tries the program's own "yyyy/mm/dd h:n:ss" form digit by digit. Otherwise it splits the text
 * into tokens (numbers, separators, AM/PM words) and lets Parser read an optional date and then an
 * optional time; a text with only a time gets day zero as its date. make_date is the one range
 * check that every reader ends in. date_text, format_date and storage_date_text write values back,
 * and the last two read the fields through date_parts.
 */
#include "platform/dates.h"

#include <array>

namespace tobrin {

namespace {

// The old run time's day zero: a value with only a time of day carries this date.
constexpr int zero_year = 1899, zero_month = 12, zero_day = 30;

// Which fields mean something depends on kind: symbol only for Symbol, value and digits only for
// Number. digits counts the digits as typed, leading zeros included, so full_year treats "05" as
// two digits but "005" as a year written out.
struct Token {
    enum Kind : uint8_t { Number, Symbol, Morning, Afternoon } kind;
    char16_t symbol;  // '/', '-', ':', 年, 月, 日, 時, 分, 秒
    int value;
    int digits;
};

// Any more tokens fail the parse. The longest form the parser accepts, y年m月d日 h時m分s秒 with 午後,
// takes 13.
constexpr int max_tokens = 16;

// Blanks include the ideographic space U+3000.
bool is_blank(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; }

// Full-width ASCII forms U+FF01 to U+FF5E shift to their ASCII counterparts by a fixed offset, so
// full-width digits, separators and letters parse like half-width ones.
char16_t narrow(char16_t c) {
    return c >= 0xFF01 && c <= 0xFF5E ? static_cast<char16_t>(c - 0xFEE0) : c;
}

bool is_letter_ci(char16_t c, char16_t lower) {
    // lower - 0x20 is the upper-case ASCII letter, so 'a' matches 'a', 'A' and their full-width
    // forms.
    return narrow(c) == lower || narrow(c) == lower - 0x20;
}

// Splits the text into numbers, separators and AM/PM words; false on anything else.
bool tokenize(const QString& text, std::array<Token, max_tokens>& tokens, int& count) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = p + text.size();
    // Line ends and other control characters may surround a piece cut from a capture.
    auto is_edge = [](char16_t c) { return c <= 0x20 || c == 0x3000; };
    while (p < end && is_edge(*p)) ++p;
    while (end > p && is_edge(end[-1])) --end;
    count = 0;
    while (p < end) {
        const char16_t c = narrow(*p);
        if (is_blank(c)) {
            ++p;
            continue;
        }
        // Checked before a token slot is taken, so a 17th token fails the parse instead of writing
        // past the array.
        if (count == max_tokens) return false;
        Token& t = tokens[count++];
        if (c >= u'0' && c <= u'9') {
            t = {Token::Number, 0, 0, 0};
            while (p < end) {
                const char16_t d = narrow(*p);
                if (d < u'0' || d > u'9') break;
                // A number of more than four digits fails the whole text, which also keeps value
                // far from int overflow.
                if (++t.digits > 4) return false;
                t.value = t.value * 10 + (d - u'0');
                ++p;
            }
            continue;
        }
        switch (c) {
            case u'/':
            case u'-':
            case u':':
            case u'年':
            case u'月':
            case u'日':
            case u'時':
            case u'分':
            case u'秒':
                t = {Token::Symbol, c, 0, 0};
                ++p;
                continue;
            case u'午':
                // 午 must be followed by 前 (morning) or 後 (afternoon); 午 alone fails the parse.
                if (end - p >= 2 && (p[1] == u'前' || p[1] == u'後')) {
                    t = {p[1] == u'前' ? Token::Morning : Token::Afternoon, 0, 0, 0};
                    p += 2;
                    continue;
                }
                return false;
            default:
                // A Latin a or p must be followed directly by m, in either case: "AM", "pm" and
                // "Am" all work, but a lone "a" fails.
                if ((is_letter_ci(c, u'a') || is_letter_ci(c, u'p')) && end - p >= 2 &&
                    is_letter_ci(p[1], u'm')) {
                    t = {is_letter_ci(c, u'a') ? Token::Morning : Token::Afternoon, 0, 0, 0};
                    p += 2;
                    continue;
                }
                return false;
        }
    }
    return true;
}

class Parser {
  public:
    Parser(const std::array<Token, max_tokens>& tokens, int count)
        : m_tokens(tokens), m_count(count) {}

    bool at_end() const { return m_at == m_count; }
    bool number_at(int i) const { return i < m_count && m_tokens[i].kind == Token::Number; }
    bool symbol_at(int i, char16_t s) const {
        return i < m_count && m_tokens[i].kind == Token::Symbol && m_tokens[i].symbol == s;
    }
    bool take_symbol(char16_t s) {
        if (!symbol_at(m_at, s)) return false;
        ++m_at;
        return true;
    }
    const Token* take_number() { return number_at(m_at) ? &m_tokens[m_at++] : nullptr; }
    // Returns the Token::Kind value as an int. Morning and Afternoon are both nonzero, so 0 means
    // there was no such word.
    int take_meridiem() {
        if (m_at < m_count &&
            (m_tokens[m_at].kind == Token::Morning || m_tokens[m_at].kind == Token::Afternoon))
            return m_tokens[m_at++].kind;
        return 0;
    }
    int position() const { return m_at; }

    // y/m/d, y-m-d, m/d, m-d, y年m月d日, m月d日. year is 0 when the text gives none.
    bool date(const Token*& year, const Token*& month, const Token*& day) {
        year = nullptr;
        if (!number_at(m_at)) return false;
        // The first separator decides the form: "2024/3/5" reads year, month and day, and "3/5"
        // reads month and day. Both separators must be the same: in "2024/3-5" the date stops at
        // month 2024 and day 3, and the leftover "-5" then fails as a time.
        if (symbol_at(m_at + 1, u'/') || symbol_at(m_at + 1, u'-')) {
            const char16_t sep = m_tokens[m_at + 1].symbol;
            // A time follows m/d when the number after it is followed by ':' or 時.
            if (!number_at(m_at + 2)) return false;
            if (symbol_at(m_at + 3, sep) && number_at(m_at + 4)) {
                year = &m_tokens[m_at];
                month = &m_tokens[m_at + 2];
                day = &m_tokens[m_at + 4];
                m_at += 5;
            } else {
                month = &m_tokens[m_at];
                day = &m_tokens[m_at + 2];
                m_at += 3;
            }
            return true;
        }
        // Japanese form: an optional y年 first, then m月d日, which must be there.
        if (symbol_at(m_at + 1, u'年')) {
            year = &m_tokens[m_at];
            m_at += 2;
        }
        if (!number_at(m_at) || !symbol_at(m_at + 1, u'月') || !number_at(m_at + 2) ||
            !symbol_at(m_at + 3, u'日'))
            return false;
        month = &m_tokens[m_at];
        day = &m_tokens[m_at + 2];
        m_at += 4;
        return true;
    }

    // [AM] h:m[:s] [AM], h時[m分[s秒]], h AM (a bare number is not a time).
    bool time(int& hour, int& minute, int& second) {
        // An AM/PM word may stand before the hour or after the time, but not in both places.
        const int before = take_meridiem();
        const Token* h = take_number();
        if (!h) return false;
        hour = h->value;
        minute = 0;
        second = 0;
        bool separated = true;
        if (take_symbol(u':')) {
            const Token* m = take_number();
            if (!m) return false;
            minute = m->value;
            if (take_symbol(u':')) {
                const Token* s = take_number();
                if (!s) return false;
                second = s->value;
            }
        } else if (take_symbol(u'時')) {
            if (const Token* m = take_number()) {
                if (!take_symbol(u'分')) return false;
                minute = m->value;
                if (const Token* s = take_number()) {
                    if (!take_symbol(u'秒')) return false;
                    second = s->value;
                }
            }
        } else {
            // A bare number with no ':' or 時 after it counts as a time only with an AM/PM word, as
            // in "3 PM".
            separated = false;
        }
        const int after = take_meridiem();
        if (before && after) return false;
        const int meridiem = before ? before : after;
        if (!separated && !meridiem) return false;
        // The hour is checked only at the end, so "25:00" passes here and fails at the last check.
        if (minute > 59 || second > 59) return false;
        if (meridiem) {
            if (hour > 12) return false;
            // 12-hour conversion: "3 PM" gives 15, "12 AM" gives 0 and "12 PM" stays 12. Any hour
            // above 12 with an AM/PM word fails.
            if (meridiem == Token::Afternoon && hour < 12)
                hour += 12;
            else if (meridiem == Token::Morning && hour == 12)
                hour = 0;
        }
        return hour <= 23;
    }

  private:
    const std::array<Token, max_tokens>& m_tokens;
    int m_count;
    int m_at = 0;
};

int full_year(const Token& year) { return tobrin::full_year(year.value, year.digits); }

// Writes the decimal digits left-padded with zeros up to width; width 1 adds no padding.
void append_number(QString& out, int value, int width) {
    char16_t digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 8);
    for (int i = n; i < width; ++i) out.append(QChar(u'0'));
    while (n > 0) out.append(QChar(digits[--n]));
}

bool is_zero_date(const QDate& d) {
    return d.year() == zero_year && d.month() == zero_month && d.day() == zero_day;
}

}  // namespace

// A year outside 100 to 9999, a time out of range, or an impossible day such as 2023/2/29 gives an
// invalid QDateTime. Valid values are made in UTC, so no zone shift applies to them.
QDateTime make_date(int year, int month, int day, int hour, int minute, int second) {
    // The old date type spans the years 100 to 9999.
    if (year < 100 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return QDateTime();
    const QDate date(year, month, day);
    if (!date.isValid()) return QDateTime();
    return QDateTime(date, QTime(hour, minute, second), Qt::UTC);
}

namespace {
// The form the program writes itself, "yyyy/mm/dd h:n:ss" (the keys of log creation),
// read digit by digit; anything else, or a part out of range, goes the general way.
std::optional<QDateTime> canonical_date(const QString& text) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype at = 0;
    // Reads between min_digits and max_digits digits, then requires the end character unless end
    // is 0. The position at is shared across calls, so the parts are read in order.
    const auto number = [&](int min_digits, int max_digits, char16_t end, int* out) {
        int value = 0, digits = 0;
        while (at < size && digits < max_digits && p[at] >= u'0' && p[at] <= u'9') {
            value = value * 10 + (p[at++] - u'0');
            ++digits;
        }
        if (digits < min_digits) return false;
        if (end != 0) {
            if (at >= size || p[at] != end) return false;
            ++at;
        }
        *out = value;
        return true;
    };
    int year, month, day, hour, minute, second;
    // Example: "2024/03/05 9:07:00" reads 2024, 03, 05, 9, 07 and 00 and ends exactly at the end
    // of the text. "2024/3/05 9:07:00" fails the two-digit month and goes to the tokenizer.
    if (!number(4, 4, u'/', &year) || !number(2, 2, u'/', &month) || !number(2, 2, u' ', &day) ||
        !number(1, 2, u':', &hour) || !number(1, 2, u':', &minute) || !number(2, 2, 0, &second) ||
        at != size)
        return std::nullopt;
    const QDateTime date = make_date(year, month, day, hour, minute, second);
    if (!date.isValid()) return std::nullopt;
    return date;
}

}  // namespace

std::optional<QDateTime> cdate(const QString& text, const QDate& today) {
    // Anything this fast path rejects is parsed again the general way, so it only saves time and
    // never turns a date away.
    if (const std::optional<QDateTime> date = canonical_date(text)) return date;
    std::array<Token, max_tokens> tokens;
    int count = 0;
    // A text of blanks only gives no tokens, so it is not a date.
    if (!tokenize(text, tokens, count) || count == 0) return std::nullopt;
    Parser parser(tokens, count);
    // The defaults are day zero at midnight, so a text with only a time keeps the day-zero date.
    int year = zero_year, month = zero_month, day = zero_day;
    int hour = 0, minute = 0, second = 0;
    // A number followed by ':' or 時 (or a morning/afternoon word) starts a time of day.
    const bool starts_with_time =
        tokens[0].kind != Token::Number || parser.symbol_at(1, u':') ||
        parser.symbol_at(1, u'時') ||
        (count > 1 && tokens[1].kind != Token::Number && tokens[1].kind != Token::Symbol);
    if (!starts_with_time) {
        const Token *y = nullptr, *m = nullptr, *d = nullptr;
        if (!parser.date(y, m, d)) return std::nullopt;
        // A date with no year takes today's year. A year of one or two digits is widened by
        // full_year: 24 becomes 2024 and 85 becomes 1985.
        year = y ? full_year(*y) : today.year();
        month = m->value;
        day = d->value;
    }
    // After a date a time may follow. Whatever is left must be a time, and the time must use up
    // the rest.
    if (!parser.at_end() && !parser.time(hour, minute, second)) return std::nullopt;
    if (!parser.at_end()) return std::nullopt;
    QDateTime value = make_date(year, month, day, hour, minute, second);
    if (!value.isValid()) return std::nullopt;
    return value;
}

DateParts date_parts(const QDateTime& value) {
    if (value.timeSpec() != Qt::UTC) {  // a wall-clock time of some zone: as it shows
        const QDate d = value.date();
        const QTime t = value.time();
        return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
    }
    // Days and seconds from the epoch, then the civil date of the day (the proleptic
    // Gregorian calendar QDate uses) by the era arithmetic of H. Hinnant's days_from_civil.
    const int64_t msecs = value.toMSecsSinceEpoch();
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder; it is
    // moved into 0 to 86399999 and the day count is stepped back by one.
    int64_t days = msecs / 86'400'000;
    int64_t in_day = msecs % 86'400'000;
    if (in_day < 0) {
        in_day += 86'400'000;
        --days;
    }
    // Adding 719468 moves day 0 from 1970-01-01 to 0000-03-01, so the computed years begin in
    // March and the leap day falls at the end of a year.
    days += 719'468;
    // An era is 400 years, or 146097 days. Subtracting 146096 first makes the division round down
    // for negative day counts.
    const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const int64_t day_of_era = days - era * 146'097;
    const int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    // Months are counted from March: 0 is March and 11 is February.
    const int64_t shifted_month = (5 * day_of_year + 2) / 153;
    DateParts parts;
    parts.day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    parts.month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    // January and February belong to the next civil year, hence the +1. Example: the epoch gives
    // days 719468, era 4, day_of_era 135080, year_of_era 369, day_of_year 306 and shifted_month
    // 10, so 1970, month 1, day 1.
    parts.year = static_cast<int>(year_of_era + era * 400 + (parts.month <= 2 ? 1 : 0));
    const int64_t seconds = in_day / 1000;
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

bool is_date(const QString& text, const QDate& today) { return cdate(text, today).has_value(); }

QString date_text(const QDateTime& value) {
    if (!value.isValid()) return QString();
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    out.reserve(19);
    const bool midnight = t.hour() == 0 && t.minute() == 0 && t.second() == 0;
    // Day zero marks a value with only a time, so only the time is written, as "9:05:00". On any
    // other day, midnight writes only the date, "2024/03/05".
    if (!is_zero_date(d)) {
        append_number(out, d.year(), 4);
        out.append(QChar(u'/'));
        append_number(out, d.month(), 2);
        out.append(QChar(u'/'));
        append_number(out, d.day(), 2);
        if (midnight) return out;
        out.append(QChar(u' '));
    }
    append_number(out, t.hour(), 1);
    out.append(QChar(u':'));
    append_number(out, t.minute(), 2);
    out.append(QChar(u':'));
    append_number(out, t.second(), 2);
    return out;
}

QString format_date(const QDateTime& value, const QString& pattern) {
    if (!value.isValid()) return QString();
    // An empty pattern and the named formats map to the forms below; the names match in any case.
    if (pattern.isEmpty() || pattern.compare(u"General Date", Qt::CaseInsensitive) == 0)
        return date_text(value);
    if (pattern.compare(u"Short Date", Qt::CaseInsensitive) == 0)
        return format_date(value, QStringLiteral("yyyy/mm/dd"));
    if (pattern.compare(u"Long Time", Qt::CaseInsensitive) == 0)
        return format_date(value, QStringLiteral("h:nn:ss"));
    // The fields come from date_parts, so a UTC value is formatted in UTC.
    const DateParts p = date_parts(value);
    QString out;
    out.reserve(pattern.size() + 4);
    const qsizetype size = pattern.size();
    for (qsizetype i = 0; i < size;) {
        const char16_t c = pattern[i].unicode();
        const char16_t lower = c >= u'A' && c <= u'Z' ? c + 0x20 : c;
        // A quoted run is copied without its quotes; a quote that is never closed runs to the end
        // of the pattern.
        if (c == u'"') {  // quoted literal
            qsizetype close = pattern.indexOf(QChar(u'"'), i + 1);
            if (close < 0) close = size;
            out.append(QStringView(pattern).mid(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        // A backslash copies the next character as it is. A lone backslash at the very end falls
        // through to the literal case below and is copied itself.
        if (c == u'\\' && i + 1 < size) {
            out.append(pattern[i + 1]);
            i += 2;
            continue;
        }
        if (lower != u'y' && lower != u'm' && lower != u'd' && lower != u'h' && lower != u'n' &&
            lower != u's') {
            out.append(pattern[i]);
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < size && (pattern[i + run].unicode() | 0x20) == lower) ++run;
        i += run;
        // A run of two or more letters pads to two digits; a single letter writes the number
        // unpadded, so "h" gives 9 and "hh" gives 09. m is always the month and n the minute.
        const int width = run >= 2 ? 2 : 1;
        switch (lower) {
            case u'y':
                // A run of y means different things by length: "yyy" or longer writes the
                // four-digit year, "yy" its last two digits, and a single "y" the day of the year.
                if (run >= 3)
                    append_number(out, p.year, 4);
                else if (run == 2)
                    append_number(out, p.year % 100, 2);
                else
                    append_number(out, QDate(p.year, p.month, p.day).dayOfYear(), 1);
                break;
            case u'm':
                append_number(out, p.month, width);
                break;
            case u'd':
                append_number(out, p.day, width);
                break;
            case u'h':
                append_number(out, p.hour, width);
                break;
            case u'n':
                append_number(out, p.minute, width);
                break;
            case u's':
                append_number(out, p.second, width);
                break;
        }
    }
    return out;
}

QString storage_date_text(const QDateTime& value) {
    if (!value.isValid()) return QString();
    return storage_date_text(date_parts(value));
}

QString storage_date_text(const DateParts& p) {
    // Written into a fixed buffer: this runs for every message an import looks up.
    char16_t out[19];
    const auto put = [&out](int at, int number, int width) {
        // Fills width digits from right to left, so a number with more digits than width keeps
        // only its low ones.
        for (int i = width - 1; i >= 0; --i, number /= 10) out[at + i] = u'0' + number % 10;
    };
    put(0, p.year, 4);
    out[4] = u'-';
    put(5, p.month, 2);
    out[7] = u'-';
    put(8, p.day, 2);
    out[10] = u' ';
    put(11, p.hour, 2);
    out[13] = u':';
    put(14, p.minute, 2);
    out[16] = u':';
    put(17, p.second, 2);
    return QString(reinterpret_cast<const QChar*>(out), 19);
}

std::optional<QDateTime> parse_storage_date(const QString& text) {
    // "YYYY-MM-DD HH:MM:SS"; a bare "YYYY-MM-DD" (or a 'T' between) from other tools too.
    const qsizetype size = text.size();
    // Only the two exact lengths are read: 10 for a bare date and 19 with a time. Anything else,
    // such as fractional seconds, fails.
    if (size != 10 && size != 19) return std::nullopt;
    auto field = [&](int at, int length, int* out) {
        int v = 0;
        for (int i = at; i < at + length; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        *out = v;
        return true;
    };
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!field(0, 4, &year) || text[4] != u'-' || !field(5, 2, &month) || text[7] != u'-' ||
        !field(8, 2, &day))
        return std::nullopt;
    if (size == 19 &&
        ((text[10] != u' ' && text[10] != u'T') || !field(11, 2, &hour) || text[13] != u':' ||
         !field(14, 2, &minute) || text[16] != u':' || !field(17, 2, &second)))
        return std::nullopt;
    // A bare date gets midnight. make_date rejects impossible values such as month 13.
    QDateTime value = make_date(year, month, day, hour, minute, second);
    if (!value.isValid()) return std::nullopt;
    return value;
}

int full_year(int year, int digits) {
    // Three or more typed digits take the year as written. With two or fewer the pivot is 30: 29
    // gives 2029, 30 gives 1930 and 5 gives 2005.
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

}  // namespace tobrin
