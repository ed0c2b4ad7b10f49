/*
 * Offers to convert an old Jet-format database in place. Once the user agrees, the file is renamed
 * to its backup name, the backup is read through the given opener, and the new database is written
 * under the original path. A failed conversion renames the backup back and reports the failure. A
 * success with notes or refused rows reports them in one message box.
 */
#include "logwin/old_format_opening.h"

#include <QDir>
#include <QFile>

#include "jet/log_conversion.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/storage/database_file.h"

namespace tobrin {

namespace {

// More refused rows than this are counted rather than listed: a message box must fit the
// screen; tobrin-cli convert lists them all.
constexpr int listed_rows = 20;

// The summary comes first, then each note, then at most the first 20 refused rows. With 25 refused
// rows, 20 are listed and a last line counts the other 5.
QString report_of(const jet::ConversionResult& result) {
    const QChar cr(13);
    QString text = jet::conversion_summary(result);
    for (const QString& note : result.notes) text += cr + note;
    for (int i = 0; i < result.refused.size() && i < listed_rows; ++i)
        text += cr + result.refused[i];
    if (result.refused.size() > listed_rows)
        text += cr + QStringLiteral("ほか %1 件の行を変換できませんでした。")
                         .arg(result.refused.size() - listed_rows);
    return text;
}

}  // namespace

OldFormatOutcome offer_old_format_conversion(const QString& path, Prompts& prompts,
                                             Progress& progress, const JetOpener& open_reader) {
    if (!storage::is_old_format_file(path)) return OldFormatOutcome::NotOldFormat;
    if (prompts.message_box(old_format_question(), box_style::yes_no) != box_answer::yes)
        return OldFormatOutcome::Declined;

    const QString backup = path + old_format_backup_suffix();
    const QChar cr(13);
    if (QFile::exists(backup)) {
        const int answer =
            prompts.message_box(QDir::toNativeSeparators(backup) + cr +
                                    QStringLiteral("がすでにあります。上書きしますか？"),
                                box_style::yes_no + box_style::default_second);
        if (answer != box_answer::yes) return OldFormatOutcome::Declined;
        // The older backup must be gone before the rename, since QFile::rename does not overwrite
        // an existing file.
        QFile::remove(backup);
    }
    if (!QFile::rename(path, backup)) {
        prompts.message_box(QStringLiteral("ファイルの名前を変えられません。") + cr +
                                QDir::toNativeSeparators(path),
                            box_style::exclamation);
        return OldFormatOutcome::Failed;
    }

    jet::ConversionResult result;
    try {
        const std::unique_ptr<jet::JetReader> source = open_reader(backup);
        result = jet::convert_log_database(*source, path, prompts, progress);
    } catch (const EngineError& e) {
        // An engine error while opening or converting becomes the failure text, so it takes the
        // same restore path as a failure the conversion reports.
        result.failure = QStringLiteral("エラー %1: %2").arg(e.number()).arg(e.description());
    }
    if (!result.failure.isEmpty()) {
        QFile::rename(backup, path);
        prompts.message_box(result.failure, box_style::exclamation);
        return OldFormatOutcome::Failed;
    }
    if (!result.notes.isEmpty() || !result.refused.isEmpty())
        prompts.message_box(report_of(result), box_style::exclamation);
    return OldFormatOutcome::Converted;
}

}  // namespace tobrin
