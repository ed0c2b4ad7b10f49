// tobrin-cli new DB: a new database is a copy of the template; an existing file is refused
// and left as it was.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "support/temp_database.h"

using tobrin::test::TempFolder;

namespace {

struct CliResult {
    int status = -1;
    QString out, err;
};

// Runs the command-line tool with the built template as its application's template.
CliResult run_cli(const QStringList& args, const QString& home) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOBRIN_HOME"), home);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TOBRIN_CLI_PATH), args);
    if (!process.waitForFinished(60000)) qFatal("tobrin-cli did not finish");
    CliResult result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class CliNewTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        m_home = std::make_unique<TempFolder>();
        QVERIFY(QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH),
                            m_home->file(QStringLiteral("Log.org"))));
    }

    void creates_then_refuses() {
        TempFolder data;
        const QString target = data.file(QStringLiteral("新規.mdb"));

        const CliResult first = run_cli({QStringLiteral("new"), target}, m_home->path());
        QCOMPARE(first.status, 0);
        QVERIFY2(first.err.isEmpty(), qPrintable(first.err));
        QCOMPARE(file_bytes(target), file_bytes(QStringLiteral(TOBRIN_TEMPLATE_PATH)));

        // A database in use must survive a second run with the same name.
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::Append));
            file.write("stored messages");
        }
        const QByteArray before = file_bytes(target);
        const CliResult second = run_cli({QStringLiteral("new"), target}, m_home->path());
        QCOMPARE(second.status, 1);
        QVERIFY2(second.err.contains(QStringLiteral("すでにあります")), qPrintable(second.err));
        QCOMPARE(file_bytes(target), before);
    }

    void template_missing() {
        QVERIFY(QFile::remove(m_home->file(QStringLiteral("Log.org"))));
        TempFolder data;
        const QString target = data.file(QStringLiteral("new.mdb"));

        const CliResult result = run_cli({QStringLiteral("new"), target}, m_home->path());
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.startsWith(QStringLiteral("Log.org　がありません。\n")),
                 qPrintable(result.err));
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
        QProcess process;
        process.setWorkingDirectory(work.path());
        process.start(QStringLiteral(TOBRIN_CLI_PATH), args);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(
            QString::fromUtf8(process.readAllStandardError()).contains(QStringLiteral("new DB")));
        QCOMPARE(QDir(work.path()).entryList(QDir::Files), QStringList());
    }

  private:
    std::unique_ptr<TempFolder> m_home;
};

QTEST_GUILESS_MAIN(CliNewTest)
#include "cli_new_test.moc"
