#pragma once
// The overview's chart: messages per month as stacked bars, one bar set (and colour) per
// board, a bar per month at its index from the archive's first month; years as the time
// axis's major divisions.
#include <QString>
#include <vector>

#include "overview/archive_overview.h"

class QBarSet;
class QChart;

namespace tobrin {

struct OverviewChart {
    QChart* chart = nullptr;
    // Per bar set, the index of its board in ArchiveOverview::boards.
    std::vector<size_t> board_of_set;
    std::vector<QBarSet*> sets;
};

// A chart of every board that has a dated message. Its x axis is a category axis with a
// label per year ("2001年") spanning that year's months.
OverviewChart build_overview_chart(const ArchiveOverview& overview);

// The tooltip of a bar: board, month ("2001年5月") and count, one per line.
QString bar_tooltip(const QString& board, const QString& month, int64_t count);

}  // namespace tobrin
