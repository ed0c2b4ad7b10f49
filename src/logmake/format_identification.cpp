/*
 * Decides which format a captured text belongs to. identify tests one format's identifying name in
 * a fixed order: the whole first line, then the tail window, then the head before the first 区切り1
 * (found after the start marker). find_format walks the format recordset from its first record and
 * applies identify to each record's texts, read by identifying_texts. The first record that
 * matches and also has some delimiter wins. That record is left as the current record, so the
 * caller can read the rest of that format.
 */
#include "logmake/format_identification.h"

#include "db/log_schema.h"
#include "logmake/piece_processing.h"
#include "platform/storage/recordset.h"

namespace tobrin {

namespace {
// Text of a field; Null is "".
QString text_value(const Recordset& rs, const QString& field) {
    const Value v = rs.value(field);
    return v.isNull() ? QString() : v.toString();
}

// Compares by code units, case-sensitively. "" and " " fail. " x" passes because it is longer than
// " " with the same start, and so does any text whose first character sorts above a blank.
bool greater_than_blank(const QString& s) { return QString::compare(s, QStringLiteral(" ")) > 0; }

// The banner of a board usually stands in its last lines: the last 101 characters.
constexpr qsizetype tail_window = 100;
}  // namespace

QString expand_delimiter(const QString& delimiter) {
    return delimiter == QLatin1String("{ENTER}") ? QStringLiteral("\r") : delimiter;
}

QString identifying_name(const IdentifyingTexts& format) {
    if (greater_than_blank(format.name_frm)) return format.name_frm;
    if (greater_than_blank(format.name)) return format.name;
    return QString();
}

Identification identify(const IdentifyingTexts& format, const QString& text,
                        QStringView first_line) {
    Identification result;
    result.name = identifying_name(format);
    const QString& n = result.name;
    // A format with no usable name stays NoName and never matches.
    if (n.isEmpty()) return result;
    if (n == first_line) {
        result.place = IdentificationPlace::FirstLine;
        return result;
    }

    const QStringView whole(text);
    // Starts one character before the last tail_window characters, so the window is 101 characters
    // long. For a 150-character text it begins at index 49.
    const QStringView tail =
        text.size() > tail_window ? whole.mid(text.size() - tail_window - 1) : whole;
    if (tail.contains(n)) {
        result.place = IdentificationPlace::Tail;
        return result;
    }

    // Before the first message delimiter (searched after the start marker).
    result.place = IdentificationPlace::Nowhere;
    // If the start marker is missing, indexOf gives -1 and p is clamped to 0. If there is no 区切り1,
    // the head runs to p unchanged.
    qsizetype p = 0;  // 0-based index; the head is the first p + 1 characters
    if (!format.start_marker.isEmpty())
        p = std::max<qsizetype>(0, text.indexOf(format.start_marker));
    if (!format.first_delimiter.isEmpty()) {
        p = text.indexOf(expand_delimiter(format.first_delimiter), p);
        if (p < 0) return result;
    }
    result.first_delimiter_found = true;
    // The head always begins at the start of the text, not at the marker, and it includes the
    // delimiter's first character. Example: marker at 10 and 区切り1 at 25 give text[0..25].
    if (whole.left(p + 1).contains(n)) result.place = IdentificationPlace::Head;
    return result;
}

IdentifyingTexts identifying_texts(const Recordset& format_rs) {
    return {text_value(format_rs, log_schema::format_name()),
            text_value(format_rs, log_schema::format_name_frm()),
            text_value(format_rs, log_schema::format_delimiter(0)),
            text_value(format_rs, log_schema::format_delimiter(1))};
}

bool has_delimiters(const Recordset& format_rs) {
    // Every delimiter slot from 0 through piece_slots inclusive is checked. Null and "" both count
    // as absent.
    for (int k = 0; k <= piece_slots; ++k)
        if (!text_value(format_rs, log_schema::format_delimiter(k)).isEmpty()) return true;
    return false;
}

// On -1 after the loop, the recordset is left at eof. The ID is read as a long long and narrowed
// to int.
int find_format(Recordset& format_rs, const QString& text, const QString& first_line) {
    if (format_rs.record_count() == 0) return -1;
    for (format_rs.move_first(); !format_rs.eof(); format_rs.move_next()) {
        if (identify(identifying_texts(format_rs), text, first_line).matched() &&
            has_delimiters(format_rs))
            return static_cast<int>(format_rs.value(log_schema::format_id()).toLongLong());
    }
    return -1;
}

}  // namespace tobrin
