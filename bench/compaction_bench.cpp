// Compaction of a database of 1,000,000 messages with a third of them deleted:
//   compact_1m_ratio  the Log window's "データの圧縮(&C)", from the click until the database
//                     is open again and shown (copy, check, renames, reopening, search
//                     reset), against the sqlite3 shell's VACUUM INTO of the same file in
//                     the same run (goal ≤ 1.3).
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/app_state.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "platform/prompts.h"
#include "search/ui/search_commands.h"
#include "support/bench_util.h"
#include "support/log_database_generator.h"
#include "support/paired_rounds.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

// Any message box means the command did not do its work.
class CountingPrompts : public Prompts {
  public:
    // Keeps the text of the last box and how many were shown, then answers OK so the command can
    // run on; the compaction check turns any count above zero into a failure that carries that
    // text.
    int message_box(const QString& text, int, const QString&) override {
        last = text;
        ++count;
        return box_answer::ok;
    }
    QString input_box(const QString&, const QString&, const QString&) override { return {}; }
    int count = 0;
    QString last;
};

// Throws the connection's own error message whenever the statement fails, so a broken source
// database stops the bench.
void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// The generated database with every third message deleted, made once per scratch folder.
QString third_deleted(const QString& scratch) {
    const QString path = QDir(scratch).filePath(QStringLiteral("log_1m_third_deleted.mdb"));
    // An existing file is taken as it stands, so a scratch folder pays for the copy and the delete
    // only once.
    if (QFile::exists(path)) return path;
    // Built under a second name and renamed only when done, so an interrupted run never leaves a
    // half-made file at path for the check above to accept.
    const QString partial = path + QStringLiteral(".partial");
    QFile::remove(partial);
    if (!QFile::copy(generated_log_database(scratch), partial))
        throw std::runtime_error("cannot copy the generated database");
    // Owner read and write are set so that the DELETE below can write to the copy.
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(partial).constData(), &db);
    // Deletes IDs 3, 6, 9 and so on; for IDs 1 to 1,000,000 that removes 333,333 messages and
    // leaves 666,667, the count the compaction check expects.
    exec(db, "DELETE FROM \"ログ\" WHERE ID % 3 = 0");
    sqlite3_close(db);
    if (!QFile::rename(partial, path)) throw std::runtime_error("cannot rename the database");
    return path;
}

// The reference trial: the shell opens the source read by VACUUM INTO and writes copy, which is
// removed before and after each round; waitForFinished(-1) waits without a time limit.
Trial shell_vacuum(const QString& database, const QString& copy) {
    return {[=] {
                QProcess shell;
                shell.start(QStringLiteral("sqlite3"),
                            {database, QStringLiteral("VACUUM INTO '%1';").arg(copy)});
                if (!shell.waitForFinished(-1) || shell.exitCode() != 0)
                    throw std::runtime_error("the sqlite3 shell failed");
            },
            [=] { QFile::remove(copy); }, [=] { QFile::remove(copy); }};
}

// The Log window over the folder's database, as the program shows it.
struct OpenWindow {
    // The members are built in this order, so state and prompts exist before log is built over
    // state.
    AppState state;
    CountingPrompts prompts;
    LogWindow log{state, nullptr};

    OpenWindow(const QString& folder, const QString& database) {
        state.setting_rec.DataHld = folder + QStringLiteral("/data/");
        state.setting_rec.TensouHld = folder + QStringLiteral("/loghld/");
        state.setting_rec.treeWidth = 1800;
        state.setting_rec.treeDSP = 1;
        state.setting_rec.history[0] = database;
        options_init(state.option_rec);
        log.set_prompts(&prompts);
        log.resize(1000, 700);
        log.load();
        install_search_commands(log);
        log.activate();
    }
};

// The command on a fresh copy of source each time.
Trial compaction(const QString& source, const QString& folder, const QString& database) {
    // Shared and optional, so the three steps share one window that setup builds, the check
    // destroys, and no round reuses.
    auto window = std::make_shared<std::optional<OpenWindow>>();
    return {
        [=] { (*window)->log.findChild<LogMenus*>()->action(Command::menu_datCOMP)->trigger(); },
        [=] {
            // Clears the files of any earlier round from the data folder before the source is
            // copied in again.
            for (const QString& name : {"log.mdb", "log.BAK", "logNEW.mdb"})
                QFile::remove(folder + QStringLiteral("/data/") + name);
            if (!QFile::copy(source, database)) throw std::runtime_error("cannot copy");
            // The window is built and loaded in setup, so opening the database for display is kept
            // out of the measured time.
            window->emplace(folder, database);
        },
        [=] {
            OpenWindow& shown = **window;
            if (shown.prompts.count > 0) throw std::runtime_error(shown.prompts.last.toStdString());
            // Fails unless the session is open again after the command and the window shows all
            // 666,667 remaining records.
            if (!shown.log.session().is_open() || shown.log.window_state().record_count() != 666667)
                throw std::runtime_error("the database is not shown again");
            // Destroying the window closes the database before the next setup removes and copies
            // over its files.
            window->reset();
        }};
}

}  // namespace

int main(int argc, char** argv) {
    // Runs without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QString scratch = scratch_folder(argc, argv);
    try {
        const QString source = third_deleted(scratch);
        const QString folder = QDir(scratch).filePath(QStringLiteral("app_compact"));
        // Starts from an empty application folder, with the data and loghld folders that the
        // settings point at.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder + QStringLiteral("/data"));
        QDir().mkpath(folder + QStringLiteral("/loghld"));
        if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), folder + QStringLiteral("/Log.org")))
            throw std::runtime_error("cannot copy the template");
        // TOBRIN_HOME points the program at this folder, where the template was just copied as
        // Log.org.
        qputenv("TOBRIN_HOME", QFile::encodeName(folder));
        const QString database = folder + QStringLiteral("/data/log.mdb");

        report_paired(
            "compact_1m_ratio",
            paired_rounds(Clock::wall, shell_vacuum(source, scratch + QStringLiteral("/shell.mdb")),
                          compaction(source, folder, database)),
            "compact_1m_s", "compact_shell_1m_s");
        // Removed only after a full run; when anything throws, the folder is left in place.
        QDir(folder).removeRecursively();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "compaction bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
