#pragma once
// compact_or_repair without its window: the open database is closed, a stand-by database
// held open in its place, the file compacted (or repaired, then compacted) into a checked
// copy that then takes the database's own name, the previous file kept beside it as ".BAK",
// and the database opened again. Nothing is lost on the way: the previous file is renamed
// only once the copy is complete and checked, and a failed step puts it back.
#include <QString>
#include <functional>

namespace tobrin {

class Prompts;

// The stand-by database rec_m78.mdb among what the user writes.
QString standby_database_path();

// Renames a file in place; false when it could not (a file of the new name exists).
bool rename_database_file(const QString& from, const QString& to);

struct CompactionSteps {
    Prompts& prompts;
    std::function<void()> close_database;
    // open_database(path): returns 1 on failure (it has told the user).
    std::function<int(QString& path)> open_database;
    std::function<bool(const QString& from, const QString& to)> rename_file = rename_database_file;
};

enum class CompactionOutcome {
    NothingOpen,  // no database was open: nothing was done
    NoStandby,    // the stand-by database could not be made (the user was told)
    Replaced,     // the database file is the checked copy; the previous one is B + ".BAK"
    Aborted,      // the database file is as it was (the user was told)
};

// mode 0 compacts, mode 1 repairs and then compacts. path is the open database P, "" when
// none is open. P is opened again at the end, whatever happened.
CompactionOutcome compact_or_repair(int mode, const QString& path, CompactionSteps& steps);

// The message of a step that failed: the engine's description, CR LF, "処理を中断します。".
QString compaction_abort_message(const QString& description);

}  // namespace tobrin
