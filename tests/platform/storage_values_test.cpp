// Field values: written with the field's own type, read back as the field's type, and
// assignments the field cannot take refused with the engine's numbers.
#include <QtTest>

#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/sql_fixture.h"
#include "support/template_copy_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// What SQLite holds: "type:value" of one field of one row, read without the engine.
QString stored(const QString& path, const QString& field, qint64 id) {
    // The query uses typeof() so the result names SQLite's storage class, and ifnull() so a NULL
    // gives an empty value part. A BBS of 12 reads "integer:12" and a NULL date reads "null:". The
    // field name is spliced in double quotes, while the row ID is bound as a parameter.
    return query_text(
        path,
        QStringLiteral("SELECT typeof(\"%1\") || ':' || ifnull(\"%1\", '') FROM ログ WHERE ID = ?")
            .arg(field),
        id);
}

}  // namespace

// Each test function works on a copy opened in init and closed in cleanup. The tests assume ログ
// starts empty there, since they insert ID 1 freely and expect record counts of 0 and 1.
class StorageValuesTest : public TemplateCopyFixture {
    Q_OBJECT

  private slots:
    void init() { open_copy(); }
    void cleanup() { close_copy(); }

    // Reads the schema through the engine: names in column order, then type and declared size by
    // position. The name check runs first, so a wrong field count stops the test before the loop
    // indexes past the nine expected entries.
    void fields_are_typed_from_the_schema() {
        const std::vector<FieldInfo> fields = m_db->fields("ログ");
        QStringList names;
        for (const FieldInfo& f : fields) names << f.name;
        QCOMPARE(names, (QStringList{"ID", "BBS", "番号", "題名", "投稿者", "フロム", "投稿日",
                                     "内容", "Flg"}));
        struct Expected {
            FieldType type;
            int size;
        };
        const Expected expected[] = {
            {FieldType::Long, 4},   {FieldType::Integer, 2}, {FieldType::Text, 50},
            {FieldType::Text, 255}, {FieldType::Text, 255},  {FieldType::Text, 255},
            {FieldType::Date, 8},   {FieldType::Memo, 0},    {FieldType::Boolean, 1}};
        for (size_t i = 0; i < fields.size(); ++i) {
            QCOMPARE(fields[i].type, expected[i].type);
            QCOMPARE(fields[i].size, expected[i].size);
        }
        // ID is marked as a counter and Flg as required. A record set over ログ reports the same
        // nine fields, and the first field of 名称 is typed from its schema as well.
        QVERIFY(fields[0].counter);
        QVERIFY(fields[8].required);
        QCOMPARE(m_db->open_recordset("ログ")->fields().size(), size_t(9));
        QCOMPARE(m_db->fields("名称")[0].type, FieldType::Integer);
    }

    // Columns are the field, the value assigned, what SQLite then holds as "type:value", and what
    // reading back gives, compared by type as well as value. Dates are stored as "YYYY-MM-DD
    // hh:mm:ss" text and yes/no as integer 0 or 1.
    void values_are_stored_with_the_field_type_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected_stored");
        QTest::addColumn<QVariant>("expected_read");
        QTest::newRow("body of digits stays text")
            << "内容" << QVariant("0123") << "text:0123" << QVariant("0123");
        QTest::newRow("number text stays text")
            << "番号" << QVariant("0123") << "text:0123" << QVariant("0123");
        QTest::newRow("whole number from text")
            << "BBS" << QVariant("12") << "integer:12" << QVariant(qint64(12));
        // Halves round to the even neighbour: 12.5 goes down to 12, while 13.5 goes up to 14.
        QTest::newRow("whole number rounds half to even")
            << "BBS" << QVariant(12.5) << "integer:12" << QVariant(qint64(12));
        QTest::newRow("whole number rounds up")
            << "BBS" << QVariant(13.5) << "integer:14" << QVariant(qint64(14));
        QTest::newRow("date from text")
            << "投稿日" << QVariant("1999/05/12 10:30") << "text:1999-05-12 10:30:00"
            << QVariant(make_date(1999, 5, 12, 10, 30));
        QTest::newRow("date from a date value")
            << "投稿日" << QVariant(make_date(2001, 2, 3, 4, 5, 6)) << "text:2001-02-03 04:05:06"
            << QVariant(make_date(2001, 2, 3, 4, 5, 6));
        QTest::newRow("date from Japanese text")
            << "投稿日" << QVariant("1998年4月1日") << "text:1998-04-01 00:00:00"
            << QVariant(make_date(1998, 4, 1));
        QTest::newRow("yes") << "Flg" << QVariant(true) << "integer:1" << QVariant(true);
        QTest::newRow("no from text")
            << "Flg" << QVariant("False") << "integer:0" << QVariant(false);
        // Empty text means Null only in a date field; in a text field it stays an empty text.
        QTest::newRow("empty text in a date is Null")
            << "投稿日" << QVariant("") << "null:" << QVariant();
        QTest::newRow("number into text") << "題名" << QVariant(42) << "text:42" << QVariant("42");
        // Texts are bound as UTF-8: a character beyond U+FFFF is one character, an empty
        // text stays an empty text, and half of a pair (invalid anywhere) becomes U+FFFD.
        const QString beyond = QStringLiteral("𠮷野家");
        QTest::newRow("a character beyond U+FFFF")
            << "内容" << QVariant(beyond) << "text:" + beyond << QVariant(beyond);
        QTest::newRow("empty text stays text") << "題名" << QVariant("") << "text:" << QVariant("");
        // 0xD842 is a high surrogate with no low half after it, so both the stored and the read
        // text replace it with U+FFFD and keep the letters around it.
        const QString half = QStringLiteral("a") + QChar(0xD842) + QStringLiteral("b");
        QTest::newRow("half of a pair")
            << "内容" << QVariant(half) << "text:" + QStringLiteral("a") + QChar(0xFFFD) + "b"
            << QVariant(QStringLiteral("a") + QChar(0xFFFD) + "b");
    }

    // Adds a row, assigns one field, writes it, checks the raw SQLite value, then reads the field
    // back through the engine from the written row.
    void values_are_stored_with_the_field_type() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, expected_stored);
        QFETCH(QVariant, expected_read);
        auto rs = m_db->open_recordset("ログ");
        rs->add_new();
        rs->set_value(field, value);
        // ID is read before update because the new row already carries its counter value, and that
        // value names the row for the raw query.
        const qint64 id = rs->value("ID").toLongLong();
        rs->update();
        QCOMPARE(stored(m_path, field, id), expected_stored);
        // Positions on the row given by last_modified before reading it back.
        rs->move(0, rs->last_modified());
        const Value read = rs->value(field);
        // Null is checked on its own because an expected Null has no type to compare. Otherwise
        // the type must match too, so a qint64 12 cannot pass as the text "12".
        QCOMPARE(read.isNull(), expected_read.isNull());
        if (!expected_read.isNull()) {
            QCOMPARE(read.typeId(), expected_read.typeId());
            QCOMPARE(read, expected_read);
        }
    }

    // Each row gives the engine error number the assignment must raise, or 0 when it must be
    // accepted. 題名 holds 255 bytes, with あ counting two: 127 of them plus "a" is 255 and fits,
    // while one more あ makes 256 and is refused. 内容 has size 0 and takes 70000 characters, and
    // 40000 is above 32767.
    void assignments_the_field_cannot_take_are_refused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("expected");
        const QString ascii_255(255, u'a');
        const QString wide_127(127, QChar(0x3042));  // あ: two bytes each
        QTest::newRow("text not a date") << "投稿日" << QVariant("abc") << 13;
        QTest::newRow("impossible date") << "投稿日" << QVariant("1999/02/30") << 13;
        QTest::newRow("text not a number") << "BBS" << QVariant("abc") << 3421;
        QTest::newRow("beyond 16 bits") << "BBS" << QVariant(40000) << 6;
        QTest::newRow("one byte too many") << "題名" << QVariant(ascii_255 + "b") << 3163;
        QTest::newRow("full-width counts two bytes")
            << "題名" << QVariant(wide_127 + QChar(0x3042)) << 3163;
        QTest::newRow("exactly the size") << "題名" << QVariant(ascii_255) << 0;
        QTest::newRow("full-width up to the size") << "題名" << QVariant(wide_127 + "a") << 0;
        QTest::newRow("memo has no size") << "内容" << QVariant(QString(70000, u'x')) << 0;
        QTest::newRow("counter") << "ID" << QVariant(5) << 3164;
        QTest::newRow("unknown field") << "NoSuch" << QVariant(1) << 3265;
        QTest::newRow("text not yes/no") << "Flg" << QVariant("maybe") << 13;
    }

    // 題名 is set first so that a failed assignment can be shown to discard it. number stays 0 when
    // set_value throws nothing, which is how accepted rows match an expected 0. Those rows are
    // then written and counted.
    void assignments_the_field_cannot_take_are_refused() {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(int, expected);
        auto rs = m_db->open_recordset("ログ");
        rs->add_new();
        rs->set_value("題名", "kept?");
        int number = 0;
        QString description;
        try {
            rs->set_value(field, value);
        } catch (const EngineError& error) {
            number = error.number();
            description = error.description();
        }
        QCOMPARE(number, expected);
        if (expected == 0) {
            rs->update();
            QCOMPARE(rs->record_count(), 1);
            return;
        }
        QVERIFY(!description.isEmpty());
        // The caller stops at the failure: the row is never written, and a new add_new
        // starts from a clean row.
        rs->add_new();
        QVERIFY(rs->value("題名").isNull());
        rs->cancel_update();
        // No title is found for ID 1 and the count is 0: cancel_update drops the second new row,
        // and the first was never updated.
        QCOMPARE(stored(m_path, "題名", 1), QString());
        QCOMPARE(rs->record_count(), 0);
    }

    // Leaves ログ empty after row 41 existed. The new row then shows its default Flg of false and a
    // Null 題名 before update, and after update that default is stored as integer 0.
    void a_new_row_shows_defaults_and_its_number_before_update() {
        exec_sql(m_path, "INSERT INTO ログ (ID) VALUES (41); DELETE FROM ログ;");
        auto rs = m_db->open_recordset("ログ", RecordsetType::Table);
        rs->add_new();
        QCOMPARE(rs->edit_mode(), EditMode::AddNew);
        QCOMPARE(rs->value("Flg"), QVariant(false));
        QVERIFY(rs->value("題名").isNull());
        // Numbers of deleted rows are not given again.
        QCOMPARE(rs->value("ID").toLongLong(), 42);
        rs->update();
        QCOMPARE(rs->last_modified(), 42);
        QCOMPARE(stored(m_path, "Flg", 42), QStringLiteral("integer:0"));
    }

    // Outside edit or add_new, both set_value and update throw update_without_edit. cancel_update
    // brings back the stored value, and update writes only the field that was assigned.
    void edit_update_and_cancel() {
        exec_sql(m_path, "INSERT INTO ログ (ID, 題名, BBS) VALUES (1, 'old', 3)");
        auto rs = m_db->open_recordset("ログ");
        QCOMPARE(rs->edit_mode(), EditMode::None);
        // Passes only when work throws EngineError with the given number; finishing without one
        // reaches QFAIL. A failing check inside the lambda returns from the lambda, and Qt Test
        // still records it.
        auto expect_error = [](int number, const std::function<void()>& work) {
            try {
                work();
            } catch (const EngineError& error) {
                QCOMPARE(error.number(), number);
                return;
            }
            QFAIL("no error");
        };
        expect_error(error_number::update_without_edit, [&] { rs->set_value("題名", "x"); });
        expect_error(error_number::update_without_edit, [&] { rs->update(); });
        rs->edit();
        rs->set_value("題名", "changed");
        QCOMPARE(rs->value("題名").toString(), QStringLiteral("changed"));
        rs->cancel_update();
        QCOMPARE(rs->value("題名").toString(), QStringLiteral("old"));
        rs->edit();
        rs->set_value("題名", "new");
        rs->update();
        QCOMPARE(rs->value("題名").toString(), QStringLiteral("new"));
        QCOMPARE(stored(m_path, "題名", 1), QStringLiteral("text:new"));
        QCOMPARE(stored(m_path, "BBS", 1), QStringLiteral("integer:3"));  // untouched
        QCOMPARE(rs->last_modified(), 1);
        // A second record set over the same row sees the change at once.
        auto other = m_db->open_recordset("ログ");
        QCOMPARE(other->value("題名").toString(), QStringLiteral("new"));
        other->edit();
        other->set_value("題名", "newer");
        other->update();
        // The change made through other is seen when rs is read again, with no refresh or move in
        // between.
        QCOMPARE(rs->value("題名").toString(), QStringLiteral("newer"));
    }

    // Rows written by plain SQL in forms the engine does not write itself. Dates with slashes or
    // without a time read as dates, and text that is no date stays text. -1 reads as yes, the
    // integer 12 in a text field reads as "12", and the real 2.5 in BBS reads as qint64 2.
    void values_written_by_other_tools_are_read_without_loss_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("sql_value");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("date in the old text form")
            << "投稿日"
            << "'1999/05/12 10:30:00'" << QVariant(make_date(1999, 5, 12, 10, 30));
        QTest::newRow("date without time") << "投稿日"
                                           << "'1999-05-12'" << QVariant(make_date(1999, 5, 12));
        QTest::newRow("date that is no date keeps its text")
            << "投稿日"
            << "'sometime'" << QVariant("sometime");
        QTest::newRow("yes as -1") << "Flg"
                                   << "-1" << QVariant(true);
        QTest::newRow("number in a text field") << "題名"
                                                << "12" << QVariant("12");
        QTest::newRow("real in a whole-number field") << "BBS"
                                                      << "2.5" << QVariant(qint64(2));
    }

    void values_written_by_other_tools_are_read_without_loss() {
        QFETCH(QString, field);
        QFETCH(QString, sql_value);
        QFETCH(QVariant, expected);
        // sql_value goes into the statement unchanged, so quoted values reach SQLite as text and
        // bare ones as numbers.
        exec_sql(
            m_path,
            QStringLiteral("INSERT INTO ログ (ID, \"%1\") VALUES (1, %2)").arg(field, sql_value));
        auto rs = m_db->open_recordset("ログ");
        const Value read = rs->value(field);
        QCOMPARE(read.typeId(), expected.typeId());
        QCOMPARE(read, expected);
    }
};

QTEST_GUILESS_MAIN(StorageValuesTest)
#include "storage_values_test.moc"
