// The overview of a database of 1,000,000 messages in 5 boards over ten years:
//   overview_1m_ratio   counting the overview (formats and the grouped count, on a
//                       read-only connection of its own as the window's reader opens it)
//                       against the sqlite3 shell's
//                       SELECT BBS, strftime('%Y-%m', 投稿日), count(*) FROM ログ GROUP BY 1, 2
//                       on the same file (goal ≤ 1.5);
//   overview_open_1m_s  from 概要(&G) chosen in the Log window to the chart drawn, offscreen.
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "logwin/ui/log_menus.h"
#include "overview/archive_overview.h"
#include "overview/ui/overview_command.h"
#include "overview/ui/overview_window.h"
#include "platform/storage/database.h"
#include "support/app_folder.h"
#include "support/bench_util.h"
#include "support/log_database_generator.h"
#include "support/paired_rounds.h"
#include "support/started_app.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

// The window as the program opens it, its overview command installed as main.cpp does.
struct OverviewApp : StartedApp {
    explicit OverviewApp(const QString& folder) : StartedApp(folder) {
        main->show();
        install_overview_command(*log);
        command = log->findChild<OverviewCommand*>();
        QObject::connect(command, &OverviewCommand::overview_drawn, [this] { drawn = true; });
    }

    // Chooses 概要(&G) and waits for the chart, then draws it.
    void open_overview() {
        QElapsedTimer timer;
        timer.start();
        (*log->findChild<LogMenus*>()).action(Command::menu_overview)->trigger();
        while (!drawn) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            if (timer.elapsed() > 120000) throw std::runtime_error("the overview was not drawn");
        }
        command->window()->chart_view()->repaint();
    }

    OverviewCommand* command = nullptr;
    bool drawn = false;
};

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
        const Trial shell{[&] { shell_seconds(big, reference); }};
        int64_t counted = 0;
        const Trial ours{[&] {
                             const std::unique_ptr<Database> db = Database::open_read_only(big);
                             counted = read_archive_overview(*db).total;
                         },
                         {},
                         [&] {
                             if (counted != shape.messages)
                                 throw std::runtime_error("the overview counted wrong");
                         }};
        report_paired("overview_1m_ratio", paired_rounds(Clock::wall, shell, ours), "overview_1m_s",
                      "overview_1m_shell_s");

        const QString folder = make_app_folder(scratch, QStringLiteral("app_overview"), big);
        std::unique_ptr<OverviewApp> app;
        const Trial open{[&] { app->open_overview(); },
                         [&] { app = std::make_unique<OverviewApp>(folder); },
                         [&] {
                             if (app->command->window()->overview()->total != shape.messages)
                                 throw std::runtime_error("the overview counted wrong");
                             app.reset();
                         }};
        report("overview_open_1m_s", median_seconds(Clock::wall, open));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "overview bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
