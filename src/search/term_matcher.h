#pragma once
// The verdict of the "AND" and "OR" searches on one message: the terms' words looked for
// inside their fields, under text comparison or exactly.
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/text_compare.h"
#include "search/search_conditions.h"

namespace tobrin {

class RowScan;

class TermMatcher {
  public:
    // and_mode and or_mode as the "AND" and "OR" buttons stand (both false is possible:
    // the verdict then starts false and no word changes it).
    TermMatcher(const std::vector<SearchTerm>& terms, bool and_mode, bool or_mode,
                bool case_sensitive);
    ~TermMatcher();

    // The fields the terms look in, each once: the columns a RowScan must read, in order.
    const QStringList& fields() const { return m_fields; }

    // Starts true in "AND" mode, false otherwise; each term with a word in order: found and
    // "OR" ends it true, not found and "AND" ends it false. A Null field holds no word; a
    // field that is not text is searched in its value's text form (dates in their default
    // form). `row` reads fields() from its first column on.
    bool verdict(const RowScan& row) const;

  private:
    struct Term {
        int column;
        std::unique_ptr<WordFinder> finder;
    };
    bool found(const RowScan& row, const Term& term) const;

    std::vector<Term> m_terms;
    QStringList m_fields;
    bool m_and_mode;
    bool m_or_mode;
};

}  // namespace tobrin
