#include "platform/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/cp932.h"

using namespace tobrin;

namespace {

// The parts of a text as they are handed on; a restart voids those taken.
class CollectedParts : public TextParts {
  public:
    explicit CollectedParts(int wanted = -1) : m_wanted(wanted) {}
    bool take_part(QString part) override {
        parts << part;
        return m_wanted < 0 || parts.size() < m_wanted;
    }
    void restart() override {
        parts.clear();
        ++restarts;
    }
    QStringList parts;
    int restarts = 0;

  private:
    int m_wanted;  // parts after which reading stops; -1 for all
};

}  // namespace

class TextFileTest : public QObject {
    Q_OBJECT

  private slots:
    void decode_data();
    void decode();
    void invalid_bytes_never_crash();
    void single_pass_data();
    void single_pass();
    void encoding_found_data();
    void encoding_found();
    void line_ends_data();
    void line_ends();
    void write_and_read_back();
    void write_refuses_unencodable_character();
    void write_to_missing_folder_fails();
    void read_missing_file_fails();
    void parts_start_again_and_stop();

  private:
    QTemporaryDir m_dir;
};

void TextFileTest::decode_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("UTF-8 with mark") << QByteArray::fromHex("efbbbfe38182410d0a") << "あA\r\n";
    QTest::newRow("UTF-8 mark only") << QByteArray::fromHex("efbbbf") << "";
    QTest::newRow("UTF-8 without mark") << QByteArray::fromHex("41e38182e38184") << "Aあい";
    QTest::newRow("code page 932") << QByteArray::fromHex("82a082a20d0a8160") << "あい\r\n～";
    QTest::newRow("half-width katakana") << QByteArray::fromHex("b6de") << "ｶﾞ";
    QTest::newRow("ASCII") << QByteArray("plain \\ text~") << "plain \\ text~";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("code page 932 with 5C trail") << QByteArray::fromHex("955c8ea6") << "表示";
    // Bytes that are broken as UTF-8 are read as code page 932, whatever that gives.
    QTest::newRow("truncated UTF-8") << QByteArray::fromHex("41e381") << "A縺";
    QTest::newRow("overlong UTF-8") << QByteArray::fromHex("c0af") << "ﾀｯ";
    QTest::newRow("UTF-16 with mark") << QByteArray::fromHex("fffe42304100") << "あA";
    QTest::newRow("UTF-16 big-endian with mark") << QByteArray::fromHex("feff30420041") << "あA";
}

void TextFileTest::decode() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(decode_text(bytes), expected);
}

void TextFileTest::invalid_bytes_never_crash() {
    // Every pair of byte values but the UTF-16 marks: each byte gives at most one character,
    // none is lost.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) continue;
            const char pair[2] = {char(a), char(b)};
            const qsizetype size = decode_text(QByteArray(pair, 2)).size();
            if (size < 1 || size > 2)
                QFAIL(
                    qPrintable(QStringLiteral("%1 %2 gave %3 characters").arg(a).arg(b).arg(size)));
        }
    }
    // A lead byte cut off at the end is one bad character, and nothing is read past it.
    QCOMPARE(decode_text(QByteArray::fromHex("418a")), QStringLiteral("A\uFFFD"));
    QCOMPARE(decode_text(QByteArray::fromHex("82a0e3")), QStringLiteral("あ\uFFFD"));
}

// Texts are read in pieces of 64 KiB and decoded in one pass: the encoding may be decided
// late, after much text was decoded as UTF-8, and a character or a CR LF may straddle two
// pieces. Each case is compared with decoding the whole text first and making the line ends
// CR LF after, both from memory and from a file.
void TextFileTest::single_pass_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    constexpr qsizetype piece = 64 * 1024;
    const auto ascii = [](qsizetype n) {
        QByteArray text;
        while (text.size() < n) text += "line of ASCII text\r\n";
        text.truncate(n);
        return text;
    };
    const QByteArray kana_932 = QByteArray::fromHex("82a082a2");  // あい
    const QByteArray kana_utf8 = QByteArray::fromHex("e38182e38184");
    const auto as_932 = [](const QByteArray& b) { return normalise_line_ends(from_cp932(b)); };
    const auto as_utf8 = [](const QByteArray& b) {
        return normalise_line_ends(QString::fromUtf8(b));
    };

    QByteArray late = ascii(3 * piece + 5) + kana_932 + "\n";
    QTest::newRow("code page 932 after three pieces of ASCII") << late << as_932(late);
    QByteArray utf8 = (kana_utf8 + "\n").repeated(30000) + "end";
    QTest::newRow("UTF-8 over several pieces") << utf8 << as_utf8(utf8);
    QByteArray broken = utf8 + QByteArray::fromHex("82a0");
    QTest::newRow("invalid UTF-8 at the very end") << broken << as_932(broken);
    QByteArray cut = utf8 + QByteArray::fromHex("e381");
    QTest::newRow("UTF-8 cut short at the end") << cut << as_932(cut);
    const QByteArray marked =
        QByteArray::fromHex("efbbbf") + utf8 + QByteArray::fromHex("ff") + "x";
    QTest::newRow("UTF-8 mark keeps UTF-8 past an invalid byte")
        << marked << as_utf8(utf8) + QStringLiteral("\uFFFDx");
    QByteArray utf16 = QByteArray::fromHex("fffe");
    for (int k = 0; k < 40000; ++k) utf16 += QByteArray::fromHex("42300a00");  // あ LF
    utf16 += "A";  // an odd byte at the end is dropped
    QTest::newRow("UTF-16 over several pieces")
        << utf16 << QStringLiteral("あ\r\n").repeated(40000);

    // What straddles the end of the first piece, at each offset around it.
    for (qsizetype at = piece - 3; at <= piece + 1; ++at) {
        const QByteArray head = ascii(at);
        QByteArray crlf = head + "\r\n" + kana_utf8 + "\rz\n";
        QTest::addRow("CR LF at %lld, UTF-8", at) << crlf << as_utf8(crlf);
        QByteArray crlf_932 = head + "\r\n" + kana_932 + "\r";
        QTest::addRow("CR LF at %lld, code page 932", at) << crlf_932 << as_932(crlf_932);
        QByteArray lone = head + "\r" + kana_932;
        QTest::addRow("lone CR at %lld", at) << lone << as_932(lone);
        QByteArray char_utf8 = head + kana_utf8 + QByteArray::fromHex("f09f9880");  // 😀
        QTest::addRow("UTF-8 characters at %lld", at) << char_utf8 << as_utf8(char_utf8);
        QByteArray char_932 = head + kana_932 + QByteArray::fromHex("955c");  // 表
        QTest::addRow("double-byte characters at %lld", at) << char_932 << as_932(char_932);
        QByteArray bad_lead = head + QByteArray::fromHex("820d0a41");
        QTest::addRow("lead byte before CR LF at %lld", at) << bad_lead << as_932(bad_lead);
    }
}

void TextFileTest::single_pass() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(decode_text(bytes, LineEnds::CrLf), expected);
    const QString path = m_dir.filePath("piece.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QString read;
    QVERIFY(read_text_file(path, &read, LineEnds::CrLf));
    QCOMPARE(read, expected);
    // Without LineEnds::CrLf the line ends stay as they are.
    QVERIFY(read_text_file(path, &read));
    QCOMPARE(normalise_line_ends(read), expected);
    const QString expected_lf = QString(expected).replace("\r\n", "\n");
    QVERIFY(read_text_file(path, &read, LineEnds::Lf));
    QCOMPARE(read, expected_lf);
    // In parts as they are decoded: together they are the text, no CR LF cut between two.
    CollectedParts collected;
    QVERIFY(read_text_file_parts(path, collected, 1000, LineEnds::CrLf));
    QCOMPARE(collected.parts.join(QString()), expected);
    for (qsizetype i = 1; i < collected.parts.size(); ++i)
        QVERIFY(!(collected.parts[i - 1].endsWith(u'\r') && collected.parts[i].startsWith(u'\n')));
    CollectedParts collected_lf;
    QVERIFY(read_text_file_parts(path, collected_lf, 1000, LineEnds::Lf));
    QCOMPARE(collected_lf.parts.join(QString()), expected_lf);
}

void TextFileTest::encoding_found_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::newRow("ASCII") << QByteArray("abc") << TextEncoding::Utf8;
    QTest::newRow("UTF-8") << QByteArray::fromHex("41e38182") << TextEncoding::Utf8;
    QTest::newRow("UTF-8 with mark") << QByteArray::fromHex("efbbbf41") << TextEncoding::Utf8Marked;
    QTest::newRow("UTF-16") << QByteArray::fromHex("fffe4100") << TextEncoding::Utf16Le;
    QTest::newRow("UTF-16 big-endian") << QByteArray::fromHex("feff0041") << TextEncoding::Utf16Be;
    QTest::newRow("code page 932") << QByteArray::fromHex("4182a0") << TextEncoding::Cp932;
}

void TextFileTest::encoding_found() {
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    TextEncoding found = TextEncoding::Cp932;
    decode_text(bytes, LineEnds::Keep, &found);
    QCOMPARE(found, encoding);
}

void TextFileTest::line_ends_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("CR") << "a\rb\r"
                        << "a\r\nb\r\n";
    QTest::newRow("LF") << "a\nb\n"
                        << "a\r\nb\r\n";
    QTest::newRow("CR LF unchanged") << "a\r\nb\r\n"
                                     << "a\r\nb\r\n";
    QTest::newRow("mixed") << "a\r\nb\nc\rd"
                           << "a\r\nb\r\nc\r\nd";
    QTest::newRow("LF CR is two ends") << "a\n\rb"
                                       << "a\r\n\r\nb";
    QTest::newRow("CR CR LF") << "a\r\r\nb"
                              << "a\r\n\r\nb";
    QTest::newRow("empty lines") << "\n\n"
                                 << "\r\n\r\n";
    QTest::newRow("no line end") << "abc"
                                 << "abc";
    QTest::newRow("lone end after CR LF") << "x\r\ny\n"
                                          << "x\r\ny\r\n";
    QTest::newRow("empty") << ""
                           << "";
    // Long texts are scanned several characters at a time: ends at every alignment.
    const QString kana = QStringLiteral("漢字かなカナ");
    QTest::newRow("long CR LF unchanged")
        << (kana + "\r\n").repeated(9) << (kana + "\r\n").repeated(9);
    QTest::newRow("controls that are no line end")
        << QString(10, u'a') + "\t\f\v" + QString(10, u'b') + "\r\n"
        << QString(10, u'a') + "\t\f\v" + QString(10, u'b') + "\r\n";
    for (int at = 0; at < 8; ++at) {
        const QString head = QString(37 + at, u'x') + "\r\n" + kana;
        QTest::addRow("lone LF at alignment %d", at) << head + "\nz" << head + "\r\nz";
        QTest::addRow("lone CR inside, alignment %d", at) << head + "\rz" << head + "\r\nz";
        QTest::addRow("lone CR at the end, alignment %d", at) << head + "\r" << head + "\r\n";
        QTest::addRow("CR LF across a block, alignment %d", at)
            << head + "\r\n" + kana << head + "\r\n" + kana;
    }
}

void TextFileTest::line_ends() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalise_line_ends(text), expected);
    // Decoding makes them the same, or LF alone when asked.
    QCOMPARE(decode_text(text.toUtf8(), LineEnds::CrLf), expected);
    QCOMPARE(decode_text(text.toUtf8(), LineEnds::Lf), QString(expected).replace("\r\n", "\n"));
}

void TextFileTest::write_and_read_back() {
    const QString path = m_dir.filePath("out.txt");
    const QString text = QStringLiteral("ログ～①ｱ\r\nabc");
    QString error;
    QVERIFY2(write_text_file_cp932(path, text, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toHex(), QByteArray("838d834f81608740b10d0a616263"));
    file.close();
    QString read;
    QVERIFY(read_text_file(path, &read));
    QCOMPARE(read, text);
}

void TextFileTest::write_refuses_unencodable_character() {
    const QString path = m_dir.filePath("kept.txt");
    QString error;
    QVERIFY(write_text_file_cp932(path, QStringLiteral("old"), &error));

    const QString text = QStringLiteral("line one\r\nline two\rthe price is €5");
    QVERIFY(!write_text_file_cp932(path, text, &error));
    QVERIFY2(error.contains(QStringLiteral("「€」")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("U+20AC")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("3 行目")), qPrintable(error));
    QString kept;
    QVERIFY(read_text_file(path, &kept));
    QCOMPARE(kept, QStringLiteral("old"));

    // A character beyond the basic plane is named whole, not as half a pair.
    QVERIFY(!write_text_file_cp932(path, QString::fromUtf16(u"\U0002000B"), &error));
    QVERIFY2(error.contains(QStringLiteral("U+2000B")), qPrintable(error));
}

void TextFileTest::write_to_missing_folder_fails() {
    QString error;
    const QString path = m_dir.filePath("no such folder/out.txt");
    QVERIFY(!write_text_file_cp932(path, QStringLiteral("abc"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TextFileTest::read_missing_file_fails() {
    QString text = QStringLiteral("untouched");
    QVERIFY(!read_text_file(m_dir.filePath("missing.txt"), &text));
    QCOMPARE(text, QStringLiteral("untouched"));
}

// Parts handed on as UTF-8 are voided when the text proves to be code page 932; a receiver
// that wants no more stops the reading; a file that cannot be read hands on nothing.
void TextFileTest::parts_start_again_and_stop() {
    QByteArray bytes;
    while (bytes.size() < 200'000) bytes += "line of ASCII text\r\n";
    bytes += QByteArray::fromHex("82a082a2");  // あい
    const QString path = m_dir.filePath("late.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    CollectedParts all;
    QVERIFY(read_text_file_parts(path, all, 1000, LineEnds::CrLf));
    QCOMPARE(all.restarts, 1);
    QCOMPARE(all.parts.join(QString()), from_cp932(bytes));

    CollectedParts first(1);
    QVERIFY(read_text_file_parts(path, first, 1000));
    QCOMPARE(first.parts.size(), 1);
    QVERIFY(from_cp932(bytes).startsWith(first.parts[0]));

    CollectedParts none;
    QString reason;
    QVERIFY(
        !read_text_file_parts(m_dir.filePath("missing.txt"), none, 1000, LineEnds::Keep, &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(none.parts.isEmpty());
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "text_file_test.moc"
