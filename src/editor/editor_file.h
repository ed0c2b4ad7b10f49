#pragma once
// Saving the Editor's files and the messages about its files. A text is saved in code page
// 932 as the program's files are, or in UTF-8 when the user agrees because it holds
// characters code page 932 cannot. A file that cannot be read or written is named in a
// message with the system's reason.
#include <QString>

namespace tobrin {

class Prompts;

enum class EditorSave {
    Saved,
    Declined,  // the text needs UTF-8 and the user said No: nothing written
    Failed,    // the file could not be written (the message was shown); the old file stays
};

// Saves text (line ends as given) to path, replacing the file only once all is written.
EditorSave save_editor_file(Prompts& prompts, const QString& path, const QString& text);

// The question asked before a text that code page 932 cannot hold is saved as UTF-8.
QString utf8_save_question(const QString& path);

// The messages naming a file that could not be read or written and the system's reason.
QString open_failure_message(const QString& path, const QString& reason);
QString save_failure_message(const QString& path, const QString& reason);

}  // namespace tobrin
