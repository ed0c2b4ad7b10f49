#pragma once
// How the open database is named: the main window's caption "Tobrin [ log ] ", the name of a
// path relative to the data folder, and the rules on paths that the opening relies on.
#include <QString>

namespace tobrin {

// The Log window's design caption, from which the main window's caption takes its prefix.
inline const QString log_window_caption = QStringLiteral("Tobrin [ ]");

// The caption with two blanks appended, cut before its first "[": "Tobrin ".
QString caption_prefix(const QString& log_caption = log_window_caption);

// The path without its last four characters (the extension); when it contains the data
// folder (letter case ignored), only what follows the data folder's length: "log" for
// the default database.
QString database_name(const QString& path, const QString& data_folder);

// prefix + "[ " + name + " ] " while a database is open; prefix + "[  ] " for an empty path.
QString main_window_caption(const QString& path, const QString& data_folder);

// The path lies directly in the data folder: it contains the folder (letter case ignored)
// and what follows the folder's length has no separator at its second character or later.
bool lies_directly_in(const QString& path, const QString& data_folder);

// The last four characters are ".mdb", letter case ignored.
bool has_database_extension(const QString& path);

// The default database: the data folder (with a separator appended unless it has one)
// followed by "log.mdb".
QString default_database_path(const QString& data_folder);

}  // namespace tobrin
