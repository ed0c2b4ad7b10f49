// The overview of a database of 1,000,000 messages in 5 boards over ten years:
//   overview_1m_ratio   counting the overview (formats and the grouped count, on a
//                       read-only connection of its own as the window's reader opens it)
//                       against the sqlite3 shell's
//                       SELECT BBS, strftime('%Y-%m', 投稿日), count(*) FROM ログ GROUP BY 1, 2
//                       on the same file: the median of paired rounds, with its spread
//                       (goal ≤ 1.5);
//   overview_open_1m_s  from 概要(&G) chosen in the Log window to the chart drawn, offscreen
//                       (the median of three).
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "logwin/ui/log_menus.h"
#include "overview/archive_overview.h"
#include "overview/ui/overview_command.h"
#include "overview/ui/overview_window.h"
#include "platform/storage/database.h"
#include "support/app_folder.h"
#include "support/bench_util.h"
#include "support/log_database_generator.h"
#include "support/started_app.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

constexpr int rounds = 7;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The window as the program opens it, its overview command installed as main.cpp does.
double overview_open_seconds(const QString& folder) {
    StartedApp app(folder);
    app.main->show();
    install_overview_command(*app.log);
    auto& command = *app.log->findChild<OverviewCommand*>();
    bool drawn = false;
    QObject::connect(&command, &OverviewCommand::overview_drawn, [&drawn] { drawn = true; });
    QElapsedTimer timer;
    timer.start();
    (*app.log->findChild<LogMenus*>()).action(Command::menu_overview)->trigger();
    while (!drawn) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (timer.elapsed() > 120000) throw std::runtime_error("the overview was not drawn");
    }
    command.window()->chart_view()->repaint();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (command.window()->overview()->total != 1'000'000)
        throw std::runtime_error("the overview counted wrong");
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString scratch = scratch_folder(argc, argv);
    try {
        LogDatabaseShape shape;
        shape.boards = 5;
        const QString big = generated_log_database(scratch, shape);
        const QString reference = QStringLiteral(
            "SELECT BBS, strftime('%Y-%m', 投稿日), count(*) FROM ログ GROUP BY 1, 2;");

        // Paired rounds, each in the page cache after a first unmeasured pair.
        int64_t counted = 0;
        auto count_overview = [&] {
            const std::unique_ptr<Database> db = Database::open_read_only(big);
            counted = read_archive_overview(*db).total;
        };
        count_overview();
        shell_seconds(big, reference);
        std::vector<double> ratios, ours, shells;
        for (int round = 0; round < rounds; ++round) {
            const double shell = shell_seconds(big, reference);
            const double overview = time_seconds(count_overview);
            shells.push_back(shell);
            ours.push_back(overview);
            ratios.push_back(overview / shell);
        }
        if (counted != shape.messages) throw std::runtime_error("the overview counted wrong");
        std::sort(ratios.begin(), ratios.end());
        report("overview_1m_s", median(ours));
        report("overview_1m_shell_s", median(shells));
        report("overview_1m_ratio", median(ratios));
        std::printf("overview_1m_ratio spread: %.3f to %.3f over %d rounds\n", ratios.front(),
                    ratios.back(), rounds);

        const QString folder = make_app_folder(scratch, QStringLiteral("app_overview"), big);
        std::vector<double> opens;
        for (int run = 0; run < 3; ++run) opens.push_back(overview_open_seconds(folder));
        report("overview_open_1m_s", median(opens));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "overview bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
