#pragma once
// The file dialog of the platform, for commands that read files.
#include <QString>
#include <QStringList>

class QWidget;

namespace tobrin {

// The caption of the dialog's button that chooses a folder instead of files.
inline const QString choose_folder_caption = QStringLiteral("フォルダを選択");

// Asks for files to read (those matching `name_filter`, "スレッドログ (*.dat)") or a folder:
// the files chosen with 開く, or, with the folder button, the folder highlighted in the list
// (else the folder shown). Empty when the dialog is cancelled.
QStringList ask_files_or_folder(QWidget* parent, const QString& title, const QString& name_filter);

}  // namespace tobrin
