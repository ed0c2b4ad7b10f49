// Conversion speed: a Jet log database of 100,000 generated messages, read from memory (the
// library's reading of a file is not ours to speed up), converted into a new database,
// against inserting the same rows with one prepared statement in one transaction (the floor
// SQLite sets, as the import benchmark measures it); both start from a copy of the template.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <stdexcept>

#include "jet/log_conversion.h"
#include "jet/memory_jet_reader.h"
#include "platform/dates.h"
#include "support/bench_util.h"
#include "support/capture_cutting.h"
#include "support/capture_generator.h"
#include "support/paired_rounds.h"
#include "support/quiet_progress.h"
#include "support/reference_insert.h"

using namespace tobrin;
using namespace tobrin::bench;
using namespace tobrin::jet;

namespace {

// The generated rows as the old file's ログ would hold them, with one board in format.
std::vector<MemoryJetTable> old_database(const std::vector<CaptureRow>& rows) {
    MemoryJetTable log{"ログ",
                       {{"ID", JetType::Counter},
                        {"BBS", JetType::Integer},
                        {"番号", JetType::Text, 50},
                        {"題名", JetType::Text, 255},
                        {"投稿者", JetType::Text, 255},
                        {"フロム", JetType::Text, 255},
                        {"投稿日", JetType::DateTime},
                        {"内容", JetType::Memo},
                        {"Flg", JetType::Boolean}},
                       {}};
    log.rows.reserve(rows.size());
    int64_t id = 0;
    for (const CaptureRow& r : rows) {
        const std::optional<QDateTime> date = parse_storage_date(r.date);
        log.rows.push_back({++id, int64_t{1}, r.number, r.subject, r.poster, r.from,
                            date ? JetValue(*date) : JetValue(), r.body, false});
    }
    MemoryJetTable format{"format",
                          {{"ID", JetType::Counter},
                           {"name", JetType::Text, 50},
                           {"nameFRM", JetType::Text, 50},
                           {"adress", JetType::Text, 255}},
                          {}};
    for (int n = 0; n <= 7; ++n)
        format.columns.push_back({QStringLiteral("区切り%1").arg(n), JetType::Text, 255});
    for (int n = 1; n <= 7; ++n)
        format.columns.push_back({QStringLiteral("名称%1").arg(n), JetType::Integer});
    std::vector<JetValue> board(format.columns.size());
    board[0] = int64_t{1};
    board[1] = capture_format().name;
    format.rows.push_back(board);
    return {std::move(log), std::move(format)};
}

QString fresh_copy_of_template(const QString& path) {
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path))
        throw std::runtime_error("cannot copy the template");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = scratch_folder(argc, argv);
    try {
        // The conversion makes its file from the template of the application folder: one of
        // its own inside the scratch folder the benchmarks share.
        QDir app_folder(QDir(folder).filePath(QStringLiteral("convert_app")));
        app_folder.mkpath(QStringLiteral("."));
        QFile::remove(app_folder.filePath(QStringLiteral("Log.org")));
        if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH),
                         app_folder.filePath(QStringLiteral("Log.org"))))
            throw std::runtime_error("cannot copy the template");
        qputenv("TOBRIN_HOME", QFile::encodeName(app_folder.path()));

        std::vector<CaptureRow> rows;
        const QString capture = QDir(folder).filePath(QStringLiteral("capture.txt"));
        if (write_capture(capture, CaptureOptions{}, &rows) < 0)
            throw std::runtime_error("cannot write the capture");
        QFile::remove(capture);
        MemoryJetReader reader(old_database(rows));

        const QString reference_path = QDir(folder).filePath(QStringLiteral("reference.mdb"));
        const QString converted_path = QDir(folder).filePath(QStringLiteral("converted.mdb"));
        QuietPrompts prompts;
        SilentProgress progress;
        bool ok = true;
        const Trial reference{[&] { ReferenceInsert(reference_path).insert(rows, 1); },
                              [&] { fresh_copy_of_template(reference_path); }};
        const Trial conversion{[&] {
                                   const ConversionResult result = convert_log_database(
                                       reader, converted_path, prompts, progress);
                                   ok = ok && result.failure.isEmpty() &&
                                        result.refused.isEmpty() &&
                                        result.log_rows == int64_t(rows.size());
                               },
                               [&] { QFile::remove(converted_path); }};
        const PairedFigure ratio = paired_rounds(Clock::processor, reference, conversion);
        QFile::remove(reference_path);
        QFile::remove(converted_path);
        app_folder.removeRecursively();
        report_paired("convert_100k_ratio", ratio, nullptr, "convert_reference_cpu_s");
        report("convert_100k_goal", 1.3);
        report("convert_rows_ok", ok ? 1 : 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_convert: %s\n", e.what());
        return 1;
    }
    return 0;
}
