/*
 * Turns the search dialog's condition boxes into terms. Each box's text is trimmed of ASCII and
 * ideographic spaces. In Equal mode the text is kept whole; otherwise it is split at each blank.
 */
#include "search/search_conditions.h"

#include "db/log_schema.h"

namespace tobrin {

namespace {

bool is_blank(QChar c) { return c == u' ' || c == u'\u3000'; }

}  // namespace

std::array<ConditionBox, condition_box_count> condition_boxes() {
    using namespace log_schema;
    // Body, subject, poster and date, in that order, each with empty text.
    return {ConditionBox{field_body(), {}}, ConditionBox{field_subject(), {}},
            ConditionBox{field_poster(), {}}, ConditionBox{field_date(), {}}};
}

QString trim_blanks(const QString& text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && is_blank(text[first])) ++first;
    while (end > first && is_blank(text[end - 1])) --end;
    return text.mid(first, end - first);
}

std::vector<SearchTerm> search_terms(const SearchConditions& conditions) {
    std::vector<SearchTerm> terms;
    for (const ConditionBox& box : conditions.boxes) {
        const QString text = trim_blanks(box.text);
        if (text.isEmpty()) continue;
        if (conditions.mode == SearchMode::Equal) {
            terms.push_back({box.field, text});
            continue;
        }
        qsizetype start = 0;
        // The loop runs to text.size() inclusive so that the last word is emitted at the end; "a
        // b" gives "a" and "b", and trimming leaves no blank at either end.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !is_blank(text[i])) continue;
            terms.push_back({box.field, text.mid(start, i - start)});
            start = i + 1;
        }
    }
    return terms;
}

}  // namespace tobrin
