// The duplicate test and the writing of messages on table ログ of a template copy.
#include "logmake/record_storing.h"

#include <QtTest>

#include "logmake_fixture.h"
#include "platform/engine_error.h"
#include "platform/storage/transaction.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {
// Each Table is a fresh template copy. Members initialise in declaration order: folder must exist
// before path copies into it, and path before db opens it.
struct Table {
    TempFolder folder;
    QString path = folder.copy_template();
    std::unique_ptr<Database> db = Database::open(path);

    // Writes one ログ row directly, bypassing make_log, so a duplicate test sees exactly the rows
    // chosen. A Null QVariant stores Null, and the fields not set are left unset.
    void add(qint64 board, const QDateTime& date, const QVariant& subject, const QVariant& poster) {
        const auto rs = db->open_recordset(QStringLiteral("ログ"), RecordsetType::Dynaset);
        rs->add_new();
        rs->set_value(QStringLiteral("BBS"), board);
        rs->set_value(QStringLiteral("投稿日"), date);
        rs->set_value(QStringLiteral("題名"), subject);
        rs->set_value(QStringLiteral("投稿者"), poster);
        rs->update();
    }
};

// Builds a PieceTable with the pairs in slot order from entry 0. Each filled entry gets the
// delimiter "#", and entries past the list keep their defaults; the list must fit in entries.
PieceTable pieces(const QList<QPair<QString, QString>>& field_and_piece) {
    PieceTable table;
    for (int k = 0; k < field_and_piece.size(); ++k) {
        table.entries[k].delimiter = QStringLiteral("#");
        table.entries[k].field = field_and_piece[k].first;
        table.entries[k].piece = field_and_piece[k].second;
    }
    return table;
}
}  // namespace

class RecordStoringTest : public QObject {
    Q_OBJECT

  private slots:
    // expected is is_new_record's answer: 1 for new, 0 for duplicate. The rows compared against
    // are the five that is_new_record adds.
    void is_new_record_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("poster");
        QTest::addColumn<int>("fid");
        QTest::addColumn<int>("expected");
        const QString d = QStringLiteral("1998/04/01 12:34:00");
        QTest::newRow("same keys; stored subject has blanks around") << d << "Hello"
                                                                     << "yamada" << 1 << 0;
        // The Null-subject row on board 1 at 12:34 has poster suzuki, so it matches "Zzz" with
        // that poster.
        QTest::newRow("stored Null subject matches any subject") << d << "Zzz"
                                                                 << "suzuki" << 1 << 0;
        // Zzz/yamada is stored only on 1998/03/01, not at this second, so it is new.
        QTest::newRow("other subject and poster") << d << "Zzz"
                                                  << "yamada" << 1 << 1;
        // With the subject key empty, poster yamada alone matches the first row.
        QTest::newRow("empty subject key: poster decides") << d << ""
                                                           << "yamada" << 1 << 0;
        QTest::newRow("both keys empty: any row of board and date") << d << ""
                                                                    << "" << 1 << 0;
        // The board 2 row at that second has subject Other, and the poster key is empty, so it is
        // a duplicate.
        QTest::newRow("other board") << d << "Other"
                                     << "" << 2 << 0;
        QTest::newRow("board without rows that day") << d << "Other"
                                                     << "" << 3 << 1;
        // The date compares to the second: no row sits at 12:34:01, and the 12:35 row is not
        // reached.
        QTest::newRow("one second later") << "1998/04/01 12:34:01"
                                          << "Hello"
                                          << "yamada" << 1 << 1;
        QTest::newRow("a later date's row is not that date's") << d << "Later"
                                                               << "x" << 1 << 1;
        // "hello" does not match the stored "Hello", so the subject comparison is case-sensitive.
        QTest::newRow("case counts") << d << "hello"
                                     << "yamada" << 1 << 1;
    }
    void is_new_record() {
        QFETCH(QString, date);
        QFETCH(QString, subject);
        QFETCH(QString, poster);
        QFETCH(int, fid);
        QFETCH(int, expected);
        Table t;
        t.add(1, at(1998, 4, 1, 12, 34), QStringLiteral(" Hello　"), QStringLiteral("yamada "));
        t.add(1, at(1998, 4, 1, 12, 34), QVariant(), QStringLiteral("suzuki"));
        t.add(2, at(1998, 4, 1, 12, 34), QStringLiteral("Other"), QStringLiteral("x"));
        t.add(1, at(1998, 4, 1, 12, 35), QStringLiteral("Later"), QStringLiteral("x"));
        t.add(1, at(1998, 3, 1), QStringLiteral("Zzz"), QStringLiteral("yamada"));
        DuplicateTest duplicates(*t.db);
        const DupKeys keys{date, subject, poster};
        QCOMPARE(duplicates.is_new_record(keys, fid), expected);
        // Inside a run's transaction the test knows the stored dates' ends: the same answers.
        Transaction transaction(*t.db, OnExit::Rollback);
        QCOMPARE(duplicates.is_new_record(keys, fid), expected);
        QCOMPARE(duplicates.is_new_record(keys, fid), expected);
    }

    // Within a run, a message is a duplicate of what the run stored before it, earlier or
    // later than everything stored, and of rows written meanwhile by other means.
    void finds_the_rows_of_its_own_run() {
        // The transaction stays open for the whole test, as it does during a run, and its rollback
        // discards every row the test writes.
        Table t;
        RecordingProgress progress;
        t.add(1, at(1998, 4, 1, 12, 34), QStringLiteral("Hello"), QStringLiteral("yamada"));
        Transaction transaction(*t.db, OnExit::Rollback);
        DuplicateTest duplicates(*t.db);
        // Each store checks that the keys are new, writes the row through MessageWriter, reports
        // it with stored(), and then expects the same keys to be a duplicate.
        const auto store = [&](const QString& date) {
            const DupKeys keys{date, QStringLiteral("s"), QStringLiteral("p")};
            QCOMPARE(duplicates.is_new_record(keys, 1), 1);
            const PieceTable table = pieces({{QStringLiteral("投稿日"), date},
                                             {QStringLiteral("題名"), keys.subject},
                                             {QStringLiteral("投稿者"), keys.poster}});
            QCOMPARE(MessageWriter(*t.db, table).store_record(table, 1, progress), 1);
            duplicates.stored(keys);
            QCOMPARE(duplicates.is_new_record(keys, 1), 0);
        };
        store(QStringLiteral("1999/01/01 0:00:00"));   // after every stored date
        store(QStringLiteral("1990/06/01 8:00:00"));   // before every stored date
        store(QStringLiteral("1998/04/01 12:34:00"));  // between, beside another message
        // The subject and poster keys are empty, so any board-1 row at 2005/01/01 1:02:03 would
        // match. The first call has none and answers new.
        const DupKeys later{QStringLiteral("2005/01/01 1:02:03"), QString(), QString()};
        QCOMPARE(duplicates.is_new_record(later, 1), 1);
        // This row is written through another recordset, not reported with stored(), and the test
        // must still find it. Board 2 has no such row and stays new.
        t.add(1, at(2005, 1, 1, 1, 2, 3), QVariant(), QVariant());
        QCOMPARE(duplicates.is_new_record(later, 1), 0);
        QCOMPARE(duplicates.is_new_record(later, 2), 1);
    }

    // An empty date key cannot be evaluated: 3077, which the error box treats specially.
    void empty_date_key() {
        // DupKeys{} leaves every key empty, including the date.
        Table t;
        try {
            DuplicateTest(*t.db).is_new_record(DupKeys{}, 1);
            QFAIL("no failure");
        } catch (const EngineError& e) {
            QCOMPARE(e.number(), 3077);
        }
    }

    // Pieces routed to the same field are joined in slot order; text fields are cut to their
    // size in code page 932 bytes (番号 holds 50), never in the middle of a character.
    void stores_a_row() {
        // The number is "a" plus 30 "あ": 1 + 30×2 = 61 bytes in code page 932. 番号 holds 50, so 24
        // "あ" fit (1 + 48 = 49 bytes), and a 25th would need 51.
        Table t;
        RecordingProgress progress;
        const QString number = QStringLiteral("a") + QString(30, QChar(0x3042));  // 61 bytes
        // Both 内容 pieces, in slots 1 and 3, go to the same field and are joined in slot order:
        // "ab" + "cd" = "abcd".
        PieceTable table = pieces({{QStringLiteral("番号"), number},
                                   {QStringLiteral("内容"), QStringLiteral("ab")},
                                   {QStringLiteral("投稿日"), QStringLiteral("1998/04/01 1:2:03")},
                                   {QStringLiteral("内容"), QStringLiteral("cd")}});
        MessageWriter writer(*t.db, table);
        QCOMPARE(writer.store_record(table, 7, progress), 1);
        // The next message's pieces alone make the next row.
        table.entries[0].piece = QStringLiteral("2");
        table.entries[1].piece = QStringLiteral("ef");
        // Slot 3 is emptied, so the second row's body is "ef" alone; nothing carries over from the
        // first message.
        table.entries[3].piece = QString();
        QCOMPARE(writer.store_record(table, 8, progress), 1);
        const auto rows = stored_rows(*t.db);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[0].board, 7);
        QCOMPARE(rows[0].number.toString(), QStringLiteral("a") + QString(24, QChar(0x3042)));
        QCOMPARE(rows[0].body, QVariant("abcd"));
        QCOMPARE(rows[0].date, QVariant(at(1998, 4, 1, 1, 2, 3)));
        QCOMPARE(rows[1].board, 8);
        QCOMPARE(rows[1].number, QVariant("2"));
        QCOMPARE(rows[1].body, QVariant("ef"));
    }

    // Date keys as the normalisation writes them are read without the general conversion:
    // each date is stored as its text says and found by the duplicate test, a text that is
    // no date fails with 13 and stores nothing, and either way exactly as a record set's
    // update of the same text does.
    void date_keys_as_the_conversion_reads_them_data() {
        // stored is the text SQLite returns for 投稿日. The empty string marks a text the conversion
        // refuses.
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("stored");  // in the storage form; "" when it is no date
        QTest::newRow("one-digit hour and minute") << "1998/04/01 1:2:03"
                                                   << "1998-04-01 01:02:03";
        QTest::newRow("the last second of a leap day") << "2020/02/29 23:59:59"
                                                       << "2020-02-29 23:59:59";
        // 2019 is no leap year, so February 29 is refused with 13.
        QTest::newRow("a leap day moved into a common year") << "2019/02/29 0:00:00"
                                                             << "";
        QTest::newRow("hour 24") << "1998/04/01 24:00:00"
                                 << "";
        QTest::newRow("minute 60") << "1998/04/01 1:60:00"
                                   << "";
        // A two-digit year is read as 1998 here, unlike the year correction of the normalisation.
        QTest::newRow("a year without its century") << "98/04/01 1:02:03"
                                                    << "1998-04-01 01:02:03";
        QTest::newRow("a three-digit year, taken as given") << "999/04/01 1:02:03"
                                                            << "0999-04-01 01:02:03";
        QTest::newRow("a time left out") << "1998/04/01"
                                         << "1998-04-01 00:00:00";
        QTest::newRow("blanks after") << "1998/04/01 1:02:03 "
                                      << "1998-04-01 01:02:03";
        // A day of three digits, "001", is accepted as day 1.
        QTest::newRow("a day of three digits") << "1998/04/001 1:02:03"
                                               << "1998-04-01 01:02:03";
        QTest::newRow("a year of five digits") << "19980/04/01 1:02:03"
                                               << "";
    }
    // The same text is set on the board-9 row through a recordset update and then stored by
    // MessageWriter; both must succeed, or fail with the same number.
    void date_keys_as_the_conversion_reads_them() {
        QFETCH(QString, date);
        QFETCH(QString, stored);
        Table t;
        t.add(9, at(2001, 1, 1), QVariant(), QVariant());
        std::optional<int> set_error;
        try {
            const auto rs = t.db->open_recordset(QStringLiteral("ログ"), RecordsetType::Dynaset);
            rs->move_first();
            rs->edit();
            rs->set_value(QStringLiteral("投稿日"), date);
            rs->update();
        } catch (const EngineError& e) {
            set_error = e.number();
        }
        RecordingProgress progress;
        const PieceTable table = pieces({{QStringLiteral("投稿日"), date}});
        std::optional<int> writer_error;
        try {
            MessageWriter(*t.db, table).store_record(table, 1, progress);
        } catch (const EngineError& e) {
            writer_error = e.number();
        }
        QCOMPARE(writer_error, set_error);
        // Gives every 投稿日 in ID order, joined with '|', read through query_text on the same file.
        const QString dates_sql = QStringLiteral(
            "SELECT group_concat(\"投稿日\", '|') FROM "
            "(SELECT \"投稿日\" FROM \"ログ\" ORDER BY \"ID\")");
        // The text is refused: the edit left the 2001 row unchanged and the writer added no row,
        // so only that date remains.
        if (stored.isEmpty()) {
            QCOMPARE(writer_error, std::optional<int>(13));
            QCOMPARE(query_text(t.path, dates_sql), QStringLiteral("2001-01-01 00:00:00"));
            return;
        }
        QCOMPARE(writer_error, std::nullopt);
        // Both succeed: the edit changed the 2001 row, and the writer added a second row with the
        // same date.
        QCOMPARE(query_text(t.path, dates_sql), stored + QLatin1Char('|') + stored);
        Transaction transaction(*t.db, OnExit::Rollback);
        // The writer's board-1 row makes the date a duplicate for board 1. Board 2 has no row, and
        // the board-9 row does not count for it.
        QCOMPARE(DuplicateTest(*t.db).is_new_record(DupKeys{date, {}, {}}, 1), 0);
        QCOMPARE(DuplicateTest(*t.db).is_new_record(DupKeys{date, {}, {}}, 2), 1);
    }

    // With stop_flag set nothing is written, and the next row is stored normally.
    void stop_flag_writes_nothing() {
        // store_record returns 0 and writes nothing while the flag is set. The same writer stores
        // normally once the flag is cleared.
        Table t;
        RecordingProgress progress;
        const PieceTable table =
            pieces({{QStringLiteral("投稿日"), QStringLiteral("1998/04/01 1:2:03")}});
        progress.flag = true;
        MessageWriter writer(*t.db, table);
        QCOMPARE(writer.store_record(table, 1, progress), 0);
        QVERIFY(stored_rows(*t.db).empty());
        progress.flag = false;
        QCOMPARE(writer.store_record(table, 1, progress), 1);
        QCOMPARE(stored_rows(*t.db).size(), size_t(1));
    }

    // A value the field refuses, or a field the table lacks: the failure names the slot and
    // nothing is written.
    void refused_value_data() {
        // 日時 is a field ログ lacks, so it fails with 3265. A text in 投稿日 that is no date fails with
        // 13.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("error");
        QTest::newRow("not a date") << "投稿日"
                                    << "not a date" << 13;
        QTest::newRow("no such field") << "日時"
                                       << "1998/04/01 1:2:03" << 3265;
    }
    void refused_value() {
        QFETCH(QString, field);
        QFETCH(QString, piece);
        QFETCH(int, error);
        Table t;
        RecordingProgress progress;
        const PieceTable table =
            pieces({{QStringLiteral("番号"), QStringLiteral("1")}, {field, piece}});
        // The slot starts at -2 so a real slot index written on failure can be told apart.
        int slot = -2;
        try {
            MessageWriter(*t.db, table).store_record(table, 1, progress, &slot);
            QFAIL("no failure");
        } catch (const EngineError& e) {
            QCOMPARE(e.number(), error);
        }
        // The failing piece is entry 1. The good 番号 piece in entry 0 is not stored either, because
        // no row is written.
        QCOMPARE(slot, 1);
        QVERIFY(stored_rows(*t.db).empty());
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(RecordStoringTest)
#include "record_storing_test.moc"
