#pragma once
// The old run time's date conversion and formatting, so that every part of the program
// gets the same answers. A date is a QDateTime with the time zone Qt::UTC, used as a
// plain calendar date and wall-clock time (no time zone, no daylight saving).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tobrin {

// A date value (time zone UTC); invalid parts, or a year outside 100–9999, give an invalid
// QDateTime.
QDateTime make_date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The calendar date and wall-clock time of a date value, taken in one step (QDateTime's
// date() and time() each convert the value again).
struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
DateParts date_parts(const QDateTime& value);

// CDate: y/m/d, y-m-d, m/d (the year of `today`), y年m月d日, each optionally followed by
// h:m or h:m:s (24-hour; AM/PM/午前/午後 accepted). Two-digit years: 0–29 → 2000–2029,
// 30–99 → 1930–1999. Blanks and line ends around the text are ignored; years beyond two
// digits are taken as given (100–9999). Nothing when it is not a date. A time alone gives
// the old day zero, 1899/12/30, whose default text form shows only the time.
std::optional<QDateTime> cdate(const QString& text, const QDate& today = QDate::currentDate());

// A year as written, with `digits` digits: one or two digits are 0–29 → 2000–2029 and
// 30–99 → 1930–1999, as cdate reads them; more are taken as given.
int full_year(int year, int digits);

// IsDate with the same rules.
bool is_date(const QString& text, const QDate& today = QDate::currentDate());

// Default text form ("General Date", CStr): yyyy/mm/dd, then " h:nn:ss" when the time is
// not midnight (hour without leading zero). A value on day zero (a time alone) shows only
// "h:nn:ss"; an invalid value gives "".
QString date_text(const QDateTime& value);

// Format with the patterns in use: "yyyy/mm/dd h:n:ss", "/mm/dd h:n:ss", "hh:nn:ss",
// "General Date", "yyyy/mm/dd". Pattern letters: yyyy, mm (month), dd, h/hh, n/nn, s/ss.
QString format_date(const QDateTime& value, const QString& pattern);

// The form dates are stored in: "YYYY-MM-DD HH:MM:SS" (sortable, readable by any tool).
QString storage_date_text(const QDateTime& value);
QString storage_date_text(const DateParts& parts);
std::optional<QDateTime> parse_storage_date(const QString& text);

}  // namespace tobrin
