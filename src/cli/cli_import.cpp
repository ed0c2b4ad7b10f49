// tobrin-cli import: log creation over files, standard input or the transfer folder, with
// the same logic as the window's commands.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cli/cli_command.h"
#include "cli/error_stream_prompts.h"
#include "cli/terminal_progress.h"
#include "db/log_schema.h"
#include "logmake/log_creation_commands.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/text_file.h"
#include "propose/proposal_adoption.h"

namespace tobrin::cli {

namespace {

// Parses the import arguments, turns an optional base date into the form the creation calls take,
// then opens the database with its format and name recordsets and runs log creation. It runs
// either over one folder continuously or over each named file in turn, where '-', or no files at
// all, means standard input. With --propose each text is first offered to adopt_proposal, and the
// format recordset is requeried after an adoption. Each input prints its name, a tab and the
// stored and duplicate counts. stop_on_interrupt is matched by end_on_interrupt on the normal
// return and on the EngineError path.
const char* const usage_text =
    "import DB [--base-date DATE] [--propose] [FILE...]   ログを作成します (FILE なし: 標準入力)\n"
    "  tobrin-cli import DB [--base-date DATE] [--propose] --continuous FOLDER   "
    "フォルダの連続処理\n"
    "  (--propose: "
    "どのフォーマットも識別しないテキストには、得点の高い提案の書式を追加して使います)";

struct ImportArguments {
    QString database;
    QString base_date;  // as given; "" = today
    // A non-empty folder selects the continuous run; parse_arguments then guarantees that files is
    // empty.
    QString continuous_folder;
    QStringList files;
    bool propose = false;  // a text no format recognises gets a proposed format
};

// Walks the arguments once: after '--' every word is positional, the first positional is the
// database and the rest are files, and a lone '-' is a file meaning standard input. A repeated
// --base-date or --continuous keeps the last value.
std::optional<ImportArguments> parse_arguments(const QStringList& args) {
    ImportArguments parsed;
    bool options_done = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!options_done && a == QLatin1String("--")) {
            options_done = true;
        } else if (!options_done && a == QLatin1String("--propose")) {
            parsed.propose = true;
        } else if (!options_done &&
                   (a == QLatin1String("--base-date") || a == QLatin1String("--continuous"))) {
            // An option value that is missing or empty makes the whole command line a usage error.
            if (i + 1 >= args.size() || args[i + 1].isEmpty()) return std::nullopt;
            (a == QLatin1String("--base-date") ? parsed.base_date : parsed.continuous_folder) =
                args[++i];
        } else if (!options_done && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
            return std::nullopt;
        } else if (parsed.database.isEmpty()) {
            parsed.database = a;
        } else {
            parsed.files.append(a);
        }
    }
    if (parsed.database.isEmpty()) return std::nullopt;
    // Explicit files and a continuous folder exclude each other.
    if (!parsed.continuous_folder.isEmpty() && !parsed.files.isEmpty()) return std::nullopt;
    return parsed;
}

// Prints name, a tab, then make_log_summary of the stored and duplicate counts, so scripts can
// split each line at the first tab.
void print_result_line(const QString& name, const MakeLogResult& result) {
    print_out(name + QLatin1Char('\t') + make_log_summary(result.stored, result.duplicates));
}

// The text with its line ends made CR LF while it is decoded; the bytes of a file are read
// piece by piece and never held whole beside the text.
std::optional<QString> read_input(const QString& file) {
    // nullopt when standard input cannot be opened or the file cannot be read; the caller reports
    // it and goes on to the next input.
    if (file == QLatin1String("-")) {
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) return std::nullopt;
        return decode_text(in.readAll(), LineEnds::CrLf);
    }
    QString text;
    if (!read_text_file(file, &text, LineEnds::CrLf)) return std::nullopt;
    return text;
}

int run_import(const QStringList& args) {
    const std::optional<ImportArguments> parsed = parse_arguments(args);
    if (!parsed) {
        print_error(QStringLiteral("usage: tobrin-cli ") + QString::fromUtf8(usage_text));
        return exit_usage;
    }
    // Taken once, so base_date_from_answer, the creation context and the proposal's date range all
    // see the same day.
    const QDate today = QDate::currentDate();
    QString base_date;
    // An empty base date is passed on as empty; a rejected one ends with exit_usage before the
    // database is opened.
    if (!parsed->base_date.isEmpty()) {
        const std::optional<QString> chosen = base_date_from_answer(parsed->base_date, today);
        if (!chosen) {
            print_error(QStringLiteral("基準日が日付ではありません: ") + parsed->base_date);
            return exit_usage;
        }
        base_date = *chosen;
    }

    ErrorStreamPrompts prompts;
    TerminalProgress progress;
    try {
        const std::unique_ptr<Database> db = Database::open(parsed->database);
        const std::unique_ptr<Recordset> format_rs =
            db->open_recordset(log_schema::format_table(), RecordsetType::Dynaset);
        const std::unique_ptr<Recordset> name_rs =
            db->open_recordset(log_schema::name_table(), RecordsetType::Dynaset);
        db->use_rollback_journal();
        LogCreationContext context{*db, *format_rs, *name_rs, prompts, progress, today};
        stop_on_interrupt();

        // A text that no format recognises gets a proposed format first, when asked for.
        const auto propose_for = [&](const QString& name, const QString& text) {
            // Without --propose the lambda does nothing, so both the folder run and the file loop
            // can call it unconditionally.
            if (!parsed->propose) return;
            const ProposalAdoption adoption = adopt_proposal(*db, text, {today, today});
            // In the folder run the name is empty, so the message is printed alone without a
            // 'name: ' prefix.
            if (!adoption.message.isEmpty())
                print_error(name.isEmpty() ? adoption.message
                                           : name + QStringLiteral(": ") + adoption.message);
            // format_rs is the recordset the context uses, so it is requeried to include the
            // adopted format before log_create runs.
            if (adoption.adopted) format_rs->requery();
        };

        bool all_ok = true;
        if (!parsed->continuous_folder.isEmpty()) {
            const ContinuousResult run = continuous_processing(
                context, base_date, parsed->continuous_folder,
                [&](const ContinuousFile& file) {
                    const QString name = QFileInfo(file.path).fileName();
                    print_result_line(name, file.result);
                    if (!file.problem.isEmpty())
                        print_error(name + QStringLiteral(": ") + file.problem);
                    // A file that did not complete clears all_ok but does not stop the folder run.
                    if (file.result.outcome != MakeLogOutcome::Completed) all_ok = false;
                },
                [&](const QString& text) { propose_for(QString(), text); });
            // A stopped run or a folder that could not be processed also gives exit_failed.
            if (run.stopped || run.folder_failed) all_ok = false;
        } else {
            const QStringList files =
                parsed->files.isEmpty() ? QStringList{QStringLiteral("-")} : parsed->files;
            for (const QString& file : files) {
                // The progress display is labelled with the bare file name, e.g. 'a.txt' for
                // 'logs/a.txt'.
                progress.set_subject(QFileInfo(file).fileName());
                std::optional<QString> text = read_input(file);
                if (!text) {
                    print_error(QStringLiteral("ファイルを読めません: ") + file);
                    all_ok = false;
                    continue;
                }
                propose_for(file, *text);
                // The text is moved into log_create and is not used after this call.
                const MakeLogResult result = log_create(context, base_date, std::move(text), false);
                print_result_line(file, result);
                if (result.outcome != MakeLogOutcome::Completed) all_ok = false;
                // Stopped ends the loop, leaving later files unread; any other incomplete outcome
                // only clears all_ok.
                if (result.outcome == MakeLogOutcome::Stopped) break;
            }
        }
        end_on_interrupt();
        return all_ok ? exit_ok : exit_failed;
    } catch (const EngineError& e) {
        end_on_interrupt();
        // The database path is passed so the engine error can be reported against it.
        return engine_failure(e, parsed->database);
    }
}

// Registers the command under 'import' during static initialisation, with the usage text shown on
// errors.
const CliCommandRegistration registration({"import", usage_text, run_import});

}  // namespace

}  // namespace tobrin::cli
