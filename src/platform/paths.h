#pragma once
// The application folder and path helpers. The separator is the platform's.
#include <QString>

namespace tobrin {

QChar path_separator();

// The application folder: $TOBRIN_HOME when set, else the executable's folder (the working
// folder when no QCoreApplication exists); it ends with the separator.
QString app_folder();

// The application folder joined to a file name.
QString app_file(const QString& name);

// The path with one separator at its end (unchanged when it has one, and "" stays "").
QString with_trailing_separator(const QString& path);

// A normal file (not a folder) exists at path.
bool file_exists(const QString& path);

// A file or a folder exists at path.
bool path_exists(const QString& path);

}  // namespace tobrin
