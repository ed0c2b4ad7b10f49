// Lines joined into blocks for the Editor's pane: where blocks close, whatever parts the text
// comes in, and the text read back with CR LF line ends whatever line ends it came with.
#include "editor/line_groups.h"

#include <QTest>

using namespace tobrin;

namespace {

// The raw text a pane holds for a text given with '\n' between blocks.
QString raw_of(QString grouped) { return grouped.replace(QLatin1Char('\n'), QChar(0x2029)); }

QString visible(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("⏎"))
        .replace(QChar(0x2028), QStringLiteral("|"))
        .replace(QLatin1Char('\n'), QStringLiteral("¶"))
        .replace(QLatin1Char('\r'), QStringLiteral("<CR>"));
}

}  // namespace

class LineGroupsTest : public QObject {
    Q_OBJECT

  private slots:
    void groups_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("block_chars");
        QTest::addColumn<QString>("grouped");  // '|' for U+2028, '¶' for a block's end
        QTest::addColumn<QString>("read_back");
        QTest::newRow("a block closes at the first line end after its size")
            << "ab\r\ncd\r\nef\r\ngh" << 4 << "ab|cd¶ef|gh"
            << "ab\r\ncd\r\nef\r\ngh";
        QTest::newRow("a long line is a block of its own")
            << "abcdefgh\r\nx\r\ny" << 4 << "abcdefgh¶x|y"
            << "abcdefgh\r\nx\r\ny";
        QTest::newRow("lone LF, lone CR, CR CR LF, paragraph separator")
            << QStringLiteral("a\nb\rc\r\r\nd\u2029e") << 100 << "a|b|c||d|e"
            << "a\r\nb\r\nc\r\n\r\nd\r\ne";
        QTest::newRow("empty lines and a line end at the end") << "\r\n\r\nab\r\n"
                                                               << 1 << "|¶ab¶"
                                                               << "\r\n\r\nab\r\n";
        QTest::newRow("other characters kept")
            << QStringLiteral("a\u00A0b\tc\u3000d") << 2 << QStringLiteral("a\u00A0b\tc\u3000d")
            << QStringLiteral("a\u00A0b\tc\u3000d");
        QTest::newRow("empty") << "" << 4 << ""
                               << "";
    }

    // Where the blocks close, and the raw text of such blocks read back with CR LF; the same
    // whole or cut in two parts anywhere (a CR LF cut too), and in long runs of lines.
    void groups() {
        QFETCH(QString, text);
        QFETCH(int, block_chars);
        QFETCH(QString, grouped);
        QFETCH(QString, read_back);
        LineGrouper whole(block_chars);
        const QString made = whole.group(text);
        QVERIFY(whole.grouped());
        QCOMPARE(visible(made), grouped);
        QCOMPARE(text_with_crlf(raw_of(made), true), read_back);
        for (qsizetype cut = 0; cut <= text.size(); ++cut) {
            LineGrouper parts(block_chars);
            const QString first = parts.group(text.left(cut));
            QCOMPARE(visible(first + parts.group(text.mid(cut))), grouped);
        }
        // Many copies in one block, ended by CR LF (characters moved) or LF (left in place):
        // most characters pass eight at a time, not one by one.
        const QString one_block =
            QString(grouped).replace(QStringLiteral("¶"), QStringLiteral("|")) +
            QStringLiteral("|");
        for (const QString& end : {QStringLiteral("\r\n"), QStringLiteral("\n")}) {
            LineGrouper many(1'000'000);
            QCOMPARE(visible(many.group((text + end).repeated(64))), one_block.repeated(64));
        }
    }

    // A text with a line separator of its own is not grouped from where the first one
    // shows: the parts from there keep their line ends, a CR LF cut between two parts stays
    // one line end, and what was given back before is counted.
    void own_separator_stops_grouping() {
        LineGrouper grouper(100);
        QCOMPARE(visible(grouper.group(QStringLiteral("a\r\nb\r"))), QStringLiteral("a|b|"));
        QVERIFY(grouper.grouped());
        QCOMPARE(grouper.grouped_chars(), 4);
        QCOMPARE(grouper.group(QStringLiteral("\nc\r\nd\u2028e\r\nf\r")),
                 QStringLiteral("c\u2028d\u2028e\r\nf\r"));
        QVERIFY(!grouper.grouped());
        QCOMPARE(grouper.grouped_chars(), 7);
        QCOMPARE(grouper.group(QStringLiteral("\ng\rh")), QStringLiteral("g\rh"));
        QVERIFY(!grouper.grouped());
        QCOMPARE(grouper.grouped_chars(), 7);
        // An ungrouped pane keeps them: only block ends become CR LF.
        QCOMPARE(text_with_crlf(QStringLiteral("a\u2028b\u2029c"), false),
                 QStringLiteral("a\u2028b\r\nc"));
    }
};

QTEST_APPLESS_MAIN(LineGroupsTest)
#include "line_groups_test.moc"
