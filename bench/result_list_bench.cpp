// The result list text of 100,000 generated messages with the default display items:
//   result_list_100k_ratio    building the text from the displayed set ÷ the sqlite3
//                             shell writing the same fields of the same rows to a file in
//                             list mode, same file, same run (goal ≤ 2.0);
//   result_list_100k_peak_mb  the rise of the process's peak memory over that step, beside
//                             result_list_100k_text_mb, the text's size in UTF-8 (goal: the
//                             peak ≤ 3 × the text).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <stdexcept>

#include "app/options_record.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "search/result_list.h"
#include "support/bench_util.h"
#include "support/log_database_generator.h"
#include "support/paired_rounds.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

QString build_list(const QString& path, const OptionRec& options) {
    auto db = Database::open(path);
    auto log_rs = db->open_recordset(QStringLiteral("ログ"));
    auto shown = log_rs->open_recordset();
    return result_list_text(*shown, options);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        const QString folder = scratch_folder(argc, argv);
        LogDatabaseShape shape;
        shape.messages = 100'000;
        shape.seed = 12;
        const QString path = generated_log_database(folder, shape);
        OptionRec options;
        options_init(options);

        // A build of its own measures memory: the peak mark is reset just before it.
        const bool reset = reset_peak_rss();
        const double before = current_rss_mb();
        QString text = build_list(path, options);
        const double peak = peak_rss_mb() - (reset ? before : 0);
        const qsizetype utf8_bytes = text.toUtf8().size();
        text.clear();
        text.squeeze();

        const QString out = QDir(folder).filePath(QStringLiteral("result_list_shell.txt"));
        report_paired("result_list_100k_ratio",
                      paired_rounds(Clock::processor, shell_list_trial(path, out),
                                    {[&] { build_list(path, options); }}),
                      "result_list_100k_s", "shell_list_100k_s");
        report("result_list_100k_text_mb", utf8_bytes / (1024.0 * 1024.0));
        report("result_list_100k_peak_mb", peak);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "result_list_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
