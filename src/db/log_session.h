#pragma once
// The open log database of the Log window and its record sets: log_db, the base set log_rs
// over ログ, format_rs over format and name_rs over 名称. A file is a log database when the
// engine opens it, its table ログ has a field "BBS" (letter case ignored) and record sets
// over format and 名称 can be opened. A file that fails the test is never written to.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/storage/database.h"
#include "platform/storage/recordset.h"

namespace tobrin {

class Prompts;

enum class OpenOutcome {
    Opened,
    NotLogDatabase,  // ログ has no field BBS
    CannotOpen,      // the engine refused the file, or a table, record set or index failed
};

struct OpenResult {
    OpenOutcome outcome = OpenOutcome::CannotOpen;
    int error_number = 0;  // the engine's number when it failed
    QString error_description;
    // Why the engine refused the file in words the user can act on (a file of the old
    // format, a file locked by another program); "" otherwise.
    QString reason;
    bool indexes_created = false;  // ログ had no index and got "ID" and "投稿日"
};

class LogSession {
  public:
    // Opens path. On success the members hold the new database (a database held before is
    // closed); on failure they are left as they were.
    OpenResult open(const QString& path);
    // Closes name_rs, format_rs, log_rs and log_db in this order; never fails.
    void close();
    bool is_open() const { return log_db != nullptr; }
    QString path() const;

    // A fresh dynaset over ログ in place of log_rs (a filter on the old one is dropped),
    // with the sort order given ("" = table order). Throws EngineError.
    void reopen_log_rs(const QString& sort);

    // format_rs re-opened, then the name of each of its rows in table order, " " for a
    // Null name. Empty when it cannot be read.
    QStringList reload_format_names();

    std::unique_ptr<Database> log_db;
    std::unique_ptr<Recordset> log_rs;     // the base set: carries Filter and Sort
    std::unique_ptr<Recordset> format_rs;  // dynaset over format
    std::unique_ptr<Recordset> name_rs;    // dynaset over 名称
};

// The messages of the opening (lines joined with a carriage return).
QString cannot_open_message(const QString& path, const QString& reason = QString());
QString not_log_database_message(const QString& path);

// open_database without its window: opens path into session and shows the message of a
// failure. A file that is not a log database empties path (the caller passes the history
// slot itself). Returns failed: 0 on success, 1 on failure.
int open_log_database(LogSession& session, QString& path, Prompts& prompts);

}  // namespace tobrin
