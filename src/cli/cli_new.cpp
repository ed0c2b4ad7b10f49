// tobrin-cli new DB: a new log database as a copy of the template.
#include <QDir>

#include "cli/cli_command.h"
#include "cli/error_stream_prompts.h"
#include "db/db_files.h"
#include "platform/paths.h"

namespace tobrin::cli {

namespace {

// Creates a new log database at the one path given by copying the template with copy_template. A
// wrong argument count, an empty path or one starting with '-' gives exit_usage. An existing path
// gives exit_failed before any copy, so nothing is overwritten. An empty path back from
// copy_template counts as failure; otherwise the created path is printed with native separators.
int run_new(const QStringList& args) {
    if (args.size() != 1 || args.first().isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        print_error(QStringLiteral("usage: tobrin-cli new DB"));
        return exit_usage;
    }
    const QString target = args.first();
    if (path_exists(target)) {
        print_error(QStringLiteral("ファイルがすでにあります。上書きはしません: ") +
                    QDir::toNativeSeparators(target));
        return exit_failed;
    }
    ErrorStreamPrompts prompts;
    const QString created = copy_template(target, prompts);
    if (created.isEmpty()) return exit_failed;
    print_out(QStringLiteral("作成しました: ") + QDir::toNativeSeparators(created));
    return exit_ok;
}

const CliCommandRegistration registration(
    {"new", "new DB                 新しいログのデータベースを作成します", run_new});

}  // namespace

}  // namespace tobrin::cli
