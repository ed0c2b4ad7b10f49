// tobrin-cli index DB [--rebuild]: builds the full-text index of a log database, brings it
// up to date, or makes it afresh, and prints the bytes it takes.
#include <QDir>

#include "cli/cli_command.h"
#include "db/log_index.h"
#include "db/log_schema.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"

namespace tobrin::cli {

namespace {

const char* const usage_text =
    "index DB [--rebuild]     検索用の索引を作成し、最新にします (--rebuild: 作り直します)";

int run_index(const QStringList& args) {
    const bool rebuild = args.contains(QStringLiteral("--rebuild"));
    QStringList databases;
    for (const QString& arg : args)
        if (arg != QLatin1String("--rebuild")) databases << arg;
    if (databases.size() != 1 || databases.first().startsWith(QLatin1Char('-'))) {
        print_error(QStringLiteral("usage: tobrin-cli ") + QString::fromUtf8(usage_text));
        return exit_usage;
    }
    const QString shown_path = QDir::toNativeSeparators(databases.first());
    try {
        const auto db = Database::open(databases.first());
        db->fields(log_schema::log_table());  // 3078 for a database that holds no messages
        db->use_rollback_journal();
        complete_log_index(*db, rebuild);
        const int64_t bytes = FulltextIndex(*db, log_index_layout()).size_bytes();
        print_out(QStringLiteral("%1\t索引 : %2 バイト").arg(shown_path).arg(bytes));
    } catch (const EngineError& e) {
        print_error(
            QStringLiteral("エラー %1: %2: %3").arg(e.number()).arg(e.description(), shown_path));
        return exit_failed;
    }
    return exit_ok;
}

const CliCommandRegistration registration({"index", usage_text, run_index});

}  // namespace

}  // namespace tobrin::cli
