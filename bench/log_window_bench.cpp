// The Log window over a database of 1,000,000 messages, offscreen:
//   startup_1m_ratio        start-up of the program (a process of its own, from its launch)
//                           until the first record is shown, against the same start-up
//                           with an empty database (goal ≤ 2.0); log_window_open_1m_ratio
//                           is the same for the Log window's opening alone, in process;
//   sort_1m_ratio           re-sorting the displayed set by 題名 (the option button, up to
//                           the refreshed counter), against the sqlite3 shell's
//                           SELECT rowid FROM "ログ" ORDER BY "題名" on the same file, in
//                           the same run (goal ≤ 3.0);
//   grid_scroll_peak_rss_mb the process's peak memory from the start-up over the big
//                           database to the end of scrolling the data sheet from top to
//                           bottom page by page (goal < 200).
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
#include "support/started_app.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

QString empty_database(const QString& scratch) {
    return template_copy(scratch, QStringLiteral("empty.mdb"));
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
double window_open_seconds(const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    RunningApp app(folder);
    while (!app.first_record_shown()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    app.log->repaint();
    return timer.nsecsElapsed() / 1e9;
}

int64_t monotonic_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The child's side of a start-up: the program as main.cpp starts it; when the first record
// is shown, the time since the parent launched it goes to standard output.
int run_start_up(const QString& folder, int64_t launched_ns, int argc, char** argv) {
    QApplication application(argc, argv);
    install_font_fallbacks();
    RunningApp app(folder);
    while (!app.first_record_shown()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    app.log->repaint();
    std::printf("%.6f\n", (monotonic_ns() - launched_ns) / 1e9);
    std::fflush(stdout);
    // A counter on a record with nothing shown would be no first record at all.
    const bool shown =
        (*app.log->findChild<RecordView*>()).count_text()->text() == QStringLiteral("0/0") ||
        !(*app.log->findChild<RecordView*>()).text2(0)->text().isEmpty();
    ::_exit(shown ? 0 : 1);
}

// A start-up in a process of its own, measured from its launch.
double start_up_seconds(const QString& folder) {
    QProcess child;
    const int64_t launched = monotonic_ns();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--start-up"), folder, QString::number(launched)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw std::runtime_error("the start-up failed: " +
                                 child.readAllStandardError().toStdString());
    bool ok = false;
    const double seconds =
        QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble(&ok);
    if (!ok) throw std::runtime_error("the start-up reported no time");
    return seconds;
}

double shell_sort_seconds(const QString& database) {
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    shell.start(QStringLiteral("sqlite3"),
                {database, QStringLiteral("SELECT rowid FROM \"ログ\" ORDER BY \"題名\";")});
    if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
        throw std::runtime_error("the sqlite3 shell failed");
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--start-up") == 0)
        return run_start_up(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), argc, argv);
    QApplication application(argc, argv);
    const QString scratch = scratch_folder(argc, argv);
    try {
        const QString big = generated_log_database(scratch);
        const QString big_app = make_app_folder(scratch, QStringLiteral("app_1m"), big);
        const QString empty_app =
            make_app_folder(scratch, QStringLiteral("app_empty"), empty_database(scratch));

        // Start-up: the best of five of each, the files in the page cache for both.
        start_up_seconds(empty_app);
        start_up_seconds(big_app);
        double empty_start = 1e9, big_start = 1e9;
        for (int run = 0; run < 5; ++run) {
            empty_start = std::min(empty_start, start_up_seconds(empty_app));
            big_start = std::min(big_start, start_up_seconds(big_app));
        }
        report("startup_empty_s", empty_start);
        report("startup_1m_s", big_start);
        report("startup_1m_ratio", big_start / empty_start);

        window_open_seconds(big_app);
        double empty_open = 1e9, big_open = 1e9;
        for (int run = 0; run < 3; ++run) {
            empty_open = std::min(empty_open, window_open_seconds(empty_app));
            big_open = std::min(big_open, window_open_seconds(big_app));
        }
        report("log_window_open_empty_s", empty_open);
        report("log_window_open_1m_s", big_open);
        report("log_window_open_1m_ratio", big_open / empty_open);

        reset_peak_rss();
        RunningApp app(big_app);
        while (!app.first_record_shown()) QCoreApplication::processEvents();

        // Re-sorting by 題名 against the shell's ORDER BY on the same file.
        QRadioButton* by_subject = (*app.log->findChild<RecordView*>()).option2(3);
        double sort = 1e9, shell = 1e9;
        for (int run = 0; run < 3; ++run) {
            shell = std::min(shell, shell_sort_seconds(big));
            sort = std::min(sort, time_seconds([&] {
                                by_subject->click();
                                QCoreApplication::processEvents();
                            }));
        }
        if (app.log->window_state().current_sort() != QStringLiteral("[題名] Asc"))
            throw std::runtime_error("the sort was not applied");
        report("sort_1m_s", sort);
        report("sort_1m_shell_s", shell);
        report("sort_1m_ratio", sort / shell);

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
