// "スレッドログの取り込み" in the Log window: chosen from the 編集 menu, answered in the file
// dialog by typing a path, with the summary told and the window showing the new messages;
// STOP on the progress panel; thread files and folders dropped on the window.
#include <QApplication>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window_fixture.h"
#include "logwin/ui/progress_panel.h"
#include "logwin/ui/record_view.h"
#include "platform/ui/file_dialog.h"
#include "support/modal_answer.h"
#include "support/sql_fixture.h"
#include "support/thread_generator.h"
#include "support/window_region.h"
#include "threads/ui/thread_import_command.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QString command_caption = QStringLiteral("スレッドログの取り込み");

QByteArray thread_bytes(int posts) {
    QString text;
    for (int n = 1; n <= posts; ++n)
        text += QStringLiteral("名無し<>sage<>2024/01/15(月) 12:00:00 ID:x<> 本文%1 <>%2\n")
                    .arg(n)
                    .arg(n == 1 ? QStringLiteral("スレタイ") : QString());
    return text.toUtf8();
}

// Chooses the command in the 編集 menu with a click, as from the menu bar.
void click_command(WindowFixture& f) {
    QMenu* edit = region<LogMenus>(f.log()).menu(MenuKey::menu_edit);
    QAction* item = f.log().findChild<QAction*>(QStringLiteral("menu_thread_import"));
    QVERIFY(item);
    QCOMPARE(item->text(), command_caption);
    edit->popup(f.log().mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(edit));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->actionGeometry(item).center());
}

// The dialog answered as a user answers it: the path typed into its name box, then Enter
// (a file) or the folder button (a folder, once the dialog shows it).
ModalAnswer type_path_when_asked(const QString& path, bool folder) {
    return answer_next_modal<QFileDialog>(command_caption, [path, folder](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name || !QTest::qWaitForWindowExposed(dialog)) {
            dialog->reject();
            return;
        }
        name->setFocus();
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
        if (!folder) return;
        QTRY_COMPARE(QDir(dialog->directory()).absolutePath(), QDir(path).absolutePath());
        QPushButton* choose = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == choose_folder_caption) choose = button;
        if (!choose) {
            dialog->reject();
            return;
        }
        QTest::mouseClick(choose, Qt::LeftButton);
    });
}

void drop_on(QWidget& window, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPointF at(window.width() / 2, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

}  // namespace

class ThreadImportWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_f;
    QString m_db;

    WindowFixture& open() {
        m_f = std::make_unique<WindowFixture>();
        m_db = m_f->make_database(QStringLiteral("log.mdb"));
        m_f->open();
        install_thread_import(m_f->log());
        return *m_f;
    }
    QString logs(const QString& relative) const {
        return m_f->home() + QStringLiteral("/logs/") + relative;
    }

  private slots:
    void cleanup() { m_f.reset(); }

    // A file typed into the dialog, then its folder (where the file's posts are duplicates):
    // the summary is told, the window shows the last message stored with its fields.
    void menu_imports_a_file_then_a_folder() {
        WindowFixture& f = open();
        QDir().mkpath(logs(QStringLiteral("news")));
        write_file(logs(QStringLiteral("news/100.dat")), thread_bytes(3));
        write_file(logs(QStringLiteral("news/200.dat")), thread_bytes(2));
        {
            const ModalAnswer answer =
                type_path_when_asked(logs(QStringLiteral("news/100.dat")), false);
            click_command(f);
        }
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("登録 : 3　重複 : 0　エラー : 0")});
        RecordView& view = region<RecordView>(f.log());
        QCOMPARE(view.count_text()->text(), QStringLiteral("3/3"));
        QCOMPARE(view.text2(1)->text(), QStringLiteral("3"));
        QCOMPARE(view.text2(3)->text(), QStringLiteral("スレタイ"));
        QCOMPARE(view.rich_text_box1()->toPlainText(), QStringLiteral("本文3"));

        {
            const ModalAnswer answer = type_path_when_asked(logs(QStringLiteral("news")), true);
            click_command(f);
        }
        QCOMPARE(f.prompts.texts().last(), QStringLiteral("登録 : 2　重複 : 3　エラー : 0"));
        QCOMPARE(view.count_text()->text(), QStringLiteral("5/5"));
        QCOMPARE(query_number(m_db, "SELECT count(*) FROM ログ"), qint64(5));
    }

    // STOP pressed once the first files are in: the files before it stay whole, the one it
    // came in keeps nothing, and the summary says it was stopped.
    void stop_keeps_whole_files() {
        WindowFixture& f = open();
        const bench::ThreadFolderOptions options{100, 300, 1};
        QVERIFY(bench::write_thread_folder(logs(QStringLiteral("many")), options) > 0);
        ProgressPanel& panel = region<ProgressPanel>(f.log());
        bool pressed = false;
        QObject::connect(panel.progress_bar1(), &QProgressBar::valueChanged, &panel,
                         [&panel, &pressed](int value) {
                             if (pressed || value < 2) return;
                             pressed = true;
                             QTimer::singleShot(0, &panel, [&panel] {
                                 QTest::mouseClick(panel.sscommand9(), Qt::LeftButton);
                             });
                         });
        drop_on(f.log(), {logs(QStringLiteral("many"))});
        QVERIFY(pressed);
        const QString told = f.prompts.texts().value(0);
        QVERIFY2(told.contains(QStringLiteral("中止しました。")), qPrintable(told));
        const qint64 stored = query_number(m_db, "SELECT count(*) FROM ログ");
        QVERIFY2(stored >= 2 * options.posts && stored < options.threads * options.posts,
                 qPrintable(QString::number(stored)));
        QCOMPARE(stored % options.posts, qint64(0));
        QVERIFY(told.startsWith(QStringLiteral("登録 : %1　").arg(stored)));
        QVERIFY(!panel.sspanel2()->isVisible());
    }

    // Dropped files that are not thread files are left out; a drop of none does nothing.
    void drop_takes_thread_files_only() {
        WindowFixture& f = open();
        QDir().mkpath(logs(QStringLiteral("live")));
        write_file(logs(QStringLiteral("live/1.dat")), thread_bytes(2));
        write_file(logs(QStringLiteral("live/notes.txt")), "x");
        drop_on(f.log(), {logs(QStringLiteral("live/notes.txt"))});
        QCOMPARE(f.prompts.texts(), QStringList());
        drop_on(f.log(),
                {logs(QStringLiteral("live/1.dat")), logs(QStringLiteral("live/notes.txt"))});
        QCOMPARE(f.prompts.texts(), QStringList{QStringLiteral("登録 : 2　重複 : 0　エラー : 0")});
        QCOMPARE(query_text(m_db,
                            "SELECT group_concat(DISTINCT f.name) FROM ログ JOIN format f "
                            "ON f.ID = ログ.BBS"),
                 QStringLiteral("live"));
    }
};

QTEST_MAIN(ThreadImportWindowTest)
#include "thread_import_window_test.moc"
