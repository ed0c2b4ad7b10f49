#pragma once
// Opening a database file without ever creating or altering a file that is not one.
#include <QByteArray>
#include <QString>

#include "platform/storage/sqlite_handles.h"

namespace tobrin::storage {

// How long a statement waits for another program's lock before 3260 (milliseconds).
inline constexpr int default_busy_timeout_ms = 5000;

// Reads the file's first bytes: 3024 when there is no such file, 3049 when it is empty,
// an old-format database (described in words) or anything else but a SQLite database.
void check_database_file(const QString& path);

// True when the file begins as a database of the old Jet format does.
bool is_old_format_file(const QString& path);

// Every connection of the engine is opened by this one and set up alike: extended
// result codes, the busy timeout, the text comparison, secure delete. It does not write to
// the file.

enum class FileAccess { ReadWrite, ReadOnly };

// Opens an existing file (never creating it) and reads its schema once: 3049 for a damaged
// file, 3260 when it is locked. A read-only connection cannot write whatever it is asked.
ConnectionHandle open_database_file(const QString& path,
                                    int busy_timeout_ms = default_busy_timeout_ms,
                                    FileAccess access = FileAccess::ReadWrite);

// The name SQLite is given for a path.
QByteArray sqlite_file_name(const QString& path);

}  // namespace tobrin::storage
