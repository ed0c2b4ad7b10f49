#pragma once
// The leading label of a captured line: what a board writes before a field's value ("題名：",
// "#", "Subject:", "【本文】"), or a rule line of one repeated character.
#include <QString>
#include <QStringView>

namespace tobrin {

enum class LabelKind { None, Label, Rule };

struct LineLabel {
    LabelKind kind = LabelKind::None;
    QString key;         // the label without the blanks around it; a rule line without blanks
    qsizetype from = 0;  // where the key begins in the line (after leading blanks)
    qsizetype to = 0;    // where it ends
};

// A label is, within the line's first 20 characters: the text up to a closing mark (":", "：",
// "]", "】", ">" …) with no digit before it; a short prefix before the first digit ("#",
// "No.", "["); or a short whole line without digits. A line of four or more of one rule
// character ("-", "=", "＝", "─" …) is a rule. Anything else has no label.
LineLabel line_label(QStringView line);

// Blanks, punctuation and symbols: characters that separate values rather than belong to one.
bool is_separator_char(QChar c);

// A mark that ends a label: ":", "：", "]", "】", ">" …
bool is_closing_mark(QChar c);

}  // namespace tobrin
