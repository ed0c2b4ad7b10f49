// Lines joined into blocks for the Editor's pane: where blocks close, and the text read back
// with CR LF line ends whatever line ends it came with.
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

    // Where the blocks close, and the raw text of such blocks read back with CR LF.
    void groups() {
        QFETCH(QString, text);
        QFETCH(int, block_chars);
        QFETCH(QString, grouped);
        QFETCH(QString, read_back);
        const QString made = grouped_lines(text, block_chars);
        QCOMPARE(visible(made), grouped);
        QCOMPARE(text_with_crlf(raw_of(made), true), read_back);
    }

    // An ungrouped pane keeps line separators of its own: only block ends become CR LF.
    void own_separators_kept() {
        const QString own = QStringLiteral("a\u2028b");
        QVERIFY(holds_line_separator(own));
        QVERIFY(!holds_line_separator(QStringLiteral("a\r\nb\u2029c")));
        QCOMPARE(text_with_crlf(own + QChar(0x2029) + QStringLiteral("c"), false),
                 QStringLiteral("a\u2028b\r\nc"));
    }
};

QTEST_APPLESS_MAIN(LineGroupsTest)
#include "line_groups_test.moc"
