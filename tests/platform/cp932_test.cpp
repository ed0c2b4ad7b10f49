/*
 * Tests the conversion between QString and the Windows Japanese code page: to_cp932 encodes and
 * sets an optional flag to say whether every character had a code, from_cp932 decodes,
 * cp932_can_encode and cp932_length predict that result without building bytes, cut_cp932 shortens
 * text to a byte budget, and cp932_char_width gives one character's byte count. Each *_data slot
 * fills a table of rows, and QtTest runs the slot of the same name once per row, which reads the
 * row with QFETCH. One expected byte string per round-trip row checks encoding, decoding,
 * encodability and length together, so the functions must agree with each other.
 */
#include "platform/cp932.h"

#include <QTest>

using namespace tobrin;

class Cp932Test : public QObject {
    Q_OBJECT

  private slots:
    void round_trip_data();
    void round_trip();
    void windows_decoding_data();
    void windows_decoding();
    void unencodable_data();
    void unencodable();
    void invalid_bytes_data();
    void invalid_bytes();
    void cut_data();
    void cut();
    void width_agrees_with_encoder();
};

void Cp932Test::round_trip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("full-width tilde ～") << "～" << QByteArray::fromHex("8160");
    QTest::newRow("circled one ①") << "①" << QByteArray::fromHex("8740");
    QTest::newRow("half-width ｱ") << "ｱ" << QByteArray::fromHex("b1");
    QTest::newRow("full-width minus －") << "－" << QByteArray::fromHex("817c");
    QTest::newRow("parallel ∥") << "∥" << QByteArray::fromHex("8161");
    QTest::newRow("NEC row 13 Roman numeral Ⅰ") << "Ⅰ" << QByteArray::fromHex("8754");
    QTest::newRow("IBM extension 纊") << "纊" << QByteArray::fromHex("fa5c");
    QTest::newRow("trail byte 5C 表") << "表" << QByteArray::fromHex("955c");
    QTest::newRow("mixed") << "aあ\r\nｶﾞ" << QByteArray::fromHex("6182a00d0ab6de");
    QTest::newRow("backslash and tilde stay ASCII") << "\\~" << QByteArray("\\~");
    QTest::newRow("empty") << "" << QByteArray();
}

void Cp932Test::round_trip() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    bool ok = false;
    // The hex forms are compared so that a failure prints readable bytes; ok starts false, so the
    // following check proves to_cp932 set it to true.
    QCOMPARE(to_cp932(text, &ok).toHex(), bytes.toHex());
    QVERIFY(ok);
    QVERIFY(cp932_can_encode(text));
    QCOMPARE(from_cp932(bytes), text);
    // The predicted length must equal the encoded size, 0 for the empty row.
    QCOMPARE(cp932_length(text), bytes.size());
}

// Characters other systems use for the same glyphs are written with Windows' codes; reading
// those codes gives Windows' characters.
void Cp932Test::windows_decoding_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("read");
    QTest::newRow("wave dash") << QString(QChar(0x301C)) << QByteArray::fromHex("8160")
                               << QString(QChar(0xFF5E));
    QTest::newRow("minus sign") << QString(QChar(0x2212)) << QByteArray::fromHex("817c")
                                << QString(QChar(0xFF0D));
    QTest::newRow("double vertical line")
        << QString(QChar(0x2016)) << QByteArray::fromHex("8161") << QString(QChar(0x2225));
}

void Cp932Test::windows_decoding() {
    QFETCH(QString, written);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, read);
    // Encoding maps the other code point onto Windows' code, so decoding returns a different
    // character than was written; the round trip is deliberately not expected to hold here.
    QCOMPARE(to_cp932(written).toHex(), bytes.toHex());
    QCOMPARE(from_cp932(bytes), read);
}

void Cp932Test::unencodable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("euro sign") << "a€b" << QByteArray("a?b");
    QTest::newRow("hangul") << "한" << QByteArray("?");
    // Two UTF-16 units of one supplementary character become a single '?', so replacement works
    // per code point, while each lone surrogate in the next rows becomes its own '?'.
    QTest::newRow("surrogate pair is one character")
        << QString::fromUtf16(u"あ\U0002000Bい") << QByteArray::fromHex("82a03f82a2");
    QTest::newRow("lone high surrogate") << QString::fromUtf16(u"x\xD840y") << QByteArray("x?y");
    QTest::newRow("lone low surrogate") << QString::fromUtf16(u"\xDC0Bz") << QByteArray("?z");
}

void Cp932Test::unencodable() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // ok starts true so that the check below proves to_cp932 clears it.
    bool ok = true;
    QCOMPARE(to_cp932(text, &ok).toHex(), bytes.toHex());
    QVERIFY(!ok);
    QVERIFY(!cp932_can_encode(text));
    // The length counts each '?' that replaces an unencodable character: "a€b" gives 3.
    QCOMPARE(cp932_length(text), bytes.size());
}

void Cp932Test::invalid_bytes_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    const QChar bad(0xFFFD);
    QTest::newRow("lead byte at the end") << QByteArray::fromHex("6182") << QString("a") + bad;
    // A lead byte whose next byte cannot trail it gives one U+FFFD, and that next byte is read on
    // its own, so the line feed survives.
    QTest::newRow("lead byte before a line feed")
        << QByteArray::fromHex("820a41") << bad + QString("\nA");
    QTest::newRow("unassigned single bytes")
        << QByteArray::fromHex("80a0fdfeff") << QString(5, bad);
    // An unassigned two-byte pair is replaced by a single U+FFFD, not one per byte.
    QTest::newRow("unassigned pair") << QByteArray::fromHex("85406162") << bad + QString("ab");
    QTest::newRow("half-width katakana stays single")
        << QByteArray::fromHex("b1df") << QString("ｱﾟ");
}

void Cp932Test::invalid_bytes() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QCOMPARE(from_cp932(bytes), expected);
}

void Cp932Test::cut_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max_bytes");
    QTest::addColumn<QString>("expected");
    // Only whole characters are kept: あいう takes 2 bytes each, so 5 bytes hold two of them and 1
    // byte holds none.
    QTest::newRow("あいう to 5 bytes") << "あいう" << 5 << "あい";
    QTest::newRow("あいう to 6 bytes") << "あいう" << 6 << "あいう";
    QTest::newRow("あいう to 1 byte") << "あいう" << 1 << "";
    // a and ｱ take 1 byte each; adding あ would make 4 bytes, which is more than 3.
    QTest::newRow("mixed widths") << "aｱあb" << 3 << "aｱ";
    QTest::newRow("mixed widths exact") << "aｱあb" << 4 << "aｱあ";
    QTest::newRow("zero") << "abc" << 0 << "";
    QTest::newRow("negative") << "abc" << -3 << "";
    // The supplementary character is written as one '?' byte, so a plus it is exactly 2 bytes.
    QTest::newRow("surrogate pair counts one byte")
        << QString::fromUtf16(u"a\U0002000Bb") << 2 << QString::fromUtf16(u"a\U0002000B");
    QTest::newRow("surrogate pair never split") << QString::fromUtf16(u"あ\U0002000B") << 2 << "あ";
    QTest::newRow("longer limit than text") << "abc" << 100 << "abc";
}

void Cp932Test::cut() {
    QFETCH(QString, text);
    QFETCH(int, max_bytes);
    QFETCH(QString, expected);
    const QString result = cut_cp932(text, max_bytes);
    QCOMPARE(result, expected);
    // A negative limit is checked against zero, so the cut result must be empty.
    QVERIFY(cp932_length(result) <= std::max(max_bytes, 0));
}

// The reflow counts columns with cp932_char_width; it must agree with the bytes written.
void Cp932Test::width_agrees_with_encoder() {
    int mismatches = 0;
    QString first_mismatch;
    // Every BMP code unit outside the surrogate range is compared, since a lone surrogate is no
    // character; only the first mismatch is kept, as a hex code for the failure message.
    for (int c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const QChar ch(static_cast<char16_t>(c));
        const int bytes = to_cp932(QString(ch)).size();
        if (cp932_char_width(ch) != bytes) {
            if (mismatches++ == 0) first_mismatch = QString::number(c, 16);
        }
    }
    QVERIFY2(mismatches == 0, qPrintable(first_mismatch));
    QCOMPARE(cp932_char_width(QChar(u'a')), 1);
    QCOMPARE(cp932_char_width(QChar(0xFF71)), 1);  // ｱ
    QCOMPARE(cp932_char_width(QChar(0x3042)), 2);  // あ
    QCOMPARE(cp932_char_width(QChar(0x20AC)), 1);  // € is written as "?"
}

QTEST_GUILESS_MAIN(Cp932Test)
#include "cp932_test.moc"
