// Log creation speed and memory: tobrin-cli import over a generated capture of 100,000
// messages, against inserting the same rows with one prepared statement in one
// transaction (the floor SQLite sets), in the same run; and a 200 MB capture. The archives
// imported into have the full-text index, as the window gives every archive it opens;
// import_index_catch_up_ratio is the index taking in the imported messages afterwards (the
// window does it between the user's events).
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "db/log_index.h"
#include "logmake/log_creation_commands.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/text_file.h"
#include "support/bench_util.h"
#include "support/capture_generator.h"
#include "support/log_database_generator.h"
#include "support/paired_rounds.h"
#include "support/quiet_progress.h"
#include "support/reference_insert.h"

extern char** environ;

using namespace tobrin;
using namespace tobrin::bench;

namespace {

double cpu_of(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

struct ChildRun {
    int exit_code = -1;
    double seconds = 0;
    double cpu_seconds = 0;  // user + system: what the machine's other load does not change
    double peak_rss_mb = 0;
    QString output;
};

// Runs tobrin-cli with its standard output in a file; its time and its own peak memory.
ChildRun run_cli(const QStringList& args, const QString& output_path) {
    std::vector<std::string> owned{TOBRIN_CLI_PATH};
    for (const QString& a : args) owned.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.toLocal8Bit().constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildRun run;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start tobrin-cli");
    // The child's own peak: VmHWM of its memory after exec, read while it runs (ru_maxrss
    // would also count this process's memory, which the spawned child inherits before exec).
    const QString status_path = QStringLiteral("/proc/%1/status").arg(pid);
    int status = 0;
    rusage usage{};
    double peak_kb = 0;
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        QFile proc_status(status_path);
        if (proc_status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : proc_status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak_kb =
                        std::max(peak_kb, line.mid(6).trimmed().split(' ').first().toDouble());
        }
        usleep(5000);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_rss_mb = peak_kb / 1024.0;
    run.cpu_seconds = cpu_of(usage);
    QFile out(output_path);
    if (out.open(QIODevice::ReadOnly)) run.output = QString::fromUtf8(out.readAll()).trimmed();
    return run;
}

// ＬＯＧ作成 in this process over the text already in memory (as the clipboard's text is),
// without reading and decoding a file.
void log_create_in_process(const QString& path, const QString& text, int32_t* stored,
                           int32_t* duplicates) {
    const auto db = Database::open(path);
    const auto format_rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
    const auto name_rs = db->open_recordset(QStringLiteral("名称"), RecordsetType::Dynaset);
    QuietPrompts prompts;
    SilentProgress progress;
    LogCreationContext context{*db, *format_rs, *name_rs, prompts, progress};
    QString base_date;
    const MakeLogResult r = log_create(context, base_date, text, false);
    *stored = r.stored;
    *duplicates = r.duplicates;
}

// A new archive as the window keeps it: the template with its (empty) full-text index.
QString fresh_database(const QString& folder, const QString& name) {
    const QString path = template_copy(folder, name);
    const auto db = Database::open(path);
    complete_log_index(*db, false);
    return path;
}

// The generated board's format as a row of table format; its ID.
int64_t add_capture_format(const QString& path) {
    const CaptureFormat format = capture_format();
    const auto db = Database::open(path);
    const auto rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
    rs->add_new();
    rs->set_value(QStringLiteral("name"), format.name);
    for (int k = 0; k < 8; ++k)
        if (!format.delimiters[k].isEmpty())
            rs->set_value(QStringLiteral("区切り%1").arg(k), format.delimiters[k]);
    for (int k = 0; k < 7; ++k)
        if (format.names[k] > 0)
            rs->set_value(QStringLiteral("名称%1").arg(k + 1), qint64(format.names[k]));
    rs->update();
    return rs->last_modified();
}

// Every stored row equals the generated one, field by field, in order.
bool rows_match(const QString& path, const std::vector<CaptureRow>& rows, int64_t board) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return false;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT \"BBS\", \"番号\", \"題名\", \"投稿者\", \"フロム\", \"投稿日\", "
                       "\"内容\" FROM \"ログ\" ORDER BY \"ID\"",
                       -1, &select, nullptr);
    size_t i = 0;
    bool same = true;
    const auto text = [&select](int column) {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
    };
    while (same && sqlite3_step(select) == SQLITE_ROW) {
        if (i >= rows.size()) {
            same = false;
            break;
        }
        const CaptureRow& r = rows[i++];
        same = sqlite3_column_int64(select, 0) == board && text(1) == r.number &&
               text(2) == r.subject && text(3) == r.poster && text(4) == r.from &&
               text(5) == r.date && text(6) == r.body;
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return same && i == rows.size();
}

QString expected_line(const QString& capture, int64_t stored, int64_t duplicates) {
    return capture + QStringLiteral("\t登録 : %1　重複 : %2").arg(stored).arg(duplicates);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = scratch_folder(argc, argv);
    try {
        CaptureOptions options;
        const QString capture = QDir(folder).filePath(QStringLiteral("capture.txt"));
        std::vector<CaptureRow> rows;
        const int64_t bytes = write_capture(capture, options, &rows);
        if (bytes < 0) throw std::runtime_error("cannot write the capture");
        const double capture_mb = bytes / 1e6;
        report("import_capture_mb", capture_mb);

        QString text;
        if (!read_text_file(capture, &text, LineEnds::CrLf))
            throw std::runtime_error("cannot read the capture");

        // import_*_ratio: elapsed time, what a user waits (the reference's commit writes its
        // rows to the disk; an import of duplicates writes nothing); import_*_cpu_ratio:
        // processor time, which leaves the disk out. import_*: ＬＯＧ作成 over the text in
        // memory; cli_import_*: the whole tobrin-cli run, reading and decoding the file too,
        // in processor time, with its peak memory.
        bool ok = true;
        std::optional<ReferenceInsert> inserter;
        int64_t reference_board = 0;
        const QString reference_db = QDir(folder).filePath(QStringLiteral("reference.mdb"));
        const Trial reference{[&] { inserter->insert(rows, reference_board); },
                              [&] {
                                  template_copy(folder, QStringLiteral("reference.mdb"));
                                  reference_board = add_capture_format(reference_db);
                                  inserter.emplace(reference_db);
                              },
                              [&] {
                                  inserter.reset();
                                  QFile::remove(reference_db);
                              }};
        QString database;
        int64_t board = 0;
        const auto fresh_import_database = [&] {
            database = fresh_database(folder, QStringLiteral("import.mdb"));
            board = add_capture_format(database);
        };
        const auto import_in_process = [&](int32_t expected_stored) {
            int32_t stored = 0, dups = 0;
            log_create_in_process(database, text, &stored, &dups);
            ok = ok && stored == expected_stored && dups == options.messages - expected_stored;
        };
        const PairedFigures fresh = paired_rounds(
            reference, {[&] { import_in_process(options.messages); }, fresh_import_database});
        ok = ok && rows_match(database, rows, board);
        std::unique_ptr<Database> imported;
        const PairedFigure catch_up = paired_rounds(Clock::wall, reference,
                                                    {[&] { complete_log_index(*imported, false); },
                                                     [&] {
                                                         fresh_import_database();
                                                         import_in_process(options.messages);
                                                         imported = Database::open(database);
                                                     },
                                                     [&] { imported.reset(); }});
        // The file keeps its messages: every later run finds each of them stored.
        const PairedFigures again = paired_rounds(reference, {[&] { import_in_process(0); }});

        double peak = 0;
        const QString out = QDir(folder).filePath(QStringLiteral("out.txt"));
        const auto import_with_cli = [&](int64_t stored) {
            const ChildRun run = run_cli({QStringLiteral("import"), database, capture}, out);
            ok = ok && run.exit_code == 0 &&
                 run.output == expected_line(capture, stored, options.messages - stored);
            peak = std::max(peak, run.peak_rss_mb);
        };
        const PairedFigure cli_fresh =
            paired_rounds(Clock::processor, reference,
                          {[&] { import_with_cli(options.messages); }, fresh_import_database});
        ok = ok && rows_match(database, rows, board);
        const PairedFigure cli_again =
            paired_rounds(Clock::processor, reference, {[&] { import_with_cli(0); }});
        rows.clear();
        rows.shrink_to_fit();
        text.clear();
        text.squeeze();
        report("import_reference_cpu_s", fresh.processor.reference_s);
        report_paired("import_fresh_ratio", fresh.wall);
        report_paired("import_dup_ratio", again.wall);
        report_paired("import_index_catch_up_ratio", catch_up);
        report_paired("import_fresh_cpu_ratio", fresh.processor);
        report_paired("import_dup_cpu_ratio", again.processor);
        report_paired("cli_import_fresh_ratio", cli_fresh);
        report_paired("cli_import_dup_ratio", cli_again);
        report("import_peak_rss_mb", peak);
        report("import_peak_rss_goal_mb", 4 * capture_mb + 60);
        report("import_rows_ok", ok ? 1 : 0);
        QFile::remove(database);
        QFile::remove(capture);

        // A 200 MB capture: imported whole, every message stored, memory noted.
        CaptureOptions big;
        // As many messages as make 200 MB at the average size of the first capture.
        big.messages = static_cast<int64_t>(205e6 / (double(bytes) / options.messages)) + 1;
        big.seed = 2;
        const QString big_capture = QDir(folder).filePath(QStringLiteral("capture_200mb.txt"));
        const int64_t big_bytes = write_capture(big_capture, big);
        const QString big_db = fresh_database(folder, QStringLiteral("big.mdb"));
        add_capture_format(big_db);
        const ChildRun big_run = run_cli({QStringLiteral("import"), big_db, big_capture},
                                         QDir(folder).filePath(QStringLiteral("out_big.txt")));
        const bool big_ok = big_bytes >= 200'000'000 && big_run.exit_code == 0 &&
                            big_run.output == expected_line(big_capture, big.messages, 0);
        report("import_200mb_capture_mb", big_bytes / 1e6);
        report("import_200mb_ok", big_ok ? 1 : 0);
        report("import_200mb_cpu_s", big_run.cpu_seconds);
        report("import_200mb_peak_rss_mb", big_run.peak_rss_mb);
        QFile::remove(big_db);
        QFile::remove(big_capture);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_import: %s\n", e.what());
        return 1;
    }
    return 0;
}
