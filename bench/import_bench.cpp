// Log creation speed and memory: tobrin-cli import over a generated capture of 100,000
// messages, against inserting the same rows with one prepared statement in one
// transaction (the floor SQLite sets), in the same run; and a 200 MB capture. The archives
// imported into have the full-text index, as the window gives every archive it opens;
// import_index_catch_up_ratio is the index taking in the imported messages afterwards (the
// window does it between the user's events).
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
#include "support/cli_child.h"
#include "support/paired_rounds.h"
#include "support/quiet_progress.h"
#include "support/reference_insert.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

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
QString indexed_database(const QString& folder, const QString& name) {
    const QString path = fresh_database(folder, name);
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
                                  fresh_database(folder, QStringLiteral("reference.mdb"));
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
            database = indexed_database(folder, QStringLiteral("import.mdb"));
            board = add_capture_format(database);
        };
        const auto import_in_process = [&](int32_t expected_stored) {
            int32_t stored = 0, dups = 0;
            log_create_in_process(database, text, &stored, &dups);
            ok = ok && stored == expected_stored && dups == options.messages - expected_stored;
        };
        const PairedFigures fresh = paired_rounds(
            reference, {[&] { import_in_process(options.messages); }, fresh_import_database});
        ok = ok && stored_rows_match(database, rows, board);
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
        ok = ok && stored_rows_match(database, rows, board);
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
        const QString big_db = indexed_database(folder, QStringLiteral("big.mdb"));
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
