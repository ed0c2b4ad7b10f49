/*
 * Turns an ArchiveOverview into a Qt Charts stacked bar chart with a bar set for each board that
 * has a dated message, a bar at each month index, and a category axis that labels each year. The
 * returned board indexes let the window map a clicked set back to its board.
 */
#include "overview/ui/overview_chart.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDate>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace tobrin {

namespace {

// Colours far apart on the hue circle, so that neighbouring boards differ however many
// there are.
QColor board_colour(size_t index) {
    // Each step turns 137.508 degrees around the hue circle: index 0 gives 0, 1 gives 137, 2 gives
    // 275 and 3 gives 412 % 360 = 52. The value cycles through 215, 185 and 155.
    const int hue = static_cast<int>((index * 137.508)) % 360;
    return QColor::fromHsv(hue, 170, 215 - static_cast<int>(index % 3) * 30);
}

QCategoryAxis* year_axis(const QStringList& months) {
    auto* axis = new QCategoryAxis;
    axis->setObjectName(QStringLiteral("month_axis"));
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
    axis->setStartValue(-0.5);
    // Bars are centred on whole month indices, so the axis spans -0.5 to count - 0.5; with no
    // month it still spans one slot, so the range is never empty.
    axis->setRange(-0.5, std::max<double>(months.size(), 1) - 0.5);
    // An axis without a month has nothing to name (its title would float off the chart).
    if (!months.isEmpty()) axis->setTitleText(QStringLiteral("投稿月"));
    for (qsizetype i = 0; i < months.size(); ++i) {
        // A year's label closes after its December or after the last month, and each category runs
        // from the previous one's end. Example: months 2001-11 to 2002-02 give "2001年" ending at
        // 1.5 and "2002年" ending at 3.5.
        const bool year_ends =
            i + 1 == months.size() || months[i + 1].endsWith(QLatin1String("-01"));
        if (year_ends) axis->append(months[i].left(4) + QStringLiteral("年"), i + 0.5);
    }
    return axis;
}

}  // namespace

OverviewChart build_overview_chart(const ArchiveOverview& overview) {
    OverviewChart built;
    built.chart = new QChart;
    QChart* chart = built.chart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);

    auto* series = new QStackedBarSeries;
    series->setObjectName(QStringLiteral("month_series"));
    series->setBarWidth(0.9);
    int64_t highest = 0;
    std::vector<int64_t> month_totals(static_cast<size_t>(overview.months.size()), 0);
    for (size_t b = 0; b < overview.boards.size(); ++b) {
        const BoardSummary& board = overview.boards[b];
        // A board with only undated messages has all zeros and gets no set, which is why
        // board_of_set is needed to find a set's board.
        if (std::all_of(board.per_month.begin(), board.per_month.end(),
                        [](int64_t n) { return n == 0; }))
            continue;
        auto* set = new QBarSet(board.name);
        // The colour follows the count of sets, not the board index, so skipped boards leave no
        // gaps in the colour sequence.
        set->setColor(board_colour(built.sets.size()));
        set->setBorderColor(set->color());
        for (size_t m = 0; m < board.per_month.size(); ++m) {
            set->append(static_cast<qreal>(board.per_month[m]));
            // month_totals holds each month's stacked height, so highest is the tallest stack
            // rather than the tallest single bar.
            month_totals[m] += board.per_month[m];
        }
        series->append(set);
        built.sets.push_back(set);
        built.board_of_set.push_back(b);
    }
    for (int64_t total : month_totals) highest = std::max(highest, total);
    chart->addSeries(series);

    QCategoryAxis* months = year_axis(overview.months);
    chart->addAxis(months, Qt::AlignBottom);
    series->attachAxis(months);
    auto* counts = new QValueAxis;
    counts->setObjectName(QStringLiteral("count_axis"));
    counts->setTitleText(QStringLiteral("メッセージ数"));
    counts->setLabelFormat(QStringLiteral("%d"));
    // Whole numbers on the ticks even when the bars are low (or there are none).
    counts->setRange(0, std::max<int64_t>(highest, 4));
    // Rounds the range out to tidy tick steps.
    counts->applyNiceNumbers();
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(counts);
    return built;
}

QString bar_tooltip(const QString& board, const QString& month, int64_t count) {
    // Example: "2001-05" becomes "2001年5月".
    const QDate date = QDate::fromString(month, QStringLiteral("yyyy-MM"));
    return board + QLatin1Char('\n') +
           QStringLiteral("%1年%2月").arg(date.year()).arg(date.month()) + QLatin1Char('\n') +
           QStringLiteral("%1 件").arg(count);
}

}  // namespace tobrin
