// Thread import speed and memory: tobrin-cli import-threads over a generated log folder of
// 2,000 threads of 500 posts (1,000,000 posts, four boards), against inserting the same rows
// with one prepared statement in one transaction (the import benchmark's reference), in the
// same rounds; then the same folder again, every post a duplicate. The peak memory of the
// command over the whole folder and over a tenth of it shows it does not grow with the folder.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "support/bench_util.h"
#include "support/cli_child.h"
#include "support/paired_rounds.h"
#include "support/reference_insert.h"
#include "support/thread_generator.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

QString summary(int64_t stored, int64_t duplicates) {
    return QStringLiteral("登録 : %1　重複 : %2　エラー : 0").arg(stored).arg(duplicates);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = scratch_folder(argc, argv);
    try {
        const ThreadFolderOptions options;
        const int64_t posts = int64_t(options.threads) * options.posts;
        const QString logs = QDir(folder).filePath(QStringLiteral("threads"));
        std::vector<CaptureRow> rows;
        const int64_t bytes = write_thread_folder(logs, options, &rows);
        if (bytes < 0) throw std::runtime_error("cannot write the thread folder");
        report("import_threads_folder_mb", bytes / 1e6);

        bool ok = true;
        std::optional<ReferenceInsert> inserter;
        const QString reference_db = QDir(folder).filePath(QStringLiteral("reference.mdb"));
        const Trial reference{[&] { inserter->insert(rows, 1); },
                              [&] {
                                  fresh_database(folder, QStringLiteral("reference.mdb"));
                                  inserter.emplace(reference_db);
                              },
                              [&] {
                                  inserter.reset();
                                  QFile::remove(reference_db);
                              }};

        QString database;
        double peak = 0;
        const QString out = QDir(folder).filePath(QStringLiteral("out.txt"));
        const auto import_folder = [&](int64_t stored) {
            const ChildRun run = run_cli({QStringLiteral("import-threads"), database, logs}, out);
            ok = ok && run.exit_code == 0 && run.output == summary(stored, posts - stored);
            peak = std::max(peak, run.peak_rss_mb);
        };
        const PairedFigures fresh = paired_rounds(
            reference, {[&] { import_folder(posts); },
                        [&] { database = fresh_database(folder, QStringLiteral("import.mdb")); }});
        ok = ok && stored_rows_match(database, rows);
        // The archive keeps its posts: every later run finds each of them stored.
        const PairedFigures again = paired_rounds(reference, {[&] { import_folder(0); }});
        rows.clear();
        rows.shrink_to_fit();

        X
            // fresh database: the peak memory should not follow the folder's size.
            const QString small_logs = QDir(folder).filePath(QStringLiteral("threads_small"));
        ThreadFolderOptions small = options;
        small.threads = options.threads / 10;
        if (write_thread_folder(small_logs, small) < 0)
            throw std::runtime_error("cannot write the small thread folder");
        const QString small_db = fresh_database(folder, QStringLiteral("small.mdb"));
        const ChildRun small_run =
            run_cli({QStringLiteral("import-threads"), small_db, small_logs}, out);
        ok = ok && small_run.exit_code == 0 &&
             small_run.output == summary(int64_t(small.threads) * small.posts, 0);

        report_paired("import_threads_1m_ratio", fresh.processor);
        report_paired("import_threads_dup_ratio", again.processor);
        report_paired("import_threads_1m_wall_ratio", fresh.wall);
        report_paired("import_threads_dup_wall_ratio", again.wall);
        report("import_threads_reference_cpu_s", fresh.processor.reference_s);
        report("import_threads_peak_mb", peak);
        report("import_threads_peak_tenth_mb", small_run.peak_rss_mb);
        report("import_threads_rows_ok", ok ? 1 : 0);
        QFile::remove(database);
        QFile::remove(small_db);
        QDir(logs).removeRecursively();
        QDir(small_logs).removeRecursively();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_import_threads: %s\n", e.what());
        return 1;
    }
    return 0;
}
