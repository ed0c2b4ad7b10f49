// The criteria compiler: user texts only ever become bound values, and wildcard patterns
// match under text comparison.
#include <QtTest>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database_file.h"
#include "platform/storage/schema.h"
#include "platform/storage/sql_compiler.h"
#include "platform/storage/text_collation.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::storage;

// One temporary copy of the template database serves every slot. initTestCase opens it and reads
// the schema of the ログ table, which each compile_criteria call checks field names against.
class StorageCriteriaTest : public QObject {
    Q_OBJECT

  private:
    // Owns the temporary folder that holds the copied database for the life of the test object.
    test::TempFolder m_folder;
    std::shared_ptr<Connection> m_connection;
    std::shared_ptr<const TableSchema> m_log;

  private slots:
    void initTestCase() {
        const QString path = m_folder.copy_template();
        // The connection takes the opened file and keeps its path beside it.
        m_connection = std::make_shared<Connection>(open_database_file(path), path);
        m_log = m_connection->schema("ログ");
    }

    void user_texts_become_bound_values_only_data() {
        QTest::addColumn<QString>("criteria");
        QTest::addColumn<QString>("user_text");
        // Each criteria holds one quoted text whose doubled quotes must be undone; user_text is
        // the value after that. For example, 'x'' OR 1=1 --' yields x' OR 1=1 --.
        QTest::newRow("quote inside a text") << "[題名] = 'x'' OR 1=1 --'"
                                             << "x' OR 1=1 --";
        QTest::newRow("statement inside a text") << "[題名] = '''); DROP TABLE \"ログ\"; --'"
                                                 << "'); DROP TABLE \"ログ\"; --";
        // Double quotes also delimit a text, with a doubled double quote standing for one.
        QTest::newRow("double-quoted text") << "[投稿者] = \"a\"\" OR \"\"1\""
                                            << "a\" OR \"1";
        QTest::newRow("like pattern") << "[内容] Like '*'';--*'"
                                      << "*';--*";
    }

    void user_texts_become_bound_values_only() {
        QFETCH(QString, criteria);
        QFETCH(QString, user_text);
        // The compiled SQL must contain no apostrophe, no comment marker and no DROP, and exactly
        // one bound parameter must carry the whole user text.
        const CompiledSql compiled = compile_criteria(criteria, *m_log);
        const QString sql = QString::fromStdString(compiled.sql);
        QVERIFY2(!sql.contains(u'\''), qPrintable(sql));
        QVERIFY(!sql.contains(QLatin1String("--")));
        QVERIFY(!sql.contains(QLatin1String("DROP")));
        QCOMPARE(compiled.parameters.size(), size_t(1));
        const SqlValue& bound = compiled.parameters[0];
        // A bound text may be held as either QString or std::string, so both alternatives are
        // accepted and converted before the comparison.
        QVERIFY(std::holds_alternative<QString>(bound) || std::holds_alternative<std::string>(bound));
        const QString text = std::holds_alternative<QString>(bound)
                                 ? std::get<QString>(bound)
                                 : QString::fromStdString(std::get<std::string>(bound));
        QCOMPARE(text, user_text);
    }

    void names_outside_the_schema_never_reach_sql_data() {
        QTest::addColumn<QString>("criteria");
        // Names are checked against the schema, so a bracketed name with stray characters, or
        // rowid, fails with unknown_field_name.
        QTest::newRow("quote in a bracketed name") << "[題名\"] = 1";
        QTest::newRow("statement as a name") << "[x\"; DROP TABLE ログ; --] = 1";
        QTest::newRow("rowid is not a field") << "rowid = 1";
    }

    void names_outside_the_schema_never_reach_sql() {
        QFETCH(QString, criteria);
        try {
            compile_criteria(criteria, *m_log);
            // Reaching this line means compile_criteria accepted a name the test requires it to
            // refuse.
            QFAIL("compiled");
        } catch (const EngineError& error) {
            QCOMPARE(error.number(), error_number::unknown_field_name);
        }
    }

    void wildcard_patterns_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        // In like_match patterns, * matches any run of characters, ? exactly one character and #
        // one digit, and [..] takes lists and ranges, with ! to negate them; a * inside brackets
        // is literal.
        QTest::newRow("star") << "abcdef"
                              << "ab*" << true;
        QTest::newRow("star in the middle, backtracking") << "abxbcd"
                                                          << "a*bcd" << true;
        QTest::newRow("star needs the rest") << "abc"
                                             << "a*d" << false;
        QTest::newRow("question mark is one character") << "abc"
                                                        << "a?c" << true;
        QTest::newRow("question mark is not none") << "ac"
                                                   << "a?c" << false;
        QTest::newRow("number sign is a digit") << "a7c"
                                                << "a#c" << true;
        QTest::newRow("number sign is only a digit") << "abc"
                                                     << "a#c" << false;
        QTest::newRow("list range") << "b"
                                    << "[a-c]" << true;
        QTest::newRow("negated list") << "d"
                                      << "[!a-c]" << true;
        QTest::newRow("bracketed star is literal") << "a*c"
                                                   << "a[*]c" << true;
        QTest::newRow("bracketed star is not a wildcard") << "abc"
                                                          << "a[*]c" << false;
        // Comparison ignores letter case, character width and kana type, so half-width katakana
        // matches a hiragana pattern. A full-width star is an ordinary character, not a wildcard.
        QTest::newRow("letter case ignored") << "ABC"
                                             << "a*" << true;
        QTest::newRow("width and kana ignored") << "ｶﾞｲﾄﾞﾌﾞｯｸ"
                                                << "がいど*" << true;
        QTest::newRow("full-width star is a character") << "abc"
                                                        << "＊" << false;
        QTest::newRow("full-width star matches itself") << "＊"
                                                        << "＊" << true;
        // A pattern must match the whole value, not just part of it.
        QTest::newRow("whole value") << "xabc"
                                     << "abc" << false;
    }

    void wildcard_patterns() {
        QFETCH(QString, value);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(like_match(value, pattern), matches);
    }
};

QTEST_GUILESS_MAIN(StorageCriteriaTest)
#include "storage_criteria_test.moc"
