/*
 * Shows Qt's own open dialog for several existing files, with an added button that accepts the
 * dialog with a folder instead. A folder, when one was set, is returned in place of the selected
 * files.
 */
#include "platform/ui/file_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

namespace tobrin {

QStringList ask_files_or_folder(QWidget* parent, const QString& title, const QString& name_filter) {
    // Qt's own dialog: the systems' dialogs choose files or a folder, never either.
    QFileDialog dialog(parent, title, QString(), name_filter);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);

    QString folder;
    // The button box is looked up among the dialog's children, which only Qt's own dialog has;
    // when none is found, the dialog offers files only.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* choose_folder =
            buttons->addButton(choose_folder_caption, QDialogButtonBox::ActionRole);
        choose_folder->setObjectName(QStringLiteral("choose_folder"));
        QObject::connect(choose_folder, &QPushButton::clicked, &dialog, [&dialog, &folder] {
            // The first highlighted entry is taken if it is a folder, otherwise the folder the
            // dialog shows. done is called through the QDialog reference, where it is public, and
            // ends exec with Accepted.
            const QString highlighted = dialog.selectedFiles().value(0);
            folder =
                QFileInfo(highlighted).isDir() ? highlighted : dialog.directory().absolutePath();
            static_cast<QDialog&>(dialog).done(QDialog::Accepted);
        });
    }
    if (dialog.exec() != QDialog::Accepted) return {};
    if (!folder.isEmpty()) return {folder};
    return dialog.selectedFiles();
}

}  // namespace tobrin
