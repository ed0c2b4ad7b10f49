#include "logmake/format_identification.h"

#include <QStringView>

#include "platform/storage/recordset.h"

namespace tobrin {

namespace {
// Text of a field; Null is "".
QString text_value(const Recordset& rs, const QString& field) {
    const Value v = rs.value(field);
    return v.isNull() ? QString() : v.toString();
}

bool greater_than_blank(const QString& s) { return QString::compare(s, QStringLiteral(" ")) > 0; }

// The banner of a board usually stands in its last lines: the last 101 characters.
constexpr qsizetype tail_window = 100;

bool format_matches(const Recordset& format_rs, const QString& text, const QString& first_line) {
    const QString n = identifying_name(format_rs);
    if (n.isEmpty()) return false;
    if (n == first_line) return true;

    const QStringView whole(text);
    const QStringView tail =
        text.size() > tail_window ? whole.mid(text.size() - tail_window - 1) : whole;
    if (tail.contains(n)) return true;

    // Before the first message delimiter (searched after the start marker).
    qsizetype p = 0;  // 0-based index; the head is the first p + 1 characters
    const QString marker = text_value(format_rs, format_delimiter_field(0));
    if (!marker.isEmpty()) p = std::max<qsizetype>(0, text.indexOf(marker));
    const QString first = text_value(format_rs, format_delimiter_field(1));
    if (!first.isEmpty()) {
        p = text.indexOf(expand_delimiter(first), p);
        if (p < 0) return false;
    }
    return whole.left(p + 1).contains(n);
}
}  // namespace

QString format_delimiter_field(int n) { return QStringLiteral("区切り%1").arg(n); }
QString format_name_field(int n) { return QStringLiteral("名称%1").arg(n); }

QString expand_delimiter(const QString& delimiter) {
    return delimiter == QLatin1String("{ENTER}") ? QStringLiteral("\r") : delimiter;
}

QString identifying_name(const Recordset& format_rs) {
    const QString name_frm = text_value(format_rs, QStringLiteral("nameFRM"));
    if (greater_than_blank(name_frm)) return name_frm;
    const QString name = text_value(format_rs, QStringLiteral("name"));
    if (greater_than_blank(name)) return name;
    return QString();
}

int find_format(Recordset& format_rs, const QString& text, const QString& first_line) {
    if (format_rs.record_count() == 0) return -1;
    for (format_rs.move_first(); !format_rs.eof(); format_rs.move_next()) {
        if (format_matches(format_rs, text, first_line))
            return static_cast<int>(format_rs.value(QStringLiteral("ID")).toLongLong());
    }
    return -1;
}

}  // namespace tobrin
