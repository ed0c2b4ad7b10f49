#pragma once
// A search over the Log window's open database, and its reset. The window reads its
// dialog into SearchConditions, runs these and shows what they give back in Data1.
#include <QString>
#include <memory>

#include "search/mark_matches.h"
#include "search/search_conditions.h"

namespace tobrin {

class Database;
class Progress;
class Prompts;
class Recordset;

struct SearchContext {
    Database& log_db;
    Recordset& log_rs;     // the base set: receives Filter and Sort
    Recordset& format_rs;  // looked up by board name
    Progress& progress;
    Prompts& prompts;
};

struct SearchOutcome {
    bool ran = false;       // false: the database holds no message, nothing was done
    QString current_sort;   // log_rs's Sort as it reads it back
    QString filter;         // the filter built; "" leaves the displayed set as it was
    bool rejected = false;  // the engine refused the filter; the previous one is back
    MarkResult marked;      // the "AND"/"OR" marking, when it ran
    // The new displayed set (log_rs.open_recordset()); null when the filter stayed empty,
    // was rejected or the marking failed.
    std::unique_ptr<Recordset> displayed;
};

// The message of a filter the engine rejects: the filter, then the two lines of the
// message, joined by carriage returns.
QString rejected_filter_message(const QString& filter);

// Marks the matches ("AND"/"OR" with a term), sets log_rs's Sort to sort_expression and its
// Filter to the search's filter, and opens the displayed set from it. A rejected filter
// shows rejected_filter_message and puts log_rs's previous Filter back, so the next
// opening of the displayed set does not meet the same error; a failure of the marking
// shows the engine's description. The progress panel is open from the count to the end.
SearchOutcome run_search(SearchContext& context, const SearchConditions& conditions,
                         const QString& sort_expression);

// The search reset: log_rs without Filter (its Sort stays), and the displayed set opened
// from it. The caller empties current_sort.
std::unique_ptr<Recordset> search_reset(Recordset& log_rs);

}  // namespace tobrin
