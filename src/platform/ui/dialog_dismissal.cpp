#include "platform/ui/dialog_dismissal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <vector>

namespace tobrin {

namespace {
bool dismissed = false;
}  // namespace

void set_dialogs_dismissed(bool dismiss) {
    dismissed = dismiss;
    if (!dismiss) return;
    // Rejecting a dialog ends its exec() only once control is back in its loop, so the
    // list is taken first and each dialog rejected once.
    std::vector<QPointer<QDialog>> open;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
            open.emplace_back(dialog);
    for (const QPointer<QDialog>& dialog : open)
        if (dialog) dialog->reject();
}

bool dialogs_dismissed() { return dismissed; }

}  // namespace tobrin
