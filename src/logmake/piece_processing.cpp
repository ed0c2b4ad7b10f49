#include "logmake/piece_processing.h"

#include "platform/criteria.h"
#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/vb_numbers.h"

namespace tobrin {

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
    QString d = format_date(*date, QStringLiteral("yyyy/mm/dd h:n:ss")).trimmed();
    // A capture holds no future messages: a day after the base day is of the year before.
    if (dates.base_date.isValid() && date->date() > dates.base_date) {
        d = QString::number(date->date().year() - 1) +
            format_date(*date, QStringLiteral("/mm/dd h:n:ss")).trimmed();
    }
    if (val(d) == 0) d.clear();
    return d;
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

void process_piece(QString& piece, const QString& field, DupKeys& keys, const DateContext& dates) {
    if (piece.isEmpty()) return;
    piece = trim_blanks(piece, 3);
    if (field == field_date) {
        piece = normalise_date(piece, dates);
        keys.date = piece;
    } else if (field == field_subject) {
        piece = quote_criteria(piece);
        keys.subject = piece;
    } else if (field == field_poster) {
        piece = quote_criteria(piece);
        keys.poster = piece;
    } else if (field == field_number) {
        if (piece.startsWith(QLatin1Char('#'))) piece.remove(0, 1);
    }
}

}  // namespace tobrin
