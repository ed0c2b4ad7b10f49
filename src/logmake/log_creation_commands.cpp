/*
 * Runs the log creation commands on a LogCreationContext passed in by the caller. All three
 * commands reach make_log through run_make_log, which converts the base_date text into the date
 * for the import. log_create fills an empty base_date with today and keeps it.
 * log_create_with_base_date sets base_date from the prompt and clears it after the import.
 * continuous_processing imports each file of the transfer folder, deletes only the files fully
 * stored, and collects per-file results.
 */
#include "logmake/log_creation_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/dates.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/text_file.h"

namespace tobrin {

namespace {
MakeLogResult run_make_log(LogCreationContext& context, const QString& base_date,
                           const std::optional<QString>& text, bool show_message) {
    MakeLogOptions options;
    // A base_date that cdate cannot convert falls back to today. Only the date part is used.
    const std::optional<QDateTime> base = cdate(base_date, context.today);
    options.base_date = base ? base->date() : context.today;
    options.today = context.today;
    options.show_message = show_message;
    return make_log(text, context.log_db, context.format_rs, context.name_rs, context.prompts,
                    context.progress, options);
}

// Writes into the caller's string, so the filled-in date outlives the call.
void ensure_base_date(QString& base_date, const QDate& today) {
    if (base_date.isEmpty()) base_date = base_date_text(today);
}

// The folder path without its one trailing separator ("/" itself stays).
QString without_trailing_separator(const QString& folder) {
    // Only one separator is removed: "a//" becomes "a/", and "/" stays "/".
    if (folder.size() > 1 &&
        (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())))
        return folder.left(folder.size() - 1);
    return folder;
}
}  // namespace

QString base_date_text(const QDate& day) {
    return format_date(QDateTime(day, QTime(0, 0), Qt::UTC), QStringLiteral("yyyy/mm/dd"));
}

QString base_date_prompt() {
    return QStringLiteral("基準日指定を指定しＬＯＧを作成します。\r\n例）９９／０１／０１");
}

// An empty answer returns nothing without being parsed. Otherwise the parsed date is written back
// in date_text form.
std::optional<QString> base_date_from_answer(const QString& answer, const QDate& today) {
    if (answer.isEmpty()) return std::nullopt;
    const std::optional<QDateTime> date = cdate(answer, today);
    if (!date) return std::nullopt;
    return date_text(*date);
}

MakeLogResult log_create(LogCreationContext& context, QString& base_date,
                         std::optional<QString> clipboard_text, bool show_message) {
    ensure_base_date(base_date, context.today);
    if (clipboard_text) clipboard_text = normalise_line_ends(*clipboard_text);
    return run_make_log(context, base_date, clipboard_text, show_message);
}

std::optional<MakeLogResult> log_create_with_base_date(
    LogCreationContext& context, QString& base_date,
    const std::function<std::optional<QString>()>& clipboard_text) {
    const QString answer =
        context.prompts.input_box(base_date_prompt(), default_title, base_date_text(context.today));
    const std::optional<QString> chosen = base_date_from_answer(answer, context.today);
    if (!chosen) {
        // Clearing base_date here, and again after the import, lets the next plain ＬＯＧ作成 fall back
        // to today through ensure_base_date.
        base_date.clear();
        return std::nullopt;
    }
    base_date = *chosen;
    // The text is taken once the prompt is answered: the user may copy it meanwhile.
    MakeLogResult result = log_create(context, base_date, clipboard_text());
    base_date.clear();
    return result;
}

ContinuousResult continuous_processing(LogCreationContext& context, QString& base_date,
                                       const QString& transfer_folder,
                                       const std::function<void(const ContinuousFile&)>& on_file,
                                       const std::function<void(const QString&)>& on_text) {
    ContinuousResult run;
    const QString folder = without_trailing_separator(transfer_folder);
    // QDir::mkdir creates only the last level of the path. If it fails, nothing is read and
    // base_date is left untouched.
    if (!QFileInfo::exists(folder) && !QDir().mkdir(folder)) {
        run.folder_failed = true;
        context.prompts.message_box(QStringLiteral("転送フォルダを作成できません。") +
                                    QLatin1Char('\r') + folder);
        return run;
    }
    ensure_base_date(base_date, context.today);

    const QDir dir(folder);
    // The listing is taken once and sorted by name. Files that arrive during the run are not seen.
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        // The flag is checked before each file and cleared here, so it does not also stop the next
        // run.
        if (context.progress.stop_flag()) {
            context.progress.clear_stop_flag();
            run.stopped = true;
            break;
        }
        ContinuousFile file;
        file.path = dir.filePath(name);
        QString text;
        if (!read_text_file(file.path, &text, LineEnds::CrLf)) {
            // An unreadable file keeps the default outcome, is marked as having duplicates, and is
            // never deleted.
            file.read_failed = true;
            file.result.had_duplicates = true;
            file.problem = QStringLiteral("ファイルを読めません。");
        } else {
            if (on_text) on_text(text);
            file.result =
                run_make_log(context, base_date, std::optional<QString>(std::move(text)), false);
            // Counts messages from every file, including files that are kept.
            run.total_stored += file.result.stored;
            const MakeLogResult& r = file.result;
            // Keep every file that may still hold a message not stored: a stop, a failure,
            // an unrecognised text, duplicates met, or a text in which no message was found.
            if (r.outcome == MakeLogOutcome::Completed && r.duplicates == 0 && r.stored > 0) {
                // A failed removal only records a problem. The file stays, and the run goes on.
                file.deleted = QFile::remove(file.path);
                if (!file.deleted) file.problem = QStringLiteral("ファイルを削除できません。");
            }
        }
        // Called for every file, read or not, before the stop test below.
        if (on_file) on_file(file);
        // A stop after a file's last message completes that file and still ends the run.
        const bool stopped =
            file.result.outcome == MakeLogOutcome::Stopped || file.result.stop_requested;
        run.files.push_back(std::move(file));
        if (stopped) {
            run.stopped = true;
            break;
        }
    }
    return run;
}

}  // namespace tobrin
