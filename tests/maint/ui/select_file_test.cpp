// The file chooser: where it starts and what it lists, its guidance captions as the mouse
// comes onto the lists, and what each way of leaving does to selected_file.
#include "maint/ui/select_file.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStorageInfo>
#include <QtTest>

#include "platform/ui/folder_lists.h"
#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// A move of the pointer with no button pressed.
void hover(QWidget* widget, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     {});
    QApplication::sendEvent(widget, &move);
}

}  // namespace

class SelectFileTest : public QObject {
    Q_OBJECT

  private slots:
    // The data folder's .mdb files, whatever the letter case of their extension.
    void starts_in_the_data_folder() {
        TempFolder folder;
        folder.copy_template("b.mdb");
        folder.copy_template("A.MDB");
        write_file(folder.file("notes.txt"), "text");
        QDir(folder.path()).mkdir("sub.mdb");
        QString selected = "earlier";
        ScriptedPrompts prompts;
        SelectFile chooser(folder.path() + QDir::separator(), selected, prompts);
        QCOMPARE(chooser.windowTitle(), "ファイル選択");
        QCOMPARE(chooser.dir1()->path(), QDir::toNativeSeparators(folder.path()));
        // The drive is the root of the file system holding the folder: "/" unless the folder
        // lies on a file system mounted on its own, such as a temporary folder in memory.
        QCOMPARE(chooser.drive1()->drive(),
                 QDir::toNativeSeparators(QStorageInfo(folder.path()).rootPath()));
        QStringList files;
        for (int i = 0; i < chooser.file1()->count(); ++i)
            files << chooser.file1()->item(i)->text();
        QCOMPARE(files, (QStringList{"A.MDB", "b.mdb"}));
        QCOMPARE(chooser.text2()->text(), "*.mdb");
        QVERIFY(!chooser.text2()->isEnabled());

        // 閉じる with a file selected chooses it.
        chooser.file1()->setCurrentRow(1);
        chooser.findChild<QAction*>("menu_close")->trigger();
        QVERIFY(chooser.chosen());
        QCOMPARE(selected, QDir(folder.path()).filePath("b.mdb"));
    }

    // A list's guidance is shown once as the mouse comes onto it and again only after the
    // mouse has been over the frame; the timer hides it.
    void guidance() {
        TempFolder folder;
        QString selected;
        ScriptedPrompts prompts;
        SelectFile chooser(folder.path(), selected, prompts);
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QWidget* files = chooser.file1()->viewport();
        QWidget* frame = chooser.findChild<QWidget*>("Frame3");

        hover(files, QPoint(5, 5));
        QVERIFY(chooser.guidanse()->isVisible());
        QCOMPARE(chooser.guidanse2()->text(), " ファイルを選択 ");
        QCOMPARE(chooser.guide_state(), 2);
        hover(chooser.guidanse2(), QPoint(1, 1));  // the mouse over the box hides it
        QVERIFY(!chooser.guidanse()->isVisible());
        hover(files, QPoint(9, 9));
        QVERIFY(!chooser.guidanse()->isVisible());  // still the same list

        hover(frame, QPoint(1, frame->height() - 2));
        QCOMPARE(chooser.guide_state(), -1);
        hover(chooser.dir1()->viewport(), QPoint(5, 5));
        QCOMPARE(chooser.guidanse2()->text(), " ディレクトリを変更 ");
        QVERIFY(chooser.guidanse()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!chooser.guidanse()->isVisible(), 3000);

        hover(frame, chooser.text2()->geometry().center());
        QCOMPARE(chooser.guide_state(), 3);
        QCOMPARE(chooser.guidanse2()->text(), " ﾌｧｲﾙの種類を設定 ");
    }

    // Closing without a selection keeps the earlier result; キャンセル empties it.
    void leaving_without_a_choice() {
        TempFolder folder;
        folder.copy_template("a.mdb");
        ScriptedPrompts prompts;
        QString selected = "earlier";
        {
            SelectFile chooser(folder.path(), selected, prompts);
            chooser.findChild<QAction*>("menu_close")->trigger();
            QVERIFY(!chooser.chosen());
        }
        QCOMPARE(selected, "earlier");
        {
            SelectFile chooser(folder.path(), selected, prompts);
            chooser.file1()->setCurrentRow(0);
            chooser.findChild<QAction*>("redo")->trigger();
            QVERIFY(!chooser.chosen());
        }
        QCOMPARE(selected, QString());
    }
};

QTEST_MAIN(SelectFileTest)
#include "select_file_test.moc"
