// Recognition over plain values: which format a text is recognised as, and the one-line
// reason for each format (the place that matched, or why none did).
#include "format/format_recognition.h"

#include <QtTest>

using namespace tobrin;

namespace {
// "name|nameFRM|区切り0|区切り1", "-" = Null.
FormatValues format_of(const QString& columns) {
    // Each row string must hold at least four "|"-separated columns, because parts[0] to parts[3]
    // are read without a size check.
    const QStringList parts = columns.split(QLatin1Char('|'));
    const auto field = [](const QString& v) -> std::optional<QString> {
        // Only a lone "-" becomes Null; any other text is kept as given, so "-| |-|#" gives a Null
        // name, a single-blank nameFRM, a Null 区切り0 and "#" as 区切り1.
        if (v == QLatin1String("-")) return std::nullopt;
        return v;
    };
    FormatValues format;
    format.name = field(parts[0]);
    format.name_frm = field(parts[1]);
    format.delimiters[0] = field(parts[2]);
    format.delimiters[1] = field(parts[3]);
    return format;
}

// The 200 dots put the text's last 100 characters past any earlier content, so the tail search
// sees only dots unless a row appends text after them.
const QString long_tail = QString(200, QLatin1Char('.'));
}  // namespace

class FormatRecognitionTest : public QObject {
    Q_OBJECT

  private slots:
    void explains_each_outcome_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("first line")
            << "ABC|-|-|#"
            << "ABC\r\n#1 a\r\n" + long_tail << "識別名「ABC」が1行目と一致します。";
        // ABC occurs nowhere in the text, so the reason names DEF, which the tail check finds in
        // "bye DEF".
        QTest::newRow("last 100 characters, nameFRM before name")
            << "ABC|DEF|-|#"
            << "top\r\n#1 a\r\n" + long_tail + "bye DEF\r\n"
            << "識別名「DEF」が末尾100文字の中にあります。";
        // XYZ stands on the second line, after START and ahead of the first line end, and not on
        // the first line or in the tail.
        QTest::newRow("before the first delimiter, after the start marker")
            << "XYZ|-|START|{ENTER}"
            << "junk\r\nSTART XYZ banner\r\n#1\r\n" + long_tail
            << "識別名「XYZ」が最初の区切りの前にあります。";
        // XYZ occurs only after the first "#", outside all three searched places.
        QTest::newRow("in none of the three places")
            << "XYZ|-|-|#"
            << "top\r\n#1 XYZ\r\n" + long_tail
            << "識別名「XYZ」は1行目にも、末尾100文字にも、最初の区切りの前にもありません。";
        // The first line "top XYZ" contains XYZ but is still reported as no match, so containment
        // alone does not satisfy the first-line check.
        QTest::newRow("区切り1 absent: the head cannot be searched")
            << "XYZ|-|-|%%"
            << "top XYZ\r\n#1\r\n" + long_tail
            << "識別名「XYZ」は1行目にも末尾100文字にもありません（区切り1がテキストにないため、"
               "最初の区切りの前は探せません）。";
        // A Null name and a single-blank nameFRM are both treated as having no identifying name.
        QTest::newRow("no identifying name (Null and one blank)")
            << "-| |-|#"
            << " \r\n#1\r\n"
            << "識別名がありません（識別名もBBS名称も空白です）。";
    }
    void explains_each_outcome() {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(explain_identification(format_of(format), text), expected);
    }

    void recognises_the_first_match_data() {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Both formats match: BETA on the first line and ALPHA in the tail. The result is still 0,
        // so table order decides, not the place that matched.
        QTest::newRow("first in table order wins") << QStringList{"ALPHA|-|-|#", "BETA|-|-|#"}
                                                   << "BETA\r\n#1\r\n" + long_tail + "ALPHA" << 0;
        QTest::newRow("second when the first does not match")
            << QStringList{"ALPHA|-|-|#", "BETA|-|-|#"} << "BETA\r\n#1\r\n" + long_tail << 1;
        QTest::newRow("none") << QStringList{"ALPHA|-|-|#"} << "x\r\n#1\r\n" + long_tail << -1;
        // Log creation refuses a text without a line end before it looks for a format.
        QTest::newRow("no line end") << QStringList{"ALPHA|-|-|#"} << "ALPHA" << -1;
        QTest::newRow("no format at all") << QStringList{} << "ALPHA\r\n" << -1;
    }
    void recognises_the_first_match() {
        QFETCH(QStringList, formats);
        QFETCH(QString, text);
        QFETCH(int, expected);
        std::vector<FormatValues> values;
        for (const QString& f : formats) values.push_back(format_of(f));
        // The result is an index into values in table order, or -1 when nothing is recognised.
        QCOMPARE(recognise_format(values, text), expected);
    }
};

QTEST_APPLESS_MAIN(FormatRecognitionTest)
#include "format_recognition_test.moc"
