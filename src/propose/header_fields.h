#pragma once
// A header line holding several values (number, subject, poster, date) between separators
// that every message repeats: split into the values and the separators that open them.
#include <QString>
#include <vector>

#include "logmake/piece_processing.h"

namespace tobrin {

struct HeaderField {
    QString opening;               // the separator before the value; "" for the first one
    std::vector<QString> samples;  // the value in each sampled line
    bool closing = false;  // a separator that ends the line: it opens no value (samples empty)
};

// Splits the values found after one label in the sampled messages. A date (as log creation
// reads dates with `dates`) and a number at the start are found first; the separators are
// the blanks and marks that every line repeats between them; free text between them is
// split further at a mark that stands once in nearly every line (" / " between subject and
// poster). Without such structure the result is one field holding the values as they are.
std::vector<HeaderField> split_header(const std::vector<QString>& values, const DateContext& dates);

// Whether log creation reads the text as a date (weekday brackets and all).
bool reads_as_date(const QString& text, const DateContext& dates);

// A message number: digits, "#" before them allowed.
bool reads_as_number(const QString& text);

}  // namespace tobrin
