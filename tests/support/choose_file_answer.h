#pragma once
// The file chooser of 移動 answered as a user answers it: the file clicked in its list, then
// double-clicked, which chooses it and closes the chooser in one step.
#include <QListWidget>
#include <QtTest>

#include "maint/ui/select_file.h"
#include "support/modal_answer.h"

namespace tobrin::test {

// The next chooser to open is answered with file_name; a chooser without that file is closed.
// The answer fails the test when no chooser came by the time it goes out of scope.
inline ModalAnswer choose_file_when_asked(const QString& file_name) {
    return answer_next_modal<SelectFile>(
        QStringLiteral("ファイル選択"), [file_name](SelectFile* chooser) {
            QListWidget* file1 = chooser->file1();
            QListWidgetItem* item = file1->findItems(file_name, Qt::MatchExactly).value(0);
            if (!item || !QTest::qWaitForWindowExposed(chooser)) {
                chooser->reject();
                return;
            }
            const QPoint at = file1->visualItemRect(item).center();
            QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(file1->viewport(), Qt::LeftButton, {}, at);
            if (chooser->isVisible()) chooser->reject();
        });
}

}  // namespace tobrin::test
