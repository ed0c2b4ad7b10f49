#pragma once
// Which field of a message each proposed piece holds: decided by what the values read as
// (a date as log creation reads dates, a number) and by the words of the label before them.
#include <QString>
#include <vector>

#include "logmake/piece_processing.h"

namespace tobrin {

enum class FieldRole { None, Number, Subject, Poster, From, Date, Body };

struct PieceSamples {
    QString label;  // the label or separator that opens the piece
    std::vector<QString> samples;
    bool body = false;     // the longest free text of the messages
    bool closing = false;  // a separator that ends a line: its piece is empty
};

struct RoleChoice {
    FieldRole role = FieldRole::None;
    QString why;  // in words, for the evidence
};

// At most one piece per role. The body piece is the body; the first piece whose values read
// as dates (one labelled as a date first) the date; then a number; labelled texts by their
// label; unlabelled texts in turn subject (the most varied), poster, sender. A sender with
// no poster beside it is the poster.
std::vector<RoleChoice> assign_roles(const std::vector<PieceSamples>& pieces,
                                     const DateContext& dates);

// The field of table ログ a role stores into ("" for None).
QString role_field(FieldRole role);

}  // namespace tobrin
