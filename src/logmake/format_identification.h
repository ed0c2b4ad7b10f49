#pragma once
// Which board a captured text comes from: the first format (in table order) whose
// identifying name stands as the first line, near the end, or before the first message.
#include <QString>
#include <QStringView>

namespace tobrin {

class Recordset;

// A delimiter as it is searched for: the exact text "{ENTER}" stands for a carriage return.
QString expand_delimiter(const QString& delimiter);

// What identification reads of one format, Null as "".
struct IdentifyingTexts {
    QString name;
    QString name_frm;
    QString start_marker;     // 区切り0
    QString first_delimiter;  // 区切り1 as stored ("{ENTER}" not replaced)
};

// nameFRM when it is greater than " " (one blank), else name when it is, else "".
QString identifying_name(const IdentifyingTexts& format);

// Where the identifying name was found, tried in this order.
enum class IdentificationPlace {
    NoName,     // the format has no identifying name: it never matches
    FirstLine,  // the name is the whole first line
    Tail,       // the name stands in the last 101 characters
    Head,       // the name stands before the first 区切り1 (after the start marker)
    Nowhere,    // none of the three: no match
};

struct Identification {
    IdentificationPlace place = IdentificationPlace::NoName;
    QString name;  // the identifying name
    // For Nowhere: whether 区切り1 occurs in the text, so that the head was searched at all.
    bool first_delimiter_found = false;
    bool matched() const {
        return place != IdentificationPlace::NoName && place != IdentificationPlace::Nowhere;
    }
};

// The rule for one format; first_line = the text's characters before its first carriage
// return.
Identification identify(const IdentifyingTexts& format, const QString& text,
                        QStringView first_line);

// The identifying texts of the current record of format_rs.
IdentifyingTexts identifying_texts(const Recordset& format_rs);

// Whether the current record of format_rs has a delimiter (区切り0 … 区切り7). A format
// without any cuts nothing: it names a board whose threads come in as files.
bool has_delimiters(const Recordset& format_rs);

// The ID of the first matching format with delimiters (current record of format_rs then), or
// -1 when none matches or the table has no format.
int find_format(Recordset& format_rs, const QString& text, const QString& first_line);

}  // namespace tobrin
