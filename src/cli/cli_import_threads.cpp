// tobrin-cli import-threads: thread files (.dat) of board reader programs brought into a log
// database, with the same logic as the Log window's command.
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "cli/cli_command.h"
#include "cli/terminal_progress.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "threads/thread_import.h"

namespace tobrin::cli {

namespace {

// Parses a database, one or more paths and an optional board name, collects the .dat files with
// find_thread_files, and reports every path that is neither a file nor a folder. It then imports
// the collected files into the opened database with a progress display, printing each file's
// problems to standard error as they arrive. The printed summary counts the missing paths as
// errors. The exit status is exit_usage for bad arguments, and exit_failed when the run failed or
// any path was missing.
const char* const usage_text =
    "import-threads DB PATH... [--bbs NAME]   スレッドログ (.dat) を取り込みます "
    "(フォルダはその下の *.dat をすべて; 板の名前は --bbs か、ファイルのフォルダの名前)";

struct ThreadArguments {
    QString database;
    QStringList paths;
    QString board;
};

// Unlike the import parser, a lone '-' is refused as an option here. At least one path is
// required, and a repeated --bbs keeps the last name.
std::optional<ThreadArguments> parse_arguments(const QStringList& args) {
    ThreadArguments parsed;
    bool options_done = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!options_done && a == QLatin1String("--")) {
            options_done = true;
        } else if (!options_done && a == QLatin1String("--bbs")) {
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) return std::nullopt;
            parsed.board = args[++i];
        } else if (!options_done && a.startsWith(QLatin1Char('-'))) {
            return std::nullopt;
        } else if (parsed.database.isEmpty()) {
            parsed.database = a;
        } else {
            parsed.paths.append(a);
        }
    }
    if (parsed.database.isEmpty() || parsed.paths.isEmpty()) return std::nullopt;
    return parsed;
}

int run_import_threads(const QStringList& args) {
    const std::optional<ThreadArguments> parsed = parse_arguments(args);
    if (!parsed) {
        print_error(QStringLiteral("usage: tobrin-cli ") + QString::fromUtf8(usage_text));
        return exit_usage;
    }
    // Missing paths are reported before the database is opened, and the import still runs over
    // whatever files were found.
    const ThreadSources sources = find_thread_files(parsed->paths, parsed->board);
    for (const QString& missing : sources.missing)
        print_error(QDir::toNativeSeparators(missing) +
                    QStringLiteral(": ファイルもフォルダもありません"));

    TerminalProgress progress;
    progress.set_subject(QStringLiteral("スレッドログ"));
    try {
        const std::unique_ptr<Database> db = Database::open(parsed->database);
        db->use_rollback_journal();
        // Paired with end_on_interrupt both after the import and in the EngineError handler.
        stop_on_interrupt();
        const ThreadRun run =
            import_threads(*db, sources.files, progress, [](const ThreadFileOutcome& file) {
                for (const QString& problem : file.problems) print_error(problem);
            });
        end_on_interrupt();
        ThreadCounts counts = run.counts;
        // Missing paths are added to the errors, e.g. a run with 2 errors and 1 missing path
        // prints 3.
        counts.errors += sources.missing.size();
        // The stop notice comes before the summary, so the summary always ends the output.
        if (run.stopped) print_error(QStringLiteral("中止しました。"));
        print_out(thread_import_summary(counts));
        // || binds tighter than ?:, so either a failed run or any missing path gives exit_failed.
        return run.failed() || !sources.missing.isEmpty() ? exit_failed : exit_ok;
    } catch (const EngineError& e) {
        end_on_interrupt();
        return engine_failure(e, parsed->database);
    }
}

const CliCommandRegistration registration({"import-threads", usage_text, run_import_threads});

}  // namespace

}  // namespace tobrin::cli
