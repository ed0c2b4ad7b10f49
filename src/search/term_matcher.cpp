/*
 * Decides whether one scanned row passes an "AND" or "OR" search. The constructor folds the terms'
 * fields into a list of distinct columns, which fields() exposes. It also gives each non-empty
 * word a WordFinder tied to its column's index. verdict walks the words in term order against a
 * RowScan that reads those columns, and stops as soon as the mode settles the outcome.
 */
#include "search/term_matcher.h"

#include "platform/storage/row_scan.h"
#include "platform/value_text.h"

namespace tobrin {

namespace {

constexpr int sqlite_text = 3;  // SQLite's type code of a text column

}  // namespace

TermMatcher::TermMatcher(const std::vector<SearchTerm>& terms, bool and_mode, bool or_mode,
                         bool case_sensitive)
    : m_and_mode(and_mode), m_or_mode(or_mode) {
    const CompareMode mode = case_sensitive ? CompareMode::Binary : CompareMode::Text;
    for (const SearchTerm& term : terms) {
        // An empty word gets neither a column nor a finder, so a field searched only by empty
        // words is never read.
        if (term.value.isEmpty()) continue;
        qsizetype column = -1;
        // Fields that are equal under text_equal share one column. For example, (題名,a), (内容,b),
        // (題名,c) give fields [題名, 内容] and columns 0, 1, 0.
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            if (text_equal(m_fields[i], term.field)) column = i;
        if (column < 0) {
            column = m_fields.size();
            m_fields.append(term.field);
        }
        m_terms.push_back(
            {static_cast<int>(column), std::make_unique<WordFinder>(term.value, mode)});
    }
}

TermMatcher::~TermMatcher() = default;

bool TermMatcher::found(const RowScan& row, const Term& term) const {
    const FieldInfo& field = row.field(term.column);
    // A Text or Memo column stored as SQLite text is searched on its UTF-8 bytes as stored. Any
    // other storage falls through to the value's text form.
    if (field.type == FieldType::Text || field.type == FieldType::Memo) {
        const storage::StoredColumn stored = row.stored(term.column);
        if (stored.type == sqlite_text)
            return term.finder->found_in_utf8(stored.text, stored.bytes);
    }
    const Value value = row.value(term.column);
    if (value.isNull()) return false;
    return term.finder->found_in(value_text(value));
}

bool TermMatcher::verdict(const RowScan& row) const {
    for (const Term& term : m_terms) {
        const bool was_found = found(row, term);
        if (was_found && m_or_mode) return true;
        if (!was_found && m_and_mode) return false;
    }
    // This is reached only when no word ended the loop: in "AND" every word was found, and in "OR"
    // none was.
    return m_and_mode;
}

}  // namespace tobrin
