// The Log window over a database of 1,000,000 messages, offscreen:
//   startup_1m_ratio        start-up of the program (a process of its own, from its launch)
//                           until the first record is shown, against the same start-up
//                           with an empty database (goal ≤ 2.0); log_window_open_1m_ratio
//                           is the same for the Log window's opening alone, in process;
//   sort_1m_ratio           re-sorting the displayed set by 題名 (the option button, up to
//                           the refreshed counter), against the sqlite3 shell's
//                           SELECT rowid FROM "ログ" ORDER BY "題名" on the same file, in
//                           the same run (goal ≤ 1.0);
//   grid_scroll_peak_rss_mb the process's peak memory from the start-up over the big
//                           database to the end of scrolling the data sheet from top to
//                           bottom page by page (goal < 200).
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/app_state.h"
#include "app/ui/app_fonts.h"
#include "app/ui/main_window.h"
#include "logwin/record_set_model.h"
#include "logwin/ui/data_sheet.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/record_view.h"
#include "support/app_folder.h"
#include "support/bench_util.h"
#include "support/log_database_generator.h"
#include "support/paired_rounds.h"
#include "support/started_app.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

QString empty_database(const QString& scratch) {
    return fresh_database(scratch, QStringLiteral("empty.mdb"));
}

// The application as it starts, and what the figures read off it.
struct RunningApp : StartedApp {
    explicit RunningApp(const QString& folder) : StartedApp(folder) { main->show(); }
    // The record view shows the first record (or, over an empty database, that there is none).
    bool first_record_shown() const {
        const QString counter = (*log->findChild<RecordView*>()).count_text()->text();
        return counter.startsWith(QStringLiteral("1/")) || counter == QStringLiteral("0/0");
    }
};

// The Log window's opening in this process: main window, settings, opening, Activate.
Trial window_open(const QString& folder) {
    auto app = std::make_shared<std::optional<RunningApp>>();
    return {[=] {
                app->emplace(folder);
                while (!(*app)->first_record_shown())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                (*app)->log->repaint();
            },
            {},
            [=] { app->reset(); }};
}

// The child's side of a start-up: the program as main.cpp starts it, ended at once when the
// first record is shown.
int run_start_up(const QString& folder, int argc, char** argv) {
    QApplication application(argc, argv);
    install_font_fallbacks();
    RunningApp app(folder);
    while (!app.first_record_shown()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    app.log->repaint();
    // A counter on a record with nothing shown would be no first record at all.
    const bool shown =
        (*app.log->findChild<RecordView*>()).count_text()->text() == QStringLiteral("0/0") ||
        !(*app.log->findChild<RecordView*>()).text2(0)->text().isEmpty();
    ::_exit(shown ? 0 : 1);
}

// A start-up in a process of its own, from its launch until it has shown the first record.
Trial start_up(const QString& folder) {
    return {[=] {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--start-up"), folder});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            throw std::runtime_error("the start-up failed: " +
                                     child.readAllStandardError().toStdString());
    }};
}

Trial shell_sort(const QString& database) {
    return {[=] {
        shell_seconds(database, QStringLiteral("SELECT rowid FROM \"ログ\" ORDER BY \"題名\";"));
    }};
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--start-up") == 0)
        return run_start_up(QString::fromLocal8Bit(argv[2]), argc, argv);
    QApplication application(argc, argv);
    const QString scratch = scratch_folder(argc, argv);
    try {
        const QString big = generated_log_database(scratch);
        const QString big_app = make_app_folder(scratch, QStringLiteral("app_1m"), big);
        const QString empty_app =
            make_app_folder(scratch, QStringLiteral("app_empty"), empty_database(scratch));

        // Start-up and opening: wall time, as a user waits for them, the files in the page
        // cache for both.
        report_paired("startup_1m_ratio",
                      paired_rounds(Clock::wall, start_up(empty_app), start_up(big_app)),
                      "startup_1m_s", "startup_empty_s");
        report_paired("log_window_open_1m_ratio",
                      paired_rounds(Clock::wall, window_open(empty_app), window_open(big_app)),
                      "log_window_open_1m_s", "log_window_open_empty_s");

        reset_peak_rss();
        RunningApp app(big_app);
        while (!app.first_record_shown()) QCoreApplication::processEvents();

        // Re-sorting by 題名 (from the order the window opened in) against the shell's ORDER BY
        // on the same file.
        const RecordView& view = *app.log->findChild<RecordView*>();
        const Trial sort{[&] {
                             view.option2(3)->click();
                             QCoreApplication::processEvents();
                         },
                         [&] {
                             view.option2(0)->click();
                             QCoreApplication::processEvents();
                         }};
        report_paired("sort_1m_ratio", paired_rounds(Clock::processor, shell_sort(big), sort),
                      "sort_1m_s", "sort_1m_shell_s");
        if (app.log->window_state().current_sort() != QStringLiteral("[題名] Asc"))
            throw std::runtime_error("the sort was not applied");

        // The data sheet, page by page from the first row to the last, each page drawn, in
        // the window as the program starts it.
        (*app.log->findChild<LogMenus*>()).action(Command::menu_list)->trigger();
        QTableView* grid = (*app.log->findChild<DataSheet*>()).dbgrid1();
        QScrollBar* bar = grid->verticalScrollBar();
        double rss_max = 0;
        int64_t pages = 0;
        const double scroll = time_seconds([&] {
            grid->viewport()->repaint();
            while (bar->value() < bar->maximum()) {
                bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
                grid->viewport()->repaint();
                if (++pages % 256 == 0) {
                    QCoreApplication::processEvents();
                    rss_max = std::max(rss_max, current_rss_mb());
                }
            }
        });
        const RecordSetModel& model = (*app.log->findChild<DataSheet*>()).model();
        report("grid_rows", model.rowCount());
        report("grid_pages", static_cast<double>(pages));
        report("grid_rows_read", static_cast<double>(model.rows_read()));
        report("grid_scroll_s", scroll);
        report("grid_scroll_rss_max_mb", std::max(rss_max, current_rss_mb()));
        report("grid_scroll_peak_rss_mb", peak_rss_mb());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "log_window_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
