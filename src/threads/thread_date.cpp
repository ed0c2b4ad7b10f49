/*
 * Splits a post's date field into a sortable "yyyy/mm/dd hh:nn:ss" date and the text that follows
 * it. A small Cursor walks the trimmed field: y/m/d, an optional bracketed weekday, then an
 * optional time. Any failed step, or a value out of range, returns the whole trimmed field as rest
 * with no date.
 */
#include "threads/thread_date.h"

#include <QDate>

#include "platform/dates.h"

namespace tobrin {

namespace {

class Cursor {
  public:
    explicit Cursor(QStringView text) : m_text(text) {}

    // A number of 1 … max_digits digits; its digit count in *digits.
    bool number(int max_digits, int* value, int* digits = nullptr) {
        int n = 0, v = 0;
        // Reading stops at max_digits. For example, "2024123/…" reads 2024 and then fails at
        // take(u'/').
        while (m_at < m_text.size() && n < max_digits && is_digit(m_text[m_at])) {
            v = v * 10 + (m_text[m_at++].unicode() - u'0');
            ++n;
        }
        if (digits) *digits = n;
        *value = v;
        return n > 0;
    }
    bool take(char16_t c) {
        if (m_at >= m_text.size() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }
    void skip_blanks() {
        while (m_at < m_text.size() && (m_text[m_at] == u' ' || m_text[m_at] == u'\u3000')) ++m_at;
    }
    // "(月)" and the like: a bracket closed within a few characters.
    void skip_weekday() {
        if (m_at >= m_text.size() || m_text[m_at] != u'(') return;
        const qsizetype close = m_text.indexOf(u')', m_at);
        // "(月)" has close - at = 2 and "(Mon)" has 4, so both are skipped. A longer bracket stays,
        // and the end-of-word test later rejects the date.
        if (close > m_at && close - m_at <= 4) m_at = close + 1;
    }
    void skip_fraction() {
        if (!take(u'.')) return;
        while (m_at < m_text.size() && is_digit(m_text[m_at])) ++m_at;
    }
    // The date must end at whitespace or at the field's end, so "2024/01/15x" gives no date.
    bool at_end_of_word() const { return m_at == m_text.size() || m_text[m_at].isSpace(); }
    qsizetype at() const { return m_at; }
    void set_at(qsizetype at) { m_at = at; }

  private:
    static bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }
    QStringView m_text;
    qsizetype m_at = 0;
};

QString two_digits(int value) { return QString::number(value).rightJustified(2, u'0'); }

}  // namespace

PostDate split_date_field(QStringView field) {
    const QStringView trimmed = field.trimmed();
    PostDate no_date{QString(), trimmed.toString()};
    Cursor c(trimmed);
    int year = 0, year_digits = 0, month = 0, day = 0;
    // A year of one, two or four digits is accepted, and three digits are refused.
    if (!c.number(4, &year, &year_digits) || year_digits == 3 || !c.take(u'/') ||
        !c.number(2, &month) || !c.take(u'/') || !c.number(2, &day))
        return no_date;
    year = full_year(year, year_digits);
    c.skip_weekday();
    int hour = 0, minute = 0, second = 0;
    const qsizetype before_time = c.at();
    c.skip_blanks();
    // Minutes alone complete a time; a second and its fraction are optional.
    if (c.number(2, &hour) && c.take(u':') && c.number(2, &minute)) {
        if (c.take(u':') && c.number(2, &second)) c.skip_fraction();
    } else {
        hour = minute = second = 0;
        // A partial time returns the cursor to before the blanks. For example, "2024/01/15 ID:ab"
        // keeps its date, has rest "ID:ab" and gets time 00:00:00.
        c.set_at(before_time);
    }
    // Years below 1000 have no stored form that sorts with the others.
    if (!c.at_end_of_word() || year < 1000 || !QDate::isValid(year, month, day) || hour > 23 ||
        minute > 59 || second > 59)
        return no_date;
    PostDate date;
    // For example, "2024/1/5 9:07" becomes "2024/01/05 09:07:00".
    date.date = QString::number(year) + u'/' + two_digits(month) + u'/' + two_digits(day) + u' ' +
                two_digits(hour) + u':' + two_digits(minute) + u':' + two_digits(second);
    // rest is whatever follows the date and time (or the weekday), without the blanks at its ends.
    date.rest = trimmed.mid(c.at()).trimmed().toString();
    return date;
}

}  // namespace tobrin
