#pragma once
// The databases of the data folder as the folder tree and the open panel list them, and
// the name rules of the new-database command.
#include <QString>
#include <vector>

namespace tobrin {

struct DatabaseFile {
    QString name;       // the file name without its last four characters: the tree's text
    QString file_name;  // the file's own name, so "c.MDB" is opened as it is spelt
};

// The normal files of folder whose name ends in ".mdb" (letter case ignored), in text
// comparison order of their names. A folder that is missing or unreadable lists nothing.
std::vector<DatabaseFile> list_databases(const QString& folder);

// What the new-database command keeps of an answer: the text before its first "."; then
// every folder part ("\" or "/" and what stands before it) is removed, so only a name in
// the data folder remains. Can be "" (an answer such as ".mdb" or "sub\").
QString new_database_name(const QString& answer);

// The file of folder named name + ".mdb" with letter case ignored, "" when there is none:
// on a file system that tells case apart, "Log.MDB" is the database "log" all the same.
QString existing_database_file(const QString& folder, const QString& name);

}  // namespace tobrin
