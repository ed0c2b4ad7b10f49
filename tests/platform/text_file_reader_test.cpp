// A text file read on a thread of its own: its parts, reshaped or not, make the text
// read_text_file gives, a text found not to be UTF-8 starts again, a failure gives the
// system's reason, and a reader dropped before the end stops.
#include "platform/text_file_reader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tobrin;

namespace {

// Every part the reader gives until its end, restarts applied; the last answer in *last.
QString read_all(TextFileReader& reader, TextFileReader::Next* last, int* restarts) {
    QString text;
    QString part;
    for (;;) {
        const TextFileReader::Next next = reader.next(&part);
        if (next == TextFileReader::Next::Part) {
            text += part;
        } else if (next == TextFileReader::Next::Restart) {
            text.clear();
            ++*restarts;
        } else {
            *last = next;
            return text;
        }
    }
}

// Parts upper-cased on the reading thread; its restarts counted.
class UpperCase final : public PartShaper {
  public:
    QString shape(QString part) override { return part.toUpper(); }
    void restart() override { ++restarts; }
    int restarts = 0;
};

}  // namespace

class TextFileReaderTest : public QObject {
    Q_OBJECT

  private slots:
    void reads_the_whole_text_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("restarts");
        QByteArray utf8;
        for (int i = 0; i < 20'000; ++i) utf8 += "行 " + QByteArray::number(i) + "\n";
        QTest::newRow("UTF-8 in many parts") << utf8 << 0;
        QByteArray late;
        while (late.size() < 300'000) late += "ASCII line\r\n";
        late += QByteArray::fromHex("82a082a20d0a");  // あい in code page 932
        QTest::newRow("code page 932 after parts of ASCII") << late << 1;
        QTest::newRow("empty file") << QByteArray() << 0;
    }

    void reads_the_whole_text() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, restarts);
        const QString path = write_file(bytes);
        QString expected;
        QVERIFY(read_text_file(path, &expected, LineEnds::CrLf));
        TextFileReader reader(path, 4096, LineEnds::CrLf);
        TextFileReader::Next last = TextFileReader::Next::Part;
        int restarted = 0;
        QCOMPARE(read_all(reader, &last, &restarted), expected);
        QCOMPARE(last, TextFileReader::Next::End);
        QCOMPARE(restarted, restarts);
        // The end stays the answer.
        QCOMPARE(reader.next(nullptr), TextFileReader::Next::End);

        // Parts reshaped as they are read; the shaper hears of the restarts.
        UpperCase shaper;
        TextFileReader shaped(path, 4096, LineEnds::CrLf, &shaper);
        restarted = 0;
        QCOMPARE(read_all(shaped, &last, &restarted), expected.toUpper());
        QCOMPARE(shaper.restarts, restarts);
    }

    void missing_file_fails_with_reason() {
        TextFileReader reader(m_dir.filePath("missing.txt"), 4096);
        TextFileReader::Next last = TextFileReader::Next::Part;
        int restarted = 0;
        QVERIFY(read_all(reader, &last, &restarted).isEmpty());
        QCOMPARE(last, TextFileReader::Next::Failed);
        QVERIFY(!reader.reason().isEmpty());
    }

    // Dropped after its first part, the reader stops instead of reading on.
    void dropped_reader_stops() {
        const QString path = write_file(QByteArray("x\n").repeated(1'000'000));
        QString part;
        {
            TextFileReader reader(path, 100, LineEnds::CrLf);
            QCOMPARE(reader.next(&part), TextFileReader::Next::Part);
        }
        QVERIFY(part.startsWith(QStringLiteral("x\r\nx\r\n")));
    }

  private:
    QString write_file(const QByteArray& bytes) {
        const QString path = m_dir.filePath(QStringLiteral("text.txt"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path;
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TextFileReaderTest)
#include "text_file_reader_test.moc"
