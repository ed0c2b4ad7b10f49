#pragma once
// Database files and folders: the data and transfer folders and new databases made as byte
// copies of the template Log.org.
#include <QString>

#include "platform/prompts.h"

namespace tobrin {

// The folder path without one trailing separator when the folder is usable, "" otherwise.
// create 1 makes the last level when it is missing (a missing parent is a failure); any
// other value only tests. A drive root ("C:\" on Windows, "/" elsewhere) is returned
// unchanged when it exists. Never throws.
QString ensure_folder(const QString& path, int create);

// The template every new database is copied from: Log.org among the shipped parts.
QString template_path();

// Makes target a copy of the template unless a file exists there already (an existing file
// is never overwritten). Returns target, or "" when the template is missing or the copy
// fails; both are told to the user through prompts.
QString copy_template(const QString& target, Prompts& prompts);

}  // namespace tobrin
