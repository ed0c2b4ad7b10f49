/*
 * Turns a QVariant into display text by its type: date-times and dates go through date_text,
 * booleans and reals get fixed forms, and any other type uses QVariant's own conversion.
 */
#include "platform/value_text.h"

#include <QDateTime>

#include "platform/dates.h"

namespace tobrin {

QString value_text(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return QString();
    switch (value.typeId()) {
        case QMetaType::QDateTime:
            return date_text(value.toDateTime());
        case QMetaType::QDate: {
            const QDate date = value.toDate();
            // A plain date is passed through make_date from its year, month and day before
            // formatting.
            return date_text(make_date(date.year(), date.month(), date.day()));
        }
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float:
            // Example: 0.1 + 0.2 shows as 0.3, because 15 significant digits hide the last binary
            // digits.
            return QString::number(value.toDouble(), 'g', 15);
        default:
            return value.toString();
    }
}

}  // namespace tobrin
