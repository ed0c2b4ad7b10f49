#pragma once
// 概要, the overview window: an MDI child with the chart of messages per month and board
// beside a table of the boards. A click on a bar or a row asks for those messages; the
// chart can be saved as PNG or SVG from the window's menu. What it shows is handed to it:
// counting and following the database is the command's work.
#include <QString>
#include <QWidget>
#include <optional>

#include "app/ui/mdi_child.h"
#include "overview/archive_overview.h"
#include "overview/ui/overview_chart.h"

class QAction;
class QChartView;
class QLabel;
class QMenu;
class QTableWidget;

namespace tobrin {

class Prompts;

class OverviewWindow : public QWidget, public MdiChild {
    Q_OBJECT
  public:
    explicit OverviewWindow(Prompts& prompts, QWidget* parent = nullptr);
    ~OverviewWindow() override;

    QList<QMenu*> menu_bar_menus() const override;
    bool fills_main_window() const override { return false; }

    // Draws an overview: chart, table, and the line under them.
    void show_overview(const ArchiveOverview& overview);
    // Empties chart and table and shows why on the line ("集計しています…", no database).
    void show_empty(const QString& line);
    // Keeps what is drawn and tells on the line what is happening ("集計しています…").
    void show_status(const QString& line);
    // What is drawn; nothing before the first count or without a database.
    const std::optional<ArchiveOverview>& overview() const { return m_overview; }

    QChartView* chart_view() const { return m_chart_view; }
    QTableWidget* board_table() const { return m_table; }
    QLabel* status_line() const { return m_status; }
    const OverviewChart& chart() const { return m_chart; }
    QAction* action(const QString& name) const;

    // Writes the chart as drawn now: SVG when path ends in ".svg", else PNG. False when the
    // file could not be written.
    bool save_chart(const QString& path);

  signals:
    // A bar (board and month "YYYY-MM") or a table row (board, empty month) was clicked;
    // board indexes ArchiveOverview::boards.
    void messages_requested(size_t board, const QString& month);

  private:
    void build_menus();
    void set_chart(OverviewChart chart);
    void fill_table(const ArchiveOverview& overview);
    void ask_and_save(const QString& filter, const QString& suffix);

    Prompts& m_prompts;
    QChartView* m_chart_view;
    QTableWidget* m_table;
    QLabel* m_status;
    QMenu* m_menu_file;
    OverviewChart m_chart;
    std::optional<ArchiveOverview> m_overview;
};

}  // namespace tobrin
