// tobrin-cli propose: a format proposed from a capture of a board no format knows yet, as
// the JSON of the format files, and why each delimiter was chosen.
#include <QDir>
#include <cstdio>

#include "cli/cli_command.h"
#include "format/format_file.h"
#include "platform/engine_error.h"
#include "platform/paths.h"
#include "platform/storage/database.h"
#include "platform/text_file.h"
#include "propose/format_proposal.h"
#include "propose/proposal_report.h"

namespace tobrin::cli {

namespace {

// Reads a capture file, loads the name fields from the template or from the database named with
// --db, and asks propose_format for a format with today as both ends of the date range. The
// proposal_report lines go to standard error when no format came out, giving exit_failed, and also
// with --json, where standard output carries only the format-file JSON. Without --json they go to
// standard output. An unreadable capture or an unopenable names database gives exit_usage.
const char* const usage_text =
    "propose CAPTURE [--json] [--db DB]   キャプチャから書式を提案します\n"
    "  (--json: 書式ファイルの JSON を標準出力へ、根拠を標準エラーへ。--db: その名称の番号で)";

int usage() {
    print_error(QStringLiteral("usage: tobrin-cli ") + QString::fromUtf8(usage_text));
    return exit_usage;
}

// Only one capture is taken: a second positional word or any other word starting with '-' gives
// the usage text, and --db needs a non-empty value.
int run_propose(const QStringList& args) {
    QString capture;
    QString database;
    bool json = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json")) {
            json = true;
        } else if (args[i] == QLatin1String("--db")) {
            if (++i >= args.size() || args[i].isEmpty()) return usage();
            database = args[i];
        } else if (args[i].startsWith(QLatin1Char('-')) || !capture.isEmpty()) {
            return usage();
        } else {
            capture = args[i];
        }
    }
    if (capture.isEmpty()) return usage();

    QString text;
    if (!read_text_file(capture, &text, LineEnds::CrLf)) {
        print_error(QStringLiteral("ファイルを読めません: ") + QDir::toNativeSeparators(capture));
        return exit_usage;
    }
    // The ids of table 名称 that the pieces are routed to: the template's unless a database
    // is named.
    const QString names_from = database.isEmpty() ? app_path(AppPart::Template) : database;
    NameFields names;
    try {
        const std::unique_ptr<Database> db = Database::open(names_from);
        // The database is closed when the try block ends; only the name fields read from it are
        // kept.
        names = read_name_fields(*db);
    } catch (const EngineError& e) {
        print_error(QStringLiteral("エラー %1: %2: %3")
                        .arg(e.number())
                        .arg(e.description(), QDir::toNativeSeparators(names_from)));
        return exit_usage;
    }
    const QDate today = QDate::currentDate();
    const FormatProposal proposal = propose_format(text, names, {today, today});
    const QStringList report = proposal_report(proposal);
    // Without a format the report is the only output and goes to standard error, so standard
    // output stays empty.
    if (!proposal.format) {
        for (const QString& line : report) print_error(line);
        return exit_failed;
    }
    if (json) {
        const QByteArray document = format_file_text({*proposal.format});
        // Raw bytes through fwrite, flushed before any report line goes to standard error, so a
        // redirected standard output holds only the JSON document.
        std::fwrite(document.constData(), 1, document.size(), stdout);
        std::fflush(stdout);
        for (const QString& line : report) print_error(line);
    } else {
        for (const QString& line : report) print_out(line);
    }
    return exit_ok;
}

const CliCommandRegistration registration({"propose", usage_text, run_propose});

}  // namespace

}  // namespace tobrin::cli
