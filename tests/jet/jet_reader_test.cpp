// The Jet reader on real files of the old engine's two formats: tables, columns and types,
// row counts and values as the library reports them.
#include <QtTest>

#include "jet/mdb_jet_reader.h"
#include "platform/dates.h"
#include "platform/engine_error.h"

using namespace tobrin;
using namespace tobrin::jet;

namespace {

QString fixture(const QString& name) { return QStringLiteral(TOBRIN_FIXTURES_DIR "/jet/") + name; }

// Names a column's type as the expected layouts write it; only Text carries its size, as in
// "Text(50)".
QString type_name(const JetColumn& column) {
    switch (column.type) {
        case JetType::Boolean:
            return QStringLiteral("Boolean");
        case JetType::Byte:
            return QStringLiteral("Byte");
        case JetType::Integer:
            return QStringLiteral("Integer");
        case JetType::Long:
            return QStringLiteral("Long");
        case JetType::Counter:
            return QStringLiteral("Counter");
        case JetType::Currency:
            return QStringLiteral("Currency");
        case JetType::Single:
            return QStringLiteral("Single");
        case JetType::Double:
            return QStringLiteral("Double");
        case JetType::DateTime:
            return QStringLiteral("DateTime");
        case JetType::Text:
            return QStringLiteral("Text(%1)").arg(column.size);
        case JetType::Memo:
            return QStringLiteral("Memo");
        case JetType::Other:
            return QStringLiteral("Other");
    }
    // Reached only for a value outside the listed enumerators.
    return QString();
}

// "name Type,name Type,…" as the tests write a table's layout.
QString layout(const std::vector<JetColumn>& columns) {
    QStringList parts;
    for (const JetColumn& c : columns) parts << c.name + QLatin1Char(' ') + type_name(c);
    return parts.join(QLatin1Char(','));
}

// Collects every row of table; the callback returns true so that the reader goes on to the next
// row.
std::vector<std::vector<JetValue>> all_rows(JetReader& reader, const QString& table) {
    std::vector<std::vector<JetValue>> rows;
    reader.read_rows(table, [&](const std::vector<JetValue>& row) {
        rows.push_back(row);
        return true;
    });
    return rows;
}

// Shared by the Jet 3 and the Jet 4 rows of the data table, so both formats must report the same
// names, types and order.
const char* const project_layout =
    "PROJ_ID Long,PROJ_NAME Text(255),PROJ_PROP_AUTHOR Memo,PROJ_OPT_CALC_ACT_COSTS "
    "Boolean,PROJ_PROP_CATEGORY Memo,PROJ_PROP_COMPANY Memo,PROJ_OPT_CRITICAL_SLACK_LIMIT "
    "Long,PROJ_OPT_CURRENCY_DIGITS Integer,PROJ_OPT_CURRENCY_POSITION "
    "Integer,PROJ_OPT_CURRENCY_SYMBOL Text(20),PROJ_OPT_NEW_ARE_EFFORT_DRIVEN "
    "Boolean,PROJ_INFO_CURRENT_DATE DateTime,PROJ_OPT_DEF_FINISH_TIME "
    "DateTime,PROJ_OPT_DEF_FIX_COST_ACCRUAL Integer,PROJ_OPT_MINUTES_PER_DAY "
    "Long,PROJ_OPT_MINUTES_PER_WEEK Long,PROJ_OPT_DEF_OVT_RATE Double,PROJ_OPT_DEF_STD_RATE "
    "Double,PROJ_OPT_DEF_START_TIME DateTime,PROJ_OPT_DEF_TASK_TYPE Integer,PROJ_OPT_DUR_ENTRY_FMT "
    "Integer,PROJ_INFO_FINISH_DATE DateTime,PROJ_OPT_HONOR_CONSTRAINTS Boolean,PROJ_PROP_KEYWORDS "
    "Memo,PROJ_LAST_SAVED DateTime,PROJ_PROP_MANAGER Memo,PROJ_OPT_MULT_CRITICAL_PATHS "
    "Boolean,PROJ_CREATION_DATE DateTime,PROJ_POOL_ATTACHED_TO Memo,PROJ_INFO_CAL_NAME "
    "Memo,PROJ_IS_RES_POOL Boolean,PROJ_INFO_SCHED_FROM Integer,PROJ_OPT_SPLIT_IN_PROGRESS "
    "Boolean,PROJ_OPT_SPREAD_ACT_COSTS Boolean,PROJ_OPT_SPREAD_PCT_COMP "
    "Boolean,PROJ_INFO_START_DATE DateTime,PROJ_INFO_STATUS_DATE DateTime,PROJ_PROP_SUBJECT "
    "Memo,PROJ_PROP_TITLE Memo,PROJ_OPT_TASK_UPDATES_RES Boolean,PROJ_OPT_WORK_ENTRY_FMT "
    "Integer,PROJ_OPT_CALC_SUB_AS_SUMMARY Boolean,PROJ_OPT_WEEK_START_DAY "
    "Integer,PROJ_OPT_FY_START_MONTH Integer,PROJ_OPT_FY_USE_START_YR "
    "Boolean,PROJ_OPT_DAYS_PER_MONTH Integer,PROJ_OPT_NEW_TASK_EST Boolean,PROJ_OPT_SHOW_EST_DUR "
    "Boolean,PROJ_OPT_EXPAND_TIMEPHASED Boolean,PROJ_PROJECT Text(203),PROJ_VERSION "
    "Text(50),PROJ_CREATION_DATE_EX DateTime,PROJ_ACTUALS_SYNCH Integer,PROJ_ADMINPROJECT "
    "Integer,PROJ_ENT_LIST_SEPARATOR Text(2),PROJ_EXT_EDITED_DATE Boolean,PROJ_EXT_EDITED_DUR "
    "Boolean,PROJ_EXT_EDITED_NUM Boolean,PROJ_EXT_EDITED_FLAG Boolean,PROJ_EXT_EDITED_CODE "
    "Boolean,PROJ_EXT_EDITED_TEXT Boolean,PROJ_IGNORE_FRONT_END Boolean,PROJ_EXT_EDITED "
    "Boolean,PROJ_DATA_SOURCE Text(128),PROJ_READ_ONLY Text(10),PROJ_READ_WRITE "
    "Text(4),PROJ_READ_COUNT Text(10),PROJ_LOCKED Text(4),PROJ_MACHINE_ID Text(100),PROJ_TYPE "
    "Long,PROJ_CHECKEDOUT Long,PROJ_CHECKEDOUTBY Text(255),PROJ_CHECKEDOUTDATE "
    "DateTime,RESERVED_BINARY_DATA Other";

}  // namespace

class JetReaderTest : public QObject {
    Q_OBJECT

  private slots:
    // Each row names a fixture file, a table, its expected layout and the number of rows it holds.
    void tables_columns_and_row_counts_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<int>("rows");
        const QString v97 = QStringLiteral("testV1997.mdb");
        QTest::newRow("Jet 3 Table1") << v97 << "Table1"
                                      << "A Text(50),B Text(100),C Byte,D Integer,E Long,"
                                         "F Double,G DateTime,H Currency,I Boolean"
                                      << 2;
        QStringList many;
        // Table2's layout is built as "column1 Text(50)" through "column89 Text(50)", joined by
        // commas.
        for (int i = 1; i <= 89; ++i) many << QStringLiteral("column%1 Text(50)").arg(i);
        QTest::newRow("Jet 3 Table2") << v97 << "Table2" << many.join(QLatin1Char(',')) << 0;
        QTest::newRow("Jet 3 Table3") << v97 << "Table3"
                                      << "a Counter,b Text(50)" << 0;
        QTest::newRow("Jet 3 Table4") << v97 << "Table4"
                                      << "name Text(50),data Other" << 0;
        QTest::newRow("Jet 3 MSP_PROJECTS")
            << "test2V1997.mdb"
            << "MSP_PROJECTS" << QString::fromLatin1(project_layout) << 1;
        QTest::newRow("Jet 4 MSP_PROJECTS")
            << "test2V2000.mdb"
            << "MSP_PROJECTS" << QString::fromLatin1(project_layout) << 1;
        QTest::newRow("Jet 4 compressed texts") << "testUnicodeCompV2003.mdb"
                                                << "Table"
                                                << "ID Counter,Unicode Text(255)" << 8;
    }
    // The layout, the rows actually read and the reported row count must all agree, so row_count
    // is never checked alone.
    void tables_columns_and_row_counts() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, columns);
        QFETCH(int, rows);
        const auto reader = open_jet_file(fixture(file));
        QCOMPARE(layout(reader->columns(table)), columns);
        QCOMPARE(int(all_rows(*reader, table).size()), rows);
        QCOMPARE(reader->row_count(table), int64_t(rows));
        // Names are found whatever their letter case.
        QCOMPARE(layout(reader->columns(table.toLower())), columns);
    }

    // Each list is compared whole, so an extra name or a different order fails.
    void every_user_table_is_listed() {
        QCOMPARE(open_jet_file(fixture("testV1997.mdb"))->table_names(),
                 QStringList({"Table1", "Table2", "Table3", "Table4"}));
        QCOMPARE(open_jet_file(fixture("test2V1997.mdb"))->table_names(),
                 QStringList{"MSP_PROJECTS"});
        QCOMPARE(open_jet_file(fixture("test2V2000.mdb"))->table_names(),
                 QStringList{"MSP_PROJECTS"});
        QCOMPARE(open_jet_file(fixture("testUnicodeCompV2003.mdb"))->table_names(),
                 QStringList{"Table"});
    }

    // Byte, Integer and Long all come back as int64_t, Double as double, Currency as JetCurrency
    // and Boolean as bool; vector equality also compares the alternative held, so int64_t{0} would
    // not match 0.0.
    void typed_values_of_a_jet3_row() {
        const auto reader = open_jet_file(fixture("testV1997.mdb"));
        const auto rows = all_rows(*reader, "Table1");
        QCOMPARE(rows.size(), size_t(2));
        const std::vector<JetValue> first{
            QStringLiteral("a"),     QStringLiteral("b"), int64_t{0}, int64_t{0}, int64_t{0}, 0.0,
            make_date(1981, 12, 12), JetCurrency{0},      false};
        const std::vector<JetValue> second{QStringLiteral("abcdefg"),
                                           QStringLiteral("hijklmnop"),
                                           int64_t{2},
                                           int64_t{222},
                                           int64_t{333333333},
                                           444.555,
                                           make_date(1974, 9, 21),
                                           JetCurrency{35000},
                                           true};
        QVERIFY(rows[0] == first);
        QVERIFY(rows[1] == second);
    }

    // The same row in both formats: a memo, a Null, dates with their times, and the one
    // character outside ASCII, "£" in code page 1252, which Jet 3 files are read as code
    // page 932 (the byte A3 is the half-width "｣" there) and Jet 4 files hold as UCS-2.
    void nulls_memos_dates_and_code_pages_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("Jet 3") << "test2V1997.mdb" << QStringLiteral("｣");
        QTest::newRow("Jet 4") << "test2V2000.mdb" << QStringLiteral("£");
    }
    // The same row is checked in both formats; only the currency symbol differs between them.
    void nulls_memos_dates_and_code_pages() {
        QFETCH(QString, file);
        QFETCH(QString, symbol);
        const auto reader = open_jet_file(fixture(file));
        const std::vector<JetColumn> columns = reader->columns("MSP_PROJECTS");
        const auto rows = all_rows(*reader, "MSP_PROJECTS");
        const std::vector<JetValue>& row = rows.front();
        // Looks up a value by column name through find_column, which relies on the row and the
        // column list being in the same order.
        const auto value = [&](const char* name) { return row[find_column(columns, name)]; };
        QVERIFY(value("PROJ_ID") == JetValue(int64_t{1}));
        QVERIFY(value("PROJ_NAME") == JetValue(QStringLiteral("Project1")));
        QVERIFY(value("PROJ_OPT_CURRENCY_SYMBOL") == JetValue(symbol));
        QVERIFY(value("PROJ_PROP_COMPANY") == JetValue(QStringLiteral("T")));
        QVERIFY(value("PROJ_OPT_CALC_ACT_COSTS") == JetValue(true));
        // A Null field must read as Null, not as 0 or an empty value.
        QVERIFY(is_null(value("PROJ_TYPE")));
        // Date values keep their time of day, here 08:00, 17:00 and 22:11.
        QVERIFY(value("PROJ_INFO_CURRENT_DATE") == JetValue(make_date(2006, 2, 3, 8, 0, 0)));
        QVERIFY(value("PROJ_OPT_DEF_FINISH_TIME") == JetValue(make_date(2006, 2, 3, 17, 0, 0)));
        QVERIFY(value("PROJ_LAST_SAVED") == JetValue(make_date(2006, 2, 3, 22, 11, 0)));
        // std::get throws if the memo is not read as a QString; the 348-character text is checked
        // by its length and both ends.
        const QString author = std::get<QString>(value("PROJ_PROP_AUTHOR"));
        QCOMPARE(author.size(), 348);
        QVERIFY(author.startsWith(QStringLiteral("Jon Iles this is a a vawesrasoih")));
        QVERIFY(author.endsWith(QStringLiteral("lkasj dlkfslkd jflksjadf as")));
    }

    // Reads the second column of each of the 8 rows; rows 5 and 7 are read but their texts are not
    // checked.
    void compressed_unicode_texts() {
        const auto reader = open_jet_file(fixture("testUnicodeCompV2003.mdb"));
        QStringList texts;
        for (const auto& row : all_rows(*reader, "Table")) texts << std::get<QString>(row[1]);
        QCOMPARE(texts.size(), 8);
        QCOMPARE(texts[0], QStringLiteral("only ascii chars"));
        QCOMPARE(texts[1], QStringLiteral("ääkkösiä"));
        QCOMPARE(texts[2], QStringLiteral("Мир"));
        // Accented letters as the file holds them: with oxia (U+1F79, U+1F7B), not tonos.
        QCOMPARE(texts[3], QStringLiteral("ϰαὶ τ\u1F79τ' ἐγὼ Κ\u1F7Bϰλωπα"));
        QCOMPARE(texts[4], QStringLiteral("漢字仮名交じり文"));
        QCOMPARE(texts[6], QStringLiteral("ümlaut"));
    }

    void reading_stops_when_asked() {
        const auto reader = open_jet_file(fixture("testUnicodeCompV2003.mdb"));
        int seen = 0;
        // The callback returns true after rows 1 and 2 and false after row 3, so seen staying at 3
        // proves no row of the 8 was delivered after the stop.
        reader->read_rows("Table", [&](const std::vector<JetValue>&) { return ++seen < 3; });
        QCOMPARE(seen, 3);
    }

    // number_of gives the EngineError number raised by opening, or 0 if the file opened.
    void files_that_cannot_be_read() {
        QTemporaryDir dir;
        const QString sqlite_file = dir.filePath("new.mdb");
        // A copy of the template is used as a file of another kind, which must be refused as
        // not_a_database.
        QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), sqlite_file);
        const auto number_of = [](const QString& path) {
            try {
                open_jet_file(path);
            } catch (const EngineError& e) {
                return e.number();
            }
            return 0;
        };
        QCOMPARE(number_of(dir.filePath("missing.mdb")), error_number::file_not_found);
        QCOMPARE(number_of(sqlite_file), error_number::not_a_database);
        const auto reader = open_jet_file(fixture("testV1997.mdb"));
        // Asking for a table the file lacks throws rather than returning an empty column list.
        QVERIFY_THROWS_EXCEPTION(EngineError, reader->columns("ログ"));
    }
};

QTEST_GUILESS_MAIN(JetReaderTest)
#include "jet_reader_test.moc"
