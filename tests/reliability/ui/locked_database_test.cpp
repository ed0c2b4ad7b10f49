// The Log window meeting its database locked by another program: log creation waits for the
// lock as long as the engine waits, then tells the lock message and stores nothing; the
// window keeps working, and once the other program lets go the same capture is stored.
#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

#include "logwin/ui/log_window_fixture.h"
#include "platform/ui/data_control.h"
#include "support/locking_program.h"
#include "support/sql_fixture.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

class LockedDatabaseTest : public QObject {
    Q_OBJECT

  private slots:
    void log_creation_tells_the_lock_and_keeps_working() {
        WindowFixture f;
        const QString db = f.make_database(QStringLiteral("a.mdb"));
        f.state.setting_rec.history[0] = db;
        f.open();
        QGuiApplication::clipboard()->setText(board_capture(1, 3));

        LockingProgram other;
        QVERIFY2(other.lock(db), qPrintable(other.problem));

        f.action(Command::menu_log)->trigger();
        QVERIFY(!f.prompts.texts().isEmpty());
        QVERIFY2(f.prompts.texts().join('\n').contains("ほかのプログラムがロックしているため"),
                 qPrintable(f.prompts.texts().join('\n')));

        QVERIFY(other.release());
        QCOMPARE(query_number(db, "SELECT count(*) FROM \"ログ\""), 0);

        f.prompts.prompts.clear();
        f.action(Command::menu_log)->trigger();
        QCOMPARE(f.prompts.texts(), QStringList{"登録 : 3　重複 : 0"});
        QCOMPARE(query_number(db, "SELECT count(*) FROM \"ログ\""), 3);
        QCOMPARE(region<DataControl>(f.log()).database_name(), db);
    }
};

QTEST_MAIN(LockedDatabaseTest)
#include "locked_database_test.moc"
