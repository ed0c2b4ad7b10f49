// find_format: the first format (in table order) whose identifying name is the first line,
// stands in the last 101 characters, or before the first message delimiter.
#include "logmake/format_identification.h"

#include <QtTest>

#include "logmake_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {
// `length` characters: `head`, dots, a line end, dots (no "#", no name).
QString padded(const QString& head, int length) {
    QString text = head + QStringLiteral("\r\n");
    // The dots fill the text to exactly length characters; padded("xyz", 50) gives "xyz\r\n"
    // followed by 45 dots.
    text += QString(length - text.size(), QLatin1Char('.'));
    return text;
}
// `length` characters with `name` starting at the 0-based index `at` (the first line is
// longer than the name).
QString placed(const QString& name, int at, int length) {
    QString text(length, QLatin1Char('.'));
    // The line end sits in the middle, so the first line is dots apart from the name and never
    // equals it; for 100 characters the line end takes indices 50 and 51.
    text.replace(length / 2, 2, QStringLiteral("\r\n"));
    text.replace(at, name.size(), name);
    return text;
}
}  // namespace

class FormatIdentificationTest : public QObject {
    Q_OBJECT

  private slots:
    // formats: "name|nameFRM|区切り0|区切り1" in table order ("-" = Null).
    void find_format_data() {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");  // index in formats, -1 = none
        // Two hundred trailing dots push any earlier name out of the last 101 characters, so only
        // the first line or the head search can find it.
        const QString long_tail = QString(200, QLatin1Char('.'));
        const QStringList absent_hash{"XYZ|-|-|#"};  // "#" never occurs: no head search

        // BETA is the first line and ALPHA stands in the tail, yet ALPHA's format comes first in
        // the table and wins.
        QTest::newRow("first format wins, though the second is the first line")
            << QStringList{"ALPHA|-|-|#", "BETA|-|-|#"} << "BETA\r\n#1 a\r\n" + long_tail + "ALPHA"
            << 0;
        QTest::newRow("nameFRM one blank: name is used")
            << QStringList{"ABC| |-|#"} << "ABC\r\n#1\r\n"
            << 0;
        // A given nameFRM replaces name, so DEF is looked for and the first line ABC does not
        // help.
        QTest::newRow("nameFRM used before name")
            << QStringList{"ABC|DEF|-|#"} << "ABC\r\n#1 " + long_tail << -1;
        QTest::newRow("nameFRM of two blanks counts")
            << QStringList{"ABC|  |-|#"} << "x\r\n#1" + long_tail + "a  b" << 0;
        // A nameFRM beginning with a tab is passed over, so name ABC is used and matches the first
        // line.
        QTest::newRow("nameFRM starting with a control character does not")
            << QStringList{"ABC|\tX|-|#"} << "ABC\r\n"
            << 0;
        QTest::newRow("no name at all") << QStringList{"-|-|-|#"} << "\r\n#1\r\n" << -1;
        QTest::newRow("exact case only") << absent_hash << padded("xyz", 50) << -1;

        QTest::newRow("100 characters: searched whole")
            << absent_hash << placed("XYZ", 0, 100) << 0;
        // The last 101 characters of a 101-character text start at index 0, so a name there still
        // counts; one more character moves the window to index 1.
        QTest::newRow("101 characters: from position 1")
            << absent_hash << placed("XYZ", 0, 101) << 0;
        QTest::newRow("102 characters: position 1 is out")
            << absent_hash << placed("XYZ", 0, 102) << -1;
        // For 150 characters the window starts at index 49: a name at 49 is inside, and at 48 its
        // first letter falls outside.
        QTest::newRow("150 characters: from position 50")
            << absent_hash << placed("XYZ", 49, 150) << 0;
        QTest::newRow("150 characters: position 49 is out")
            << absent_hash << placed("XYZ", 48, 150) << -1;

        QTest::newRow("before the first delimiter")
            << QStringList{"XYZ|-|-|#"} << "junk\r\nXYZ banner\r\n#1 a\r\n" + long_tail << 0;
        // The head search reaches the delimiter's first character, so XY#, ending on the "#" of
        // "#1", is found.
        QTest::newRow("name ending on the delimiter's first character")
            << QStringList{"XY#|-|-|#"} << "top\r\nXY#1 a\r\n" + long_tail << 0;
        QTest::newRow("after the first delimiter, before the tail")
            << QStringList{"XYZ|-|-|#"} << "top\r\n#1 XYZ\r\n" + long_tail << -1;
        QTest::newRow("start marker moves the head search")
            << QStringList{"XYZ|-|START|#"} << "top\r\n#0\r\nXYZ\r\nSTART\r\n#1\r\n" + long_tail
            << 0;
        QTest::newRow("start marker absent: from the beginning")
            << QStringList{"XYZ|-|START|#"} << "top\r\n#0\r\nXYZ\r\n#1\r\n" + long_tail << -1;
        QTest::newRow("{ENTER} delimiter is a line end")
            << QStringList{"XYZ|-|-|{ENTER}"} << "ab XYZ\r\n" + long_tail << 0;
        // With no 区切り1 the head is only "a", and the first line "aXYZ" is not the name.
        QTest::newRow("empty 区切り1: the head is the first character")
            << QStringList{"XYZ|-|-|-"} << "aXYZ\r\n" + long_tail << -1;
        QTest::newRow("third format matches")
            << QStringList{"A1|-|-|#", "A2|-|-|#", "XYZ|-|-|#"} << "XYZ\r\n#1\r\n"
            << 2;
    }
    void find_format() {
        QFETCH(QStringList, formats);
        QFETCH(QString, text);
        QFETCH(int, expected);
        // Each row works on its own fresh copy of the template database.
        TempFolder folder;
        const auto db = Database::open(folder.copy_template());
        QList<int64_t> ids;
        // "-" becomes a null string, so that column is stored as Null.
        const auto field = [](const QString& v) { return v == QLatin1String("-") ? QString() : v; };
        for (const QString& f : formats) {
            const QStringList parts = f.split(QLatin1Char('|'));
            ids << add_format(
                *db, FormatRow{
                         field(parts[0]), field(parts[1]), {field(parts[2]), field(parts[3])}, {}});
        }
        const auto format_rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
        // The first line is passed in separately, taken up to the first carriage return.
        const int first_cr = text.indexOf(QLatin1Char('\r'));
        const int id = tobrin::find_format(*format_rs, text, text.left(first_cr));
        QCOMPARE(id, expected < 0 ? -1 : int(ids[expected]));
        if (expected >= 0)  // make_log reads the format from the current record
            QCOMPARE(format_rs->value(QStringLiteral("ID")).toLongLong(), ids[expected]);
    }

    void no_format_at_all() {
        TempFolder folder;
        const auto db = Database::open(folder.copy_template());
        const auto format_rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
        // The template may carry formats of its own: remove them.
        while (format_rs->record_count() > 0) {
            format_rs->move_first();
            format_rs->delete_current();
            // The count is read again after each requery, so the loop ends once the table is
            // empty.
            format_rs->requery();
        }
        QCOMPARE(tobrin::find_format(*format_rs, QStringLiteral("a\r\n"), QStringLiteral("a")), -1);
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(FormatIdentificationTest)
#include "format_identification_test.moc"
