/*
 * Converts values to and from a field's declared type on their way between callers and SQLite. On
 * the way in, convert_for_field picks a converter by field type, and to_storage turns the result
 * into the SqlValue that gets written; seek_key chains the two for key lookups. On the way out,
 * stored_column captures one result column, and read_stored handles the common type pairs
 * directly, passing the rest to from_storage. from_storage retries mismatched stored text through
 * convert_for_field and returns it unchanged if that fails. Text captured by stored_column points
 * into SQLite's row, so read_stored must run before the statement moves on.
 */
#include "platform/storage/value_conversion.h"

#include <sqlite3.h>

#include <QDateTime>
#include <cmath>

#include "platform/cp932.h"
#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/value_text.h"
#include "platform/vb_numbers.h"

namespace tobrin::storage {

namespace {

// Integral QMetaType ids, char types included, that to_whole range-checks directly without going
// through a double.
bool is_whole_type(int type) {
    switch (type) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

bool is_real_type(int type) { return type == QMetaType::Double || type == QMetaType::Float; }

// QByteArray and QChar count as text here, so their toString form is trimmed and parsed like a
// QString.
bool is_text_type(int type) {
    return type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar;
}

EngineError conversion_error(const Value& value, const FieldInfo& field) {
    return EngineError(error_number::conversion_failed,
                       QStringLiteral("'%1' をフィールド '%2' の型に変換できません。")
                           .arg(value.toString(), field.name));
}

EngineError not_a_date(const Value& value, const FieldInfo& field) {
    return EngineError(
        error_number::type_mismatch,
        QStringLiteral("型が一致しません。'%1' はフィールド '%2' の日付になりません。")
            .arg(value.toString(), field.name));
}

// Returns the value unchanged when it is already UTC, a whole number of seconds, and inside the
// years 100 to 9999. The two bounds are computed once, on the first call.
QDateTime plain_date(const QDateTime& value) {
    // Already a plain date value: UTC, whole seconds, within the years 100 to 9999.
    static const qint64 earliest = make_date(100, 1, 1).toMSecsSinceEpoch();
    static const qint64 latest = make_date(9999, 12, 31, 23, 59, 59).toMSecsSinceEpoch();
    if (value.timeSpec() == Qt::UTC) {
        const qint64 msecs = value.toMSecsSinceEpoch();
        if (msecs % 1000 == 0 && msecs >= earliest && msecs <= latest) return value;
    }
    // Any other value is rebuilt from its calendar parts through make_date, which leaves out
    // milliseconds.
    const DateParts p = date_parts(value);
    return make_date(p.year, p.month, p.day, p.hour, p.minute, p.second);
}

// Rounding and range checks for reals and text are left to cint for Integer fields and to clng for
// everything else.
qint64 whole_in_range(double number, const FieldInfo& field) {
    if (field.type == FieldType::Integer) return cint(number);
    return clng(number);
}

// Booleans become -1 or 0 before rounding. Integral values are checked against the field's range
// directly: 40000 throws overflow into an Integer field (-32768..32767) but is returned as 40000
// into a Long field. Blank text gives Null.
Value to_whole(const Value& value, const FieldInfo& field) {
    const int type = value.typeId();
    double number = 0;
    if (type == QMetaType::Bool) {
        number = value.toBool() ? -1 : 0;
    } else if (is_whole_type(type)) {
        const qint64 whole = value.toLongLong();
        const qint64 low = field.type == FieldType::Integer ? -32768 : INT32_MIN;
        const qint64 high = field.type == FieldType::Integer ? 32767 : INT32_MAX;
        if (whole < low || whole > high) throw EngineError(error_number::overflow);
        return Value(whole);
    } else if (is_real_type(type)) {
        number = value.toDouble();
    } else if (is_text_type(type)) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) return Value();
        bool ok = false;
        number = text.toDouble(&ok);
        // Text must parse as a finite double; "abc", or text that parses to infinity or NaN,
        // throws conversion_failed.
        if (!ok || !std::isfinite(number)) throw conversion_error(value, field);
    } else {
        throw conversion_error(value, field);
    }
    return Value(whole_in_range(number, field));
}

// True becomes -1.0 and false 0.0; integral and real values are widened to double. Blank text
// gives Null, and any other type, a date for example, throws conversion_failed.
Value to_real(const Value& value, const FieldInfo& field) {
    const int type = value.typeId();
    if (type == QMetaType::Bool) return Value(value.toBool() ? -1.0 : 0.0);
    if (is_whole_type(type) || is_real_type(type)) return Value(value.toDouble());
    if (is_text_type(type)) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) return Value();
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok && std::isfinite(number)) return Value(number);
    }
    throw conversion_error(value, field);
}

// A QDate becomes midnight of that day. Text is tried first in the storage format (trimmed), then
// through cdate (untrimmed). Invalid dates and any other type throw type_mismatch.
Value to_date(const Value& value, const FieldInfo& field) {
    const int type = value.typeId();
    if (type == QMetaType::QDateTime) {
        const QDateTime date = value.toDateTime();
        if (!date.isValid()) throw not_a_date(value, field);
        return Value(plain_date(date));
    }
    if (type == QMetaType::QDate) {
        const QDate date = value.toDate();
        if (!date.isValid()) throw not_a_date(value, field);
        return Value(make_date(date.year(), date.month(), date.day()));
    }
    if (is_text_type(type)) {
        const QString text = value.toString();
        if (text.trimmed().isEmpty()) return Value();
        if (const auto date = parse_storage_date(text.trimmed())) return Value(*date);
        if (const auto date = cdate(text)) return Value(*date);
    }
    throw not_a_date(value, field);
}

// Numbers are true when non-zero. Text is matched case-insensitively against true/yes/on and
// false/no/off, then parsed as a number: " YES " gives true, "0.0" gives false, and "maybe" throws
// type_mismatch.
Value to_boolean(const Value& value, const FieldInfo& field) {
    const int type = value.typeId();
    if (type == QMetaType::Bool) return Value(value.toBool());
    if (is_whole_type(type) || is_real_type(type)) return Value(value.toDouble() != 0);
    if (is_text_type(type)) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) return Value();
        static const char* const yes[] = {"true", "yes", "on"};
        static const char* const no[] = {"false", "no", "off"};
        for (const char* word : yes)
            if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return Value(true);
        for (const char* word : no)
            if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return Value(false);
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok) return Value(number != 0);
    }
    throw EngineError(
        error_number::type_mismatch,
        QStringLiteral("型が一致しません。'%1' はフィールド '%2' の Yes/No になりません。")
            .arg(value.toString(), field.name));
}

}  // namespace

// Invalid or null input gives Null whatever the field type. Only Text fields with
// SizeCheck::Enforce check length; Memo fields never do. The cheap test runs first: with
// field.size 10, a text of 5 units (at most 10 bytes) skips cp932_length, while 6 units gets
// measured.
Value convert_for_field(const Value& value, const FieldInfo& field, SizeCheck size_check) {
    if (!value.isValid() || value.isNull()) return Value();
    switch (field.type) {
        case FieldType::Text:
        case FieldType::Memo: {
            const QString text = value_text(value);
            // A UTF-16 unit never takes more than two bytes in code page 932.
            if (field.type == FieldType::Text && size_check == SizeCheck::Enforce &&
                text.size() * 2 > field.size && cp932_length(text) > field.size)
                throw EngineError(
                    error_number::value_too_long,
                    QStringLiteral("フィールド '%1' に対してデータが大きすぎます。(%2 バイトまで)")
                        .arg(field.name)
                        .arg(field.size));
            return Value(text);
        }
        case FieldType::Integer:
        case FieldType::Long:
            return to_whole(value, field);
        case FieldType::Double:
            return to_real(value, field);
        case FieldType::Date:
            return to_date(value, field);
        case FieldType::Boolean:
            return to_boolean(value, field);
    }
    // A field type not listed above gives Null.
    return Value();
}

// Expects a value that convert_for_field has produced or that from_storage has read back. Integers
// are written as int64, booleans as 1 or 0, and dates as storage_date_text. A date field holding
// text (kept by from_storage) is written back as that text.
SqlValue to_storage(const Value& value, const FieldInfo& field) {
    if (!value.isValid() || value.isNull()) return std::monostate();
    switch (field.type) {
        case FieldType::Text:
        case FieldType::Memo:
            return value.toString();
        case FieldType::Integer:
        case FieldType::Long:
            return static_cast<int64_t>(value.toLongLong());
        case FieldType::Double:
            return value.toDouble();
        case FieldType::Date:
            if (value.typeId() == QMetaType::QDateTime)
                return storage_date_text(value.toDateTime());
            return value.toString();
        case FieldType::Boolean:
            return static_cast<int64_t>(value.toBool() ? 1 : 0);
    }
    return std::monostate();
}

// Size is not checked for keys. Any conversion error is swallowed, and the key is reported
// uniformly as cannot_evaluate; so is a key that converts to Null, such as blank text into a
// number field.
SqlValue seek_key(const Value& key, const FieldInfo& field) {
    Value converted;
    try {
        converted = convert_for_field(key, field, SizeCheck::Ignore);
    } catch (const EngineError&) {
    }
    if (converted.isNull())
        throw EngineError(error_number::cannot_evaluate,
                          QStringLiteral("キー '%1' はフィールド '%2' の値として評価できません。")
                              .arg(key.toString(), field.name));
    return to_storage(converted, field);
}

// Text fields render integers in decimal and reals with 15 significant digits. Integer fields
// round stored reals through round_half_even. Date text that neither parser accepts is returned as
// text, not rejected.
Value from_storage(const SqlValue& stored, const FieldInfo& field) {
    if (is_null(stored)) return Value();
    const auto* whole = std::get_if<int64_t>(&stored);
    const auto* real = std::get_if<double>(&stored);
    const auto* utf8 = std::get_if<std::string>(&stored);
    switch (field.type) {
        case FieldType::Text:
        case FieldType::Memo:
            if (whole) return Value(QString::number(*whole));
            if (real) return Value(QString::number(*real, 'g', 15));
            return Value(QString::fromStdString(*utf8));
        case FieldType::Integer:
        case FieldType::Long:
            if (whole) return Value(qint64(*whole));
            if (real) return Value(qint64(round_half_even(*real)));
            break;
        case FieldType::Double:
            if (whole) return Value(double(*whole));
            if (real) return Value(*real);
            break;
        case FieldType::Boolean:
            if (whole) return Value(*whole != 0);
            if (real) return Value(*real != 0);
            break;
        case FieldType::Date:
            if (utf8) {
                const QString text = QString::fromStdString(*utf8);
                if (const auto date = parse_storage_date(text)) return Value(*date);
                if (const auto date = cdate(text)) return Value(*date);
                return Value(text);
            }
            break;
    }
    // A value of another type written by another tool: its text, so nothing is lost.
    if (utf8) {
        // Text stored where the field expects another type is retried as a caller's value: "42" in
        // a Long column reads as 42, while "abc" stays "abc".
        const QString text = QString::fromStdString(*utf8);
        try {
            return convert_for_field(Value(text), field, SizeCheck::Ignore);
        } catch (const EngineError&) {
            return Value(text);
        }
    }
    // A number stored in a date field comes back in its stored type.
    if (whole) return Value(qint64(*whole));
    return Value(*real);
}

// For text and blob columns, text points into SQLite's memory. It stays valid only until the
// statement is stepped, reset or finalized, so it must be read before then.
StoredColumn stored_column(sqlite3_stmt* statement, int column) {
    StoredColumn stored;
    stored.type = sqlite3_column_type(statement, column);
    switch (stored.type) {
        case SQLITE_INTEGER:
            stored.whole = sqlite3_column_int64(statement, column);
            break;
        case SQLITE_FLOAT:
            stored.real = sqlite3_column_double(statement, column);
            break;
        case SQLITE_NULL:
            break;
        default:
            stored.text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            // The byte count is taken after sqlite3_column_text, so it is the length of the UTF-8
            // form just obtained.
            stored.bytes = sqlite3_column_bytes(statement, column);
    }
    return stored;
}

// Integers into Integer or Long fields and text into text fields are read here without building an
// SqlValue. Integers are not range-checked on the way out.
Value read_stored(const StoredColumn& stored, const FieldInfo& field) {
    switch (stored.type) {
        case SQLITE_NULL:
            return Value();
        case SQLITE_INTEGER:
            if (field.type == FieldType::Integer || field.type == FieldType::Long)
                return Value(qint64(stored.whole));
            if (field.type == FieldType::Boolean) return Value(stored.whole != 0);
            return from_storage(stored.whole, field);
        case SQLITE_FLOAT:
            return from_storage(stored.real, field);
        default:
            if (field.type == FieldType::Text || field.type == FieldType::Memo)
                return Value(QString::fromUtf8(stored.text, stored.bytes));
            // A null text pointer reads as an empty string, so from_storage is never handed a null
            // pointer.
            return from_storage(std::string(stored.text ? stored.text : "", stored.bytes), field);
    }
}

Value read_column(sqlite3_stmt* statement, int column, const FieldInfo& field) {
    return read_stored(stored_column(statement, column), field);
}

}  // namespace tobrin::storage
