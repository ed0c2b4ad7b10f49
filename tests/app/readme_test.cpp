// The ReadMe as the Editor shows it: every line followed by CR LF, whatever the file's
// line ends and encoding.
#include "app/readme.h"

#include <QTemporaryDir>
#include <QtTest>

#include "platform/cp932.h"
#include "support/sql_fixture.h"

using namespace tobrin;

class ReadmeTest : public QObject {
    Q_OBJECT
  private slots:
    void readme_text_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // The bytes are code page 932, and the last line has no line end; CR LF is still added
        // after it.
        QTest::newRow("last line without a line end")
            << to_cp932(QStringLiteral("一行目\r\n二行目"))
            << QStringLiteral("一行目\r\n二行目\r\n");
        // UTF-8 bytes with LF line ends give the same text as the code page 932 row above.
        QTest::newRow("LF line ends, UTF-8") << QStringLiteral("一行目\n二行目\n").toUtf8()
                                             << QStringLiteral("一行目\r\n二行目\r\n");
        // An empty file gives an empty string rather than no value: no line end is added.
        QTest::newRow("empty file") << QByteArray() << QString();
    }
    void readme_text() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ReadMe.txt"));
        test::write_file(path, bytes);
        QCOMPARE(tobrin::readme_text(path), std::optional<QString>(text));
    }
    void missing_file_gives_reason() {
        QTemporaryDir folder;
        QString reason;
        // A missing file gives no value, and the reason is filled in.
        QVERIFY(!tobrin::readme_text(folder.filePath(QStringLiteral("ReadMe.txt")), &reason));
        QVERIFY(!reason.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ReadmeTest)
#include "readme_test.moc"
