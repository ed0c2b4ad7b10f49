/*
 * Checks that error_description gives each named error_number its own text, and that EngineError
 * carries the number and text through number(), description() and what(). The data rows list the
 * named constants. A separate slot pins two exact texts and the fallback for unknown numbers, and
 * checks an EngineError built with its own message, also after it is thrown.
 */
#include "platform/engine_error.h"

#include <QTest>

using namespace tobrin;

class EngineErrorTest : public QObject {
    Q_OBJECT

  private slots:
    void descriptions_data();
    void descriptions();
    void specific_description();
};

void EngineErrorTest::descriptions_data() {
    QTest::addColumn<int>("number");
    namespace e = error_number;
    // Each constant becomes one row named by its numeric value, so a failure shows which number
    // lacks its own text.
    for (int n : {e::invalid_argument,
                  e::overflow,
                  e::type_mismatch,
                  e::generic,
                  e::update_without_edit,
                  e::no_current_record,
                  e::duplicate_key,
                  e::file_not_found,
                  e::disk_full,
                  e::commit_without_begin,
                  e::disk_error,
                  e::not_a_database,
                  e::cannot_open,
                  e::unknown_field_name,
                  e::syntax_error,
                  e::cannot_evaluate,
                  e::table_not_found,
                  e::invalid_bookmark,
                  e::value_too_long,
                  e::field_not_updatable,
                  e::database_exists,
                  e::operation_not_supported,
                  e::locked,
                  e::no_such_item,
                  e::index_exists,
                  e::value_required,
                  e::object_closed,
                  e::conversion_failed})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

// Every known number has its own description, not the one for unknown numbers.
void EngineErrorTest::descriptions() {
    QFETCH(int, number);
    // The fallback text is produced for 99999 and then given this number in place of 99999, so it
    // equals what an unknown number would yield; a known number's description must differ from it.
    const QString generic = error_description(99999).replace("99999", QString::number(number));
    const QString description = error_description(number);
    QVERIFY(!description.isEmpty());
    QVERIFY2(description != generic, qPrintable(description));
    const EngineError error(number);
    QCOMPARE(error.number(), number);
    QCOMPARE(error.description(), description);
    // what() holds the description as UTF-8, so decoding it must give the same QString.
    QCOMPARE(QString::fromUtf8(error.what()), description);
}

void EngineErrorTest::specific_description() {
    QCOMPARE(error_description(error_number::no_current_record),
             QStringLiteral("カレント レコードがありません。"));
    QCOMPARE(error_description(error_number::value_too_long),
             QStringLiteral("フィールドに対してデータが大きすぎます。"));
    QVERIFY(error_description(12345).contains(QStringLiteral("12345")));

    // A message passed to the constructor replaces the standard description, while the number
    // stays as given.
    const EngineError error(error_number::not_a_database, QStringLiteral("壊れています: a.mdb"));
    QCOMPARE(error.number(), error_number::not_a_database);
    QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("壊れています: a.mdb"));
    // Thrown and caught as std::runtime_error, the error still reports the same text.
    try {
        throw error;
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error.description());
    }
}

QTEST_GUILESS_MAIN(EngineErrorTest)
#include "engine_error_test.moc"
