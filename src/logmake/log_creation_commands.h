#pragma once
// The log creation commands without their window: ＬＯＧ作成 (the clipboard's text),
// ＬＯＧ作成(基準日指定) (the same with a chosen base date) and 連続処理 (every file of the
// transfer folder). The window (or tobrin-cli) passes what it owns and refreshes its
// displayed set when a command says so.
#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "logmake/log_parser.h"

namespace tobrin {

struct LogCreationContext {
    Database& log_db;
    Recordset& format_rs;  // dynaset over table format
    Recordset& name_rs;    // dynaset over table 名称
    Prompts& prompts;
    Progress& progress;
    QDate today = QDate::currentDate();
};

// Today's date as base_date holds it (the short date form).
QString base_date_text(const QDate& day);

// The prompt of ＬＯＧ作成(基準日指定).
QString base_date_prompt();

// An answer to the base-date prompt as base_date holds it (converted to a date and back,
// so "99/01/01" becomes "1999/01/01"); nothing when it is empty or not a date.
std::optional<QString> base_date_from_answer(const QString& answer, const QDate& today);

// ＬＯＧ作成(&L): base_date becomes today when empty and is kept; the text (the clipboard's,
// nothing when it holds none) has its line ends made CR LF; the result is shown in a message
// box (in the panel's caption when show_message is false, as the batch import does). The
// caller refreshes its displayed set when result.stored > 0.
MakeLogResult log_create(LogCreationContext& context, QString& base_date,
                         std::optional<QString> clipboard_text, bool show_message = true);

// ＬＯＧ作成(基準日指定): asks for the base date (today as the default answer), then takes the
// clipboard's text from clipboard_text, imports it with that date and empties base_date
// afterwards. Nothing (and no import) when the answer is empty or not a date.
std::optional<MakeLogResult> log_create_with_base_date(
    LogCreationContext& context, QString& base_date,
    const std::function<std::optional<QString>()>& clipboard_text);

struct ContinuousFile {
    QString path;
    MakeLogResult result;  // result.outcome NotStarted also for a file that could not be read
    bool read_failed = false;
    bool deleted = false;
    QString problem;  // why the file was kept, in words, when something went wrong
};

struct ContinuousResult {
    std::vector<ContinuousFile> files;
    int64_t total_stored = 0;
    bool stopped = false;        // STOP ended the whole run
    bool folder_failed = false;  // the transfer folder could not be made
    bool refresh() const { return total_stored > 0; }
};

// 連続処理 over `transfer_folder`: each file (by name) is read (UTF-8 or code page 932),
// imported with its result in the panel's caption, and deleted only when the run over it
// completed (no stop, no failure), found messages and met no duplicate. A stop ends the
// whole run, also one pressed after a file's last message. `on_text` receives each file's text
// before its import (the window puts it on the clipboard); `on_file` each file's outcome.
ContinuousResult continuous_processing(
    LogCreationContext& context, QString& base_date, const QString& transfer_folder,
    const std::function<void(const ContinuousFile&)>& on_file = {},
    const std::function<void(const QString&)>& on_text = {});

}  // namespace tobrin
