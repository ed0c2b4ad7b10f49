#pragma once
// The conditions of a search as the search dialog holds them, and the terms they give:
// (field, word) pairs in box order, the words of a box from left to right.
#include <QString>
#include <array>
#include <vector>

namespace tobrin {

// Option1(0..2): how the words combine.
enum class SearchMode { And, Or, Equal };

// A condition box: its label's caption, which is the name of the field it searches, and
// the text typed into it.
struct ConditionBox {
    QString field;
    QString text;
};

// The four boxes Text1(0..3) in index order, with the captions of Label1(0..3).
inline constexpr int condition_box_count = 4;
std::array<ConditionBox, condition_box_count> condition_boxes();

struct SearchConditions {
    std::array<ConditionBox, condition_box_count> boxes = condition_boxes();
    SearchMode mode = SearchMode::And;
    bool case_sensitive = false;  // Check1 "大文字小文字を区別する"
    QString bbs;                  // the chosen entry of Combo1; "" for the empty entry or none
};

struct SearchTerm {
    QString field;
    QString value;
};

// A box's text without the blanks at its ends; a full-width space is a blank.
QString trim_blanks(const QString& text);

// The terms of the boxes. In the "＝" mode each box with text gives one term, its whole
// trimmed text; otherwise the trimmed text is cut at every blank (full-width or not) and
// each piece is a term, an empty piece between two blanks included (matching skips it).
std::vector<SearchTerm> search_terms(const SearchConditions& conditions);

}  // namespace tobrin
