// tobrin-cli new DB: a new database is a copy of the template; an existing file is refused
// and left as it was.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "support/cli_run.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin::test;

class CliNewTest : public QObject {
    Q_OBJECT

  private slots:
    // Each test gets a fresh home folder holding Log.org, a copy of the template. Passing it as
    // .home is how new finds the template, so template_missing can delete it without affecting the
    // other tests.
    void init() {
        m_home = std::make_unique<TempFolder>();
        QVERIFY(QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH),
                            m_home->file(QStringLiteral("Log.org"))));
    }

    void creates_then_refuses() {
        TempFolder data;
        const QString target = data.file(QStringLiteral("新規.mdb"));

        const CliRun first = run_cli({QStringLiteral("new"), target}, {.home = m_home->path()});
        QCOMPARE(first.exit_code, 0);
        QVERIFY2(first.err.isEmpty(), first.err.constData());
        // The new database must be the template byte for byte.
        QCOMPARE(file_bytes(target), file_bytes(QStringLiteral(TOBRIN_TEMPLATE_PATH)));

        // A database in use must survive a second run with the same name.
        {
            // Appending text makes the file differ from the template. A second run that overwrote
            // it would then show up in the comparison below.
            QFile file(target);
            QVERIFY(file.open(QIODevice::Append));
            file.write("stored messages");
        }
        const QByteArray before = file_bytes(target);
        const CliRun second = run_cli({QStringLiteral("new"), target}, {.home = m_home->path()});
        // The refusal is status 1 with the message that the file already exists; the file's bytes
        // are unchanged.
        QCOMPARE(second.exit_code, 1);
        QVERIFY2(second.err_text().contains(QStringLiteral("すでにあります")),
                 second.err.constData());
        QCOMPARE(file_bytes(target), before);
    }

    void template_missing() {
        // Without Log.org in the home folder, new reports its absence with status 1 and creates no
        // target file.
        QVERIFY(QFile::remove(m_home->file(QStringLiteral("Log.org"))));
        TempFolder data;
        const QString target = data.file(QStringLiteral("new.mdb"));

        const CliRun result = run_cli({QStringLiteral("new"), target}, {.home = m_home->path()});
        QCOMPARE(result.exit_code, 1);
        QVERIFY2(result.err_text().startsWith(QStringLiteral("Log.org　がありません。\n")),
                 result.err.constData());
        QVERIFY(!QFile::exists(target));
    }

    void usage_errors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no name") << QStringList{QStringLiteral("new")};
        QTest::newRow("two names")
            << QStringList{QStringLiteral("new"), QStringLiteral("a.mdb"), QStringLiteral("b.mdb")};
        QTest::newRow("option instead of name")
            << QStringList{QStringLiteral("new"), QStringLiteral("--force")};
    }
    void usage_errors() {
        QFETCH(QStringList, args);
        TempFolder work;
        // An empty working folder lets the test check that a refused command creates nothing, e.g.
        // no a.mdb from the row with two names.
        const CliRun run = run_cli(args, {.working_folder = work.path()});
        QCOMPARE(run.exit_code, 2);
        QVERIFY2(run.err_text().contains(QStringLiteral("new DB")), run.err.constData());
        // No file at all may appear in the working folder after a usage error.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList());
    }

  private:
    std::unique_ptr<TempFolder> m_home;
};

QTEST_GUILESS_MAIN(CliNewTest)
#include "cli_new_test.moc"
