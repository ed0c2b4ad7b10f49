#pragma once
// How the messages of a capture are laid out in lines: the labels that recur once per
// message, in their order; where the first message begins (and the start marker needed when
// the first label occurs before it); which label's following lines hold the body.
#include <QString>
#include <vector>

#include "propose/line_labels.h"

namespace tobrin {

struct LayoutItem {
    QString key;
    LabelKind kind = LabelKind::Label;
    QString delimiter;  // the key and the blanks every one of its lines has after it
    int messages = 0;   // sampled messages in which it stands once, in its place
    // Per sampled message: the rest of the label's line, and the lines after it up to the
    // next label of the message, both without blanks around them.
    std::vector<QString> inline_values;
    std::vector<QString> gaps;
    bool has_inline_value() const;
};

struct MessageLayout {
    std::vector<LayoutItem> items;  // in message order; items[0] opens a message
    int body_item = -1;             // the item whose following lines are the body; -1: none
    qsizetype first_message = -1;   // position of the first message's items[0]
    int messages = 0;               // lines of items[0] learnt from, from the first message on
    QString start_marker;           // "" when none is needed or none could be found
    bool start_marker_needed = false;
    QString heading;  // the first non-blank line before the messages, trimmed
    QString failure;  // why no layout was found; "" when one was
};

// The layout of `text` (CR LF line ends), learnt from its first `learn_limit` characters (a
// capture repeats itself; the whole is checked by cutting it). At most `sample_limit` messages
// are sampled for the values.
MessageLayout find_message_layout(const QString& text, qsizetype learn_limit = 1 << 17,
                                  int sample_limit = 120);

}  // namespace tobrin
