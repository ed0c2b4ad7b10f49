// tobrin-cli formats: the formats of a database written to a shareable JSON file, and the
// formats of such a file added to a database.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "cli/cli_command.h"
#include "db/log_schema.h"
#include "format/format_file.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/text_file.h"

namespace tobrin::cli {

namespace {

// Two commands in one text: print_error prefixes only the first line, so the second line names
// tobrin-cli itself.
const char* const usage_text =
    "formats export DB [FILE]   フォーマットを JSON で書き出します (FILE なし: 標準出力)\n"
    "  tobrin-cli formats import DB FILE   JSON のフォーマットのうち、ないものを追加します";

int usage() {
    print_error(QStringLiteral("usage: tobrin-cli ") + QString::fromUtf8(usage_text));
    return exit_usage;
}

// The database is opened only inside the try, so it is closed before any output is written.
int run_export(const QString& database, const QString& file) {
    QByteArray text;
    try {
        const std::unique_ptr<Database> db = Database::open(database);
        text = format_file_text(read_all_formats(*db));
    } catch (const EngineError& e) {
        return engine_failure(e, database);
    }
    // args.value(2) gives an empty string when FILE is absent, so the export goes to standard
    // output.
    if (file.isEmpty()) {
        std::fwrite(text.constData(), 1, text.size(), stdout);
        std::fflush(stdout);
        return exit_ok;
    }
    if (!write_file_replacing(file, text)) {
        print_error(QStringLiteral("ファイルに書き込めません: ") + QDir::toNativeSeparators(file));
        return exit_failed;
    }
    return exit_ok;
}

int run_import(const QString& database, const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        print_error(QStringLiteral("ファイルを読めません: ") + QDir::toNativeSeparators(file));
        // An unreadable or malformed input file counts as a usage error, not as an engine failure.
        return exit_usage;
    }
    const QByteArray bytes = in.readAll();
    try {
        const std::unique_ptr<Database> db = Database::open(database);
        // The file is read against the field list of the database's format table.
        const FormatFileContent content =
            read_format_file(bytes, db->fields(log_schema::format_table()));
        if (!content.error.isEmpty()) {
            print_error(QDir::toNativeSeparators(file) + QStringLiteral(": ") + content.error);
            return exit_usage;
        }
        // Prints how many formats were added and how many already existed, the second shown as 既存.
        const FormatImportCounts counts = import_formats(*db, content.formats);
        print_out(QStringLiteral("追加 : %1　既存 : %2").arg(counts.added).arg(counts.existing));
        return exit_ok;
    } catch (const EngineError& e) {
        return engine_failure(e, database);
    }
}

int run_formats(const QStringList& args) {
    // Needs at least the action and DB.
    if (args.size() < 2) return usage();
    const QString& action = args[0];
    // Export takes DB and an optional FILE, and import needs both. Any other count or action
    // prints the usage.
    if (action == QLatin1String("export") && args.size() <= 3)
        return run_export(args[1], args.value(2));
    if (action == QLatin1String("import") && args.size() == 3) return run_import(args[1], args[2]);
    return usage();
}

const CliCommandRegistration registration({"formats", usage_text, run_formats});

}  // namespace

}  // namespace tobrin::cli
