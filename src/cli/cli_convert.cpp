// tobrin-cli convert: a log database of the old engine's Jet format made into a new one.
#include <QDir>
#include <QFileInfo>

#include "cli/cli_command.h"
#include "cli/error_stream_prompts.h"
#include "cli/terminal_progress.h"
#include "jet/log_conversion.h"
#include "jet/mdb_jet_reader.h"
#include "platform/engine_error.h"

namespace tobrin::cli {

namespace {

// print_error prints this text after the "usage: tobrin-cli " prefix.
const char* const usage_text =
    "convert OLD NEW         旧形式 (Jet) のログのデータベース OLD を新しい形式の NEW にします";

int run_convert(const QStringList& args) {
    // Takes exactly two non-empty paths, and neither may look like an option.
    if (args.size() != 2 || args[0].isEmpty() || args[1].isEmpty() ||
        args[0].startsWith(QLatin1Char('-')) || args[1].startsWith(QLatin1Char('-'))) {
        print_error(QStringLiteral("usage: tobrin-cli ") + QString::fromUtf8(usage_text));
        return exit_usage;
    }
    const QString& old_path = args[0];
    const QString& new_path = args[1];
    ErrorStreamPrompts prompts;
    TerminalProgress progress;
    progress.set_subject(QFileInfo(old_path).fileName());
    try {
        const std::unique_ptr<jet::JetReader> source = jet::open_jet_file(old_path);
        // The catch also calls end_on_interrupt, so it pairs with this call whether the conversion
        // returns or throws.
        stop_on_interrupt();
        const jet::ConversionResult result =
            jet::convert_log_database(*source, new_path, prompts, progress);
        end_on_interrupt();
        // A failure text means nothing was converted, so no summary is printed.
        if (!result.failure.isEmpty()) {
            print_error(result.failure);
            return exit_failed;
        }
        print_out(jet::conversion_summary(result));
        for (const QString& note : result.notes) print_out(note);
        for (const QString& line : result.refused) print_error(line);
        // Refused lines are printed to standard error after the summary and notes, and any of them
        // make the exit status a failure.
        return result.refused.isEmpty() ? exit_ok : exit_failed;
    } catch (const EngineError& e) {
        end_on_interrupt();
        print_error(QStringLiteral("エラー %1: %2").arg(e.number()).arg(e.description()));
        return exit_failed;
    }
}

// Registers the command during static initialisation.
const CliCommandRegistration registration({"convert", usage_text, run_convert});

}  // namespace

}  // namespace tobrin::cli
