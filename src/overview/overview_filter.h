#pragma once
// What a click on the overview shows in the Log window: the messages of one board, of one
// month or of all its months, as a filter the Log window's base set takes like a search's.
#include <QString>
#include <memory>

#include "overview/archive_overview.h"

namespace tobrin {

class Recordset;

// "[BBS] = 3" (or "[BBS] Is Null"), then for a month "YYYY-MM"
// " AND [投稿日] >= #2001/05/01# AND [投稿日] < #2001/06/01#". An empty month: every message
// of the board, those without a date included.
QString board_month_filter(const BoardSummary& board, const QString& month = QString());

// Sets log_rs's Sort and Filter and opens the displayed set from it. A filter the engine
// rejects puts log_rs's previous Filter back before the EngineError passes on.
std::unique_ptr<Recordset> open_filtered(Recordset& log_rs, const QString& filter,
                                         const QString& sort);

}  // namespace tobrin
