/*
 * Runs one modal QFileDialog set up either to open an existing file or to save under any name, and
 * returns the first chosen path, or an empty string when cancelled.
 */
#include "platform/ui/file_dialogs.h"

#include <QFileDialog>

namespace tobrin {

QString choose_file(QWidget* parent, FileChoice choice, const QString& filter,
                    const QString& default_suffix) {
    QFileDialog dialog(parent, QString(), QString(), filter);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    const bool save = choice == FileChoice::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // An empty suffix is not passed on, which leaves the dialog's own default in place.
    if (!default_suffix.isEmpty()) dialog.setDefaultSuffix(default_suffix);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

}  // namespace tobrin
