#pragma once
// Choosing the database to open: the opening at start (folder check, then the history's
// first entry or the default database "log.mdb", dropping entries that cannot be opened)
// and the switch to a database the user chose. The window supplies how a database is
// opened and closed; the history and its menu are kept here.
#include <QString>
#include <functional>

#include "app/history.h"
#include "app/setting_rec.h"

namespace tobrin {

class Prompts;

struct DatabaseChoice {
    SettingRec& settings;
    int& current_db_index;
    HistoryObserver* history_menu;  // may be null
    Prompts& prompts;
    // open_database(path, failed): path is the history slot itself, emptied when the file
    // is not a log database; returns 1 on failure.
    std::function<int(QString& path)> open_database;
    std::function<void()> close_database;
};

// The folder check: each folder's last level is made when missing. The message shown when
// a folder is unusable ("転送ホルダ", "データホルダ" or both, then " のドライブが存在しません。
// 確認してください。"); "" when both are usable and nothing was shown.
QString check_start_folders(const SettingRec& settings, Prompts& prompts);

// The open loop of the opening at start. True when a database opened. Ends with none open
// when the template is missing, or when no entry is left to try; the default database is
// tried once, and the history's other entries are still tried after it failed.
bool open_start_database(DatabaseChoice& choice);

enum class SwitchOutcome {
    WrongExtension,  // the open database stays open
    Opened,
    Failed,  // the chosen file was dropped from the history; see previous_reopened
};

struct SwitchResult {
    SwitchOutcome outcome = SwitchOutcome::Failed;
    bool previous_reopened = false;  // the database open before the switch is open again
};

// switch_database: the extension check (".mdb", letter case ignored), closing what is open,
// creating a missing file from the template, the history, and the opening. path becomes
// what the template copy returned. When the chosen file fails, the database that was open
// before is opened again.
SwitchResult switch_database(DatabaseChoice& choice, QString& path);

// After a failed opening: opens again the database that was open before, found by its path
// (a removal may have moved it up a slot). true when it is open; otherwise no entry is
// current and, when it cannot be opened either, it is dropped from the history.
bool reopen_previous(DatabaseChoice& choice, const QString& previous);

// The message of a path whose extension is not ".mdb".
QString wrong_extension_message(const QString& path);

}  // namespace tobrin
