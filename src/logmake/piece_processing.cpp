#include "logmake/piece_processing.h"

#include "db/log_schema.h"
#include "platform/criteria.h"
#include "platform/dates.h"
#include "platform/engine_error.h"

namespace tobrin {

using namespace log_schema;

namespace {
bool is_blank(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x3000; }

// Drops a weekday in brackets after the date: the bracket and the two characters after
// it become one blank ("98/04/01(水) 12:34" → "98/04/01  12:34").
void remove_weekday(QString& piece) {
    qsizetype b = piece.indexOf(QLatin1Char('('));
    if (b < 0) b = piece.indexOf(QChar(0xFF08));  // full-width "（"
    if (b < 0) return;
    if (piece.size() - b - 1 < 2) throw EngineError(error_number::invalid_argument);
    piece = piece.left(b) + QLatin1Char(' ') + piece.mid(b + 3);
}

QString normalise_date(QString& piece, const DateContext& dates) {
    remove_weekday(piece);
    piece = quote_criteria(piece);
    const std::optional<QDateTime> date = cdate(piece, dates.today);
    if (!date) throw EngineError(error_number::type_mismatch);
    // "yyyy/mm/dd h:n:ss", written directly: this runs for every message of a capture.
    DateParts p = date_parts(*date);
    // A capture holds no future messages: a day after the base day is of the year before.
    // (The corrected year is written without leading zeros.)
    const bool corrected =
        dates.base_date.isValid() && QDate(p.year, p.month, p.day) > dates.base_date;
    if (corrected) --p.year;
    // Val of the text is its year, never 0 for a date the conversion accepted; the test
    // stays for a year written as 0.
    if (p.year == 0) return QString();
    char16_t d[24];
    qsizetype n = 0;
    const auto append = [&d, &n](int value, int width, char16_t after) {
        if (width == 4 || value >= 1000) d[n++] = char16_t(u'0' + value / 1000 % 10);
        if (width == 4 || value >= 100) d[n++] = char16_t(u'0' + value / 100 % 10);
        if (width >= 2 || value >= 10) d[n++] = char16_t(u'0' + value / 10 % 10);
        d[n++] = char16_t(u'0' + value % 10);
        if (after) d[n++] = after;
    };
    append(p.year, corrected ? 1 : 4, u'/');
    append(p.month, 2, u'/');
    append(p.day, 2, u' ');
    append(p.hour, 1, u':');
    append(p.minute, 1, u':');
    append(p.second, 2, 0);
    return QString(reinterpret_cast<const QChar*>(d), n);
}
}  // namespace

QString trim_blanks(const QString& text, int sides) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    if (sides & 1)
        while (begin < end && is_blank(text[begin])) ++begin;
    if (sides & 2)
        while (end > begin && is_blank(text[end - 1])) --end;
    if (begin == 0 && end == text.size()) return text;
    return text.mid(begin, end - begin);
}

QStringView without_blanks(QStringView text) {
    qsizetype end = text.size();
    while (end > 0 && is_blank(text[end - 1])) --end;
    qsizetype begin = 0;
    while (begin < end && is_blank(text[begin])) ++begin;
    return text.sliced(begin, end - begin);
}

void process_piece(QString& piece, const QString& field, DupKeys& keys, const DateContext& dates) {
    if (piece.isEmpty()) return;
    // Trimmed in place: a piece is the run's own copy (most come trimmed already).
    const QStringView kept = without_blanks(piece);
    if (kept.size() != piece.size()) piece = kept.toString();
    if (field == field_date()) {
        piece = normalise_date(piece, dates);
        keys.date = piece;
    } else if (field == field_subject()) {
        // Subject and poster are stored and compared as values: their apostrophes stay
        // as captured (doubling them is for criteria texts only).
        piece = before_line_end(piece);
        keys.subject = piece;
    } else if (field == field_poster()) {
        piece = before_line_end(piece);
        keys.poster = piece;
    } else if (field == field_number()) {
        if (piece.startsWith(QLatin1Char('#'))) piece.remove(0, 1);
    }
}

}  // namespace tobrin
