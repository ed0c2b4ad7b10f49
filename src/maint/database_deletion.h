#pragma once
// The folder tree's 削除: one database file of the data folder removed.
#include <QString>

namespace tobrin {

// The message when a database cannot be deleted; node_text is its name without ".mdb".
QString cannot_delete_database_message(const QString& node_text);

// Deletes the file at path, and the journal SQLite may have left beside it. The open
// database (open_path, "" when none) is refused, as is a file that cannot be removed; false
// then, and nothing is removed.
bool delete_database_file(const QString& path, const QString& open_path);

}  // namespace tobrin
