/*
 * Shows the chart beside a sortable table of boards and a status line, with a File menu that saves
 * the chart as PNG or SVG. show_overview keeps a copy of the overview and rebuilds the chart and
 * table from it, while show_empty clears both. A click on a bar or on a table row emits
 * messages_requested with the board's index in the kept copy, plus the month for a bar. The click
 * and hover handlers read that copy, so they do nothing once it is reset.
 */
#include "overview/ui/overview_window.h"

#include <QAction>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/prompts.h"
#include "platform/ui/file_dialogs.h"

namespace tobrin {

namespace {

// column_total is the column count passed to the table.
enum Column { column_board, column_count, column_first, column_last, column_total };

QString date_text(const QDateTime& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// An item that sorts by its number, not by its text.
QTableWidgetItem* number_item(int64_t number) {
    auto* item = new QTableWidgetItem;
    // Storing the number itself under DisplayRole makes the table sort numerically (9 before 10)
    // rather than by text.
    item->setData(Qt::DisplayRole, static_cast<qlonglong>(number));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

OverviewWindow::OverviewWindow(Prompts& prompts, QWidget* parent)
    : QWidget(parent),
      m_prompts(prompts),
      m_chart_view(new QChartView(this)),
      m_table(new QTableWidget(0, column_total, this)),
      m_status(new QLabel(this)) {
    setObjectName(QStringLiteral("Overview"));
    setWindowTitle(QStringLiteral("概要"));

    m_chart_view->setObjectName(QStringLiteral("chart_view"));
    m_chart_view->setRenderHint(QPainter::Antialiasing);
    m_chart_view->setMinimumSize(320, 240);

    m_table->setObjectName(QStringLiteral("board_table"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("BBS"), QStringLiteral("件数"),
                                        QStringLiteral("最初の投稿日"),
                                        QStringLiteral("最後の投稿日")});
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Only the indicator is set here; sorting is switched on by fill_table.
    m_table->horizontalHeader()->setSortIndicator(column_board, Qt::AscendingOrder);
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The board index comes from the item's UserRole, because sorting reorders rows and row
        // numbers no longer match boards. The empty month asks for all of the board's messages.
        const QTableWidgetItem* item = m_table->item(row, column_board);
        if (item && m_overview)
            emit messages_requested(item->data(Qt::UserRole).toULongLong(), QString());
    });

    m_status->setObjectName(QStringLiteral("status_line"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_chart_view);
    splitter->addWidget(m_table);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);

    build_menus();
    // Starts with an empty chart and no overview, so clicks are ignored until a count arrives.
    show_empty(QString());
}

OverviewWindow::~OverviewWindow() = default;

void OverviewWindow::build_menus() {
    m_menu_file = new QMenu(QStringLiteral("ファイル(&F)"), this);
    m_menu_file->setObjectName(QStringLiteral("menu_file"));
    m_menu_file->menuAction()->setObjectName(QStringLiteral("menu_file"));
    QAction* png = m_menu_file->addAction(QStringLiteral("PNG 形式で保存(&P)..."));
    png->setObjectName(QStringLiteral("menu_save_png"));
    connect(png, &QAction::triggered, this,
            [this] { ask_and_save(QStringLiteral("PNG 画像 (*.png)"), QStringLiteral("png")); });
    QAction* svg = m_menu_file->addAction(QStringLiteral("SVG 形式で保存(&S)..."));
    svg->setObjectName(QStringLiteral("menu_save_svg"));
    connect(svg, &QAction::triggered, this,
            [this] { ask_and_save(QStringLiteral("SVG 画像 (*.svg)"), QStringLiteral("svg")); });
    m_menu_file->addSeparator();
    QAction* close_item = m_menu_file->addAction(QStringLiteral("閉じる(&C)"));
    close_item->setObjectName(QStringLiteral("menu_close"));
    connect(close_item, &QAction::triggered, this, [this] {
        // Inside an MDI area the sub-window frame is closed; as a top-level window the widget
        // closes itself.
        QWidget* frame = parentWidget() ? parentWidget() : this;
        frame->close();
    });
}

QList<QMenu*> OverviewWindow::menu_bar_menus() const { return {m_menu_file}; }

// Finds a File menu action by object name, such as "menu_save_svg"; null when there is none.
QAction* OverviewWindow::action(const QString& name) const {
    return m_menu_file->findChild<QAction*>(name);
}

void OverviewWindow::show_overview(const ArchiveOverview& overview) {
    // The copy is kept because the click and hover handlers index into it long after this call.
    m_overview = overview;
    set_chart(build_overview_chart(overview));
    fill_table(overview);
    if (overview.total == 0) {
        m_status->setText(QStringLiteral("このデータベースにはメッセージがありません。"));
    } else {
        m_status->setText(QStringLiteral("メッセージ %1 件（BBS %2、%3 か月）")
                              .arg(overview.total)
                              .arg(overview.boards.size())
                              .arg(overview.months.size()));
    }
}

void OverviewWindow::show_empty(const QString& line) {
    m_overview.reset();
    // An empty overview gives a chart with no sets and an untitled axis.
    set_chart(build_overview_chart(ArchiveOverview()));
    m_table->setRowCount(0);
    m_status->setText(line);
}

void OverviewWindow::show_status(const QString& line) { m_status->setText(line); }

void OverviewWindow::set_chart(OverviewChart chart) {
    // sets and board_of_set are parallel: entry i of one belongs to entry i of the other.
    for (size_t i = 0; i < chart.sets.size(); ++i) {
        QBarSet* set = chart.sets[i];
        const size_t board = chart.board_of_set[i];
        // The clicked index is the month's position in months; it is checked against the kept copy
        // before use.
        connect(set, &QBarSet::clicked, this, [this, board](int index) {
            if (m_overview && index >= 0 && index < m_overview->months.size())
                emit messages_requested(board, m_overview->months[index]);
        });
        connect(set, &QBarSet::hovered, this, [this, board](bool entered, int index) {
            // Leaving a bar, having no overview, or an index outside the months hides the tooltip.
            if (!entered || !m_overview || index < 0 || index >= m_overview->months.size()) {
                QToolTip::hideText();
                return;
            }
            const BoardSummary& summary = m_overview->boards[board];
            QToolTip::showText(QCursor::pos(),
                               bar_tooltip(summary.name, m_overview->months[index],
                                           summary.per_month[static_cast<size_t>(index)]),
                               m_chart_view);
        });
    }
    QChart* previous = m_chart_view->chart();
    m_chart_view->setChart(chart.chart);
    // The view owned the chart it showed before; the default one it made itself included.
    delete previous;
    // m_chart keeps the set pointers and their board indexes; the chart itself now belongs to the
    // view.
    m_chart = std::move(chart);
}

void OverviewWindow::fill_table(const ArchiveOverview& overview) {
    // Sorting is off while filling; otherwise each setItem could reorder rows and later items
    // would land in the wrong rows.
    m_table->setSortingEnabled(false);
    m_table->setRowCount(static_cast<int>(overview.boards.size()));
    for (size_t b = 0; b < overview.boards.size(); ++b) {
        const BoardSummary& board = overview.boards[b];
        const int row = static_cast<int>(b);
        auto* name = new QTableWidgetItem(board.name);
        name->setData(Qt::UserRole, static_cast<qulonglong>(b));
        m_table->setItem(row, column_board, name);
        m_table->setItem(row, column_count, number_item(board.count));
        m_table->setItem(row, column_first, new QTableWidgetItem(date_text(board.first)));
        m_table->setItem(row, column_last, new QTableWidgetItem(date_text(board.last)));
    }
    // Switching sorting back on re-sorts the rows by the current indicator.
    m_table->setSortingEnabled(true);
    // Every column readable without scrolling; the chart takes the rest.
    m_table->setMinimumWidth(m_table->horizontalHeader()->length() +
                             m_table->verticalScrollBar()->sizeHint().width() +
                             2 * m_table->frameWidth());
}

void OverviewWindow::ask_and_save(const QString& filter, const QString& suffix) {
    const QString path = choose_file(this, FileChoice::Save, filter, suffix);
    // An empty path means the choice was cancelled, so nothing is saved and nothing is reported.
    if (path.isEmpty()) return;
    if (!save_chart(path))
        m_prompts.message_box(QStringLiteral("グラフを保存できませんでした。") + QChar(13) + path,
                              box_style::exclamation);
}

bool OverviewWindow::save_chart(const QString& path) {
    // The format follows the extension, whatever its case; any other path is written as PNG.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setFileName(path);
        // Size and view box both come from the view, so the SVG coordinates match the rendered
        // widget one to one.
        svg.setSize(m_chart_view->size());
        svg.setViewBox(m_chart_view->rect());
        svg.setTitle(windowTitle());
        QPainter painter;
        if (!painter.begin(&svg)) return false;
        m_chart_view->render(&painter);
        // The generator reports no write error of its own: the file tells.
        return painter.end() && QFile(path).size() > 0;
    }
    // grab renders the view into a pixmap; save returns false when the file can't be written.
    return m_chart_view->grab().save(path, "PNG");
}

}  // namespace tobrin
