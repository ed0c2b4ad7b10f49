#include "db/database_compaction.h"

#include <QDir>
#include <QFile>

#include "db/db_files.h"
#include "platform/engine_error.h"
#include "platform/paths.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"

namespace tobrin {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// B + "NEW.mdb" made from P: compacted, or in mode 1 for a damaged P the rows that could
// still be read, in a fresh copy of the template. Either way complete and checked. False
// when it failed (the user has been told); what the repair lost goes to `repaired`.
bool make_checked_copy(int mode, const QString& path, const QString& copy, Prompts& prompts,
                       QStringList& repaired) {
    try {
        if (mode == 1) {
            if (copy_template(copy, prompts).isEmpty()) return false;
            const RepairReport report = repair_database(path, copy);
            if (report.damaged) {
                repaired = report.problems;
                return true;
            }
            QFile::remove(copy);
        }
        compact_database(path, copy);
        return true;
    } catch (const EngineError& error) {
        QFile::remove(copy);
        prompts.message_box(compaction_abort_message(error.description()));
        return false;
    }
}

// The previous file becomes B + ".BAK" and the copy takes P's own name. A failed second
// rename puts the previous file back under P.
bool replace_with_copy(const QString& path, const QString& copy, const QString& backup,
                       CompactionSteps& steps) {
    const auto abort = [&](const QString& description) {
        QFile::remove(copy);
        steps.prompts.message_box(compaction_abort_message(description));
        return false;
    };
    const auto cannot_rename = [](const QString& from, const QString& to) {
        return QStringLiteral("'%1' の名前を '%2' に変えられません。")
            .arg(native(from), native(to));
    };
    if (path_exists(backup) && !QFile::remove(backup))
        return abort(QStringLiteral("'%1' を削除できません。").arg(native(backup)));
    if (!steps.rename_file(path, backup)) return abort(cannot_rename(path, backup));
    if (!steps.rename_file(copy, path)) {
        QString description = cannot_rename(copy, path);
        if (!steps.rename_file(backup, path))
            description +=
                QStringLiteral("\r\n元のファイルは '%1' にあります。").arg(native(backup));
        return abort(description);
    }
    return true;
}

}  // namespace

QString standby_database_path() { return app_path(AppPart::StandbyDatabase); }

bool rename_database_file(const QString& from, const QString& to) {
    return QFile::rename(from, to);
}

QString compaction_abort_message(const QString& description) {
    return description + QStringLiteral("\r\n処理を中断します。");
}

CompactionOutcome compact_or_repair(int mode, const QString& path, CompactionSteps& steps) {
    if (path.isEmpty()) return CompactionOutcome::NothingOpen;
    QString standby = standby_database_path();
    if (!file_exists(standby) && copy_template(standby, steps.prompts).isEmpty())
        return CompactionOutcome::NoStandby;

    // The file cannot be replaced while it is open: the stand-by database holds its place.
    steps.close_database();
    steps.open_database(standby);

    const QString base = path.chopped(4);
    const QString copy = base + QStringLiteral("NEW.mdb");
    const QString backup = base + QStringLiteral(".BAK");
    if (path_exists(copy)) QFile::remove(copy);
    QStringList repaired;
    const bool replaced = make_checked_copy(mode, path, copy, steps.prompts, repaired) &&
                          replace_with_copy(path, copy, backup, steps);

    steps.close_database();
    QString reopened = path;
    steps.open_database(reopened);
    if (replaced && !repaired.isEmpty()) steps.prompts.message_box(repaired.join(QChar(13)));
    return replaced ? CompactionOutcome::Replaced : CompactionOutcome::Aborted;
}

}  // namespace tobrin
