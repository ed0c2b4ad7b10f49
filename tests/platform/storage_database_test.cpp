// Database files: opening and refusing files, locks, indexes, transactions, compaction
// and repair.
#include <sqlite3.h>

#include <QtTest>

#include "db/log_index.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/transaction.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

// Registers OnExit with Qt's meta-type system so QTest::addColumn<OnExit> and QFETCH can carry a
// transaction policy as a row of test data.
Q_DECLARE_METATYPE(tobrin::OnExit)

namespace {

// A connection of "another program", opened with SQLite directly.
class RawConnection {
  public:
    // Opens the file through SQLite itself rather than Database, so this connection takes its own
    // locks independently of the engine's. That is how the tests act out another program holding
    // or reading the same file.
    explicit RawConnection(const QString& path) {
        sqlite3_open(QFile::encodeName(path).constData(), &m_db);
    }
    // Closing at scope end releases this connection's locks. The tests put RawConnection in braces
    // so its writes are finished and its locks gone before the engine opens the same file.
    ~RawConnection() { sqlite3_close(m_db); }

    // sqlite3_exec runs every statement in the string in turn and stops at the first that fails,
    // returning its code. Earlier statements stay in effect, so "BEGIN EXCLUSIVE; INSERT ..."
    // leaves that connection holding an open transaction.
    int exec(const QString& sql) {
        return sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }

    // Returns the first column of the first row as text, and an empty string when there is no row.
    // A NULL column, such as group_concat over an empty table, also comes back empty, which is how
    // an expected "" in the policy tests means that no row was kept.
    QString text(const QString& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr);
        QString result;
        if (sqlite3_step(statement) == SQLITE_ROW)
            result =
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return result;
    }

  private:
    // Stays null until the constructor's sqlite3_open fills it.
    sqlite3* m_db = nullptr;
};

// Writes one row whose only set field is the subject, using the add_new, set_value, update
// sequence that every engine insert in these tests follows.
void add_subject(Recordset& rs, const char* subject) {
    rs.add_new();
    rs.set_value("題名", subject);
    rs.update();
}

// The body text row `id` gets in the fixtures, so a copy can be checked row by row.
QString body_of(int id) { return QStringLiteral("本文 %1 ").arg(id).repeated(30); }

// Sends all the inserts as one BEGIN...COMMIT script, so the rows go in as a single transaction
// with explicit IDs 1..count. Each row's body comes from body_of, 30 repeats of a short text:
// about 330 bytes for ID 500. That makes a few thousand rows span many pages, which the compaction
// and repair tests need.
void insert_messages(RawConnection& raw, int count) {
    QString sql = "BEGIN;";
    for (int id = 1; id <= count; ++id)
        sql += QStringLiteral(
                   "INSERT INTO ログ (ID, BBS, 題名, 投稿日, 内容) VALUES "
                   "(%1, 1, 'subject %1', '1999-05-12 10:00:00', '%2');")
                   .arg(id)
                   .arg(body_of(id));
    QCOMPARE(raw.exec(sql + "COMMIT;"), SQLITE_OK);
}

}  // namespace

class StorageDatabaseTest : public QObject {
    Q_OBJECT

  private:
    // The temporary folder holds every file these tests create. Names are reused between tests, so
    // helpers clear them first.
    test::TempFolder m_folder;

    // Deletes any leftover file of that name and copies the template in its place. A test that
    // reuses a name such as "fresh.mdb" still starts from the unchanged template.
    QString fresh(const QString& name) {
        QFile::remove(m_folder.file(name));
        return m_folder.copy_template(name);
    }

  private slots:
    // Each row is file content that must not open as a database. description_part, when not empty,
    // is text that the error description must contain. QByteArray is built with explicit lengths
    // because the headers contain zero bytes. The second case is the 16-byte SQLite header string
    // followed by filler up to 4096 bytes. The last case is only the first 4096 bytes of the real
    // template, so its header is valid but the rest of the file is cut off.
    void files_that_are_no_database_are_refused_untouched_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("description_part");
        QByteArray old_format("\x00\x01\x00\x00Standard Jet DB\x00", 20);
        old_format.append(2048, '\x5A');
        QByteArray garbage_after_header("SQLite format 3\x00", 16);
        garbage_after_header.append(4080, '\xAB');
        QFile template_file(QStringLiteral(TOBRIN_TEMPLATE_PATH));
        template_file.open(QIODevice::ReadOnly);
        const QByteArray first_page = template_file.read(4096);
        QTest::newRow("empty") << QByteArray() << QStringLiteral("空");
        QTest::newRow("text") << QByteArray("hello\r\nworld\r\n") << QString();
        QTest::newRow("old format") << old_format << QStringLiteral("古い形式");
        QTest::newRow("garbage after a header") << garbage_after_header << QString();
        QTest::newRow("first page of a database only") << first_page << QString();
    }

    // Open, repair and compact must each refuse with not_a_database and leave every file
    // untouched. The checks are that the source stays byte for byte as written, no -journal file
    // appears beside it, the repair target keeps its bytes, and no compaction copy is created.
    void files_that_are_no_database_are_refused_untouched() {
        QFETCH(QByteArray, content);
        QFETCH(QString, description_part);
        const QString path = m_folder.file("not.mdb");
        write_file(path, content);
        QString description;
        QCOMPARE(error_number_of([&] { Database::open(path); }, &description),
                 error_number::not_a_database);
        QVERIFY(!description.isEmpty());
        if (!description_part.isEmpty())
            QVERIFY2(description.contains(description_part), qPrintable(description));
        // The repair target is a valid template copy, and its bytes are read before the call so
        // any write into it would show.
        const QString fresh_copy = fresh("fresh.mdb");
        const QByteArray fresh_bytes = file_bytes(fresh_copy);
        QCOMPARE(error_number_of([&] { repair_database(path, fresh_copy); }),
                 error_number::not_a_database);
        QCOMPARE(file_bytes(fresh_copy), fresh_bytes);
        QCOMPARE(error_number_of([&] { compact_database(path, m_folder.file("copy.mdb")); }),
                 error_number::not_a_database);
        QCOMPARE(file_bytes(path), content);
        QVERIFY(!QFile::exists(path + "-journal"));
        QVERIFY(!QFile::exists(m_folder.file("copy.mdb")));
        // Removed so the next data row writes its content into a clean path.
        QFile::remove(path);
    }

    // Opening a path that does not exist must fail with file_not_found and must not leave an empty
    // file there.
    void a_missing_file_is_not_created() {
        const QString path = m_folder.file("missing.mdb");
        QCOMPARE(error_number_of([&] { Database::open(path); }), error_number::file_not_found);
        QVERIFY(!QFile::exists(path));
    }

    void a_locked_file_is_reported_not_waited_for_forever() {
        const QString path = fresh("locked.mdb");
        // The second argument bounds how long the engine waits for a lock before reporting it; the
        // default is not used here so the test does not wait long.
        auto db = Database::open(path, 100);
        auto rs = db->open_recordset("ログ");
        RawConnection other(path);
        // Another program writing: our reads go on, our writes wait and then give up.
        QCOMPARE(other.exec("BEGIN IMMEDIATE; INSERT INTO ログ (題名) VALUES ('theirs');"),
                 SQLITE_OK);
        rs->add_new();
        rs->set_value("題名", "ours");
        QString description;
        QCOMPARE(error_number_of([&] { rs->update(); }, &description), error_number::locked);
        QVERIFY(!description.isEmpty());
        // Starting a transaction is refused in the same way, so a Transaction asks for the write
        // lock when it begins rather than at its first write.
        QCOMPARE(error_number_of([&] { Transaction transaction(*db, OnExit::Rollback); }),
                 error_number::locked);
        // An exclusive lock keeps even the opening out.
        QCOMPARE(other.exec("COMMIT; BEGIN EXCLUSIVE; INSERT INTO ログ (題名) VALUES ('x');"),
                 SQLITE_OK);
        QCOMPARE(error_number_of([&] { Database::open(path, 100); }, &description),
                 error_number::locked);
        QVERIFY2(description.contains(QStringLiteral("開けません")), qPrintable(description));
        // Rolling back drops 'x' and releases every lock, so the retried update below succeeds.
        QCOMPARE(other.exec("ROLLBACK"), SQLITE_OK);
        rs->add_new();
        rs->set_value("題名", "ours");
        rs->update();
        // Two rows: their committed 'theirs' and this 'ours'. The rolled-back 'x' is gone, and the
        // count also shows that the template's log table starts empty.
        QCOMPARE(db->open_recordset("ログ")->record_count(), 2);
    }

    // The template's schema as the engine reports it. Table names come in this order, and the log
    // table's indexes are the primary, unique ID index first and a plain one-field 投稿日 index
    // second. 名称 has no index, and asking for fields of an unknown table is table_not_found.
    void tables_and_indexes_of_the_template() {
        auto db = Database::open(fresh("schema.mdb"));
        QCOMPARE(db->table_names(), (QStringList{"ログ", "format", "名称"}));
        const std::vector<IndexInfo> indexes = db->indexes("ログ");
        QCOMPARE(indexes.size(), size_t(2));
        QCOMPARE(indexes[0].name, QStringLiteral("ID"));
        QVERIFY(indexes[0].primary && indexes[0].unique);
        QCOMPARE(indexes[1].name, QStringLiteral("投稿日"));
        QCOMPARE(indexes[1].fields, QStringList{"投稿日"});
        QVERIFY(!indexes[1].primary && !indexes[1].unique);
        QCOMPARE(db->indexes("名称").size(), size_t(0));
        QCOMPARE(error_number_of([&] { db->fields("NoSuch"); }), error_number::table_not_found);
    }

    // expected_error 0 means success, and any other value is the engine error number the call must
    // raise. indexes_after counts the log table's indexes afterwards, starting from the template's
    // 2. A primary index on ID, which is already primary, is accepted but adds nothing. A primary
    // index on another field is added as a unique index. A failed creation leaves the count at 2.
    void creating_indexes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<int>("expected_error");
        QTest::addColumn<int>("indexes_after");
        QTest::newRow("primary on the counter changes nothing")
            << "ID" << QStringList{"ID"} << true << 0 << 2;
        QTest::newRow("primary elsewhere is unique")
            << "num" << QStringList{"番号"} << true << 0 << 3;
        QTest::newRow("plain index")
            << "by subject" << QStringList{"題名", "投稿者"} << false << 0 << 3;
        QTest::newRow("name taken") << "投稿日" << QStringList{"題名"} << false << 3284 << 2;
        QTest::newRow("unknown field") << "x" << QStringList{"NoSuch"} << false << 3070 << 2;
        QTest::newRow("unique over duplicates") << "dup" << QStringList{"BBS"} << true << 3022 << 2;
    }

    void creating_indexes() {
        QFETCH(QString, name);
        QFETCH(QStringList, fields);
        QFETCH(bool, primary);
        QFETCH(int, expected_error);
        QFETCH(int, indexes_after);
        // Two rows share BBS 1 and differ in 番号 ('a' and 'b'). A unique index over BBS must
        // therefore fail, while one over 番号 can succeed.
        const QString path = fresh("index.mdb");
        {
            RawConnection raw(path);
            raw.exec("INSERT INTO ログ (BBS, 番号) VALUES (1, 'a'), (1, 'b')");
        }
        auto db = Database::open(path);
        IndexInfo index{name, fields, primary, false};
        QCOMPARE(error_number_of([&] { db->create_index("ログ", index); }), expected_error);
        QCOMPARE(int(db->indexes("ログ").size()), indexes_after);
        // Only in the case where a primary index on 番号 was created: a third row with 番号 'a' must
        // now be refused as a duplicate.
        if (primary && expected_error == 0 && fields.first() == QLatin1String("番号")) {
            auto rs = db->open_recordset("ログ");
            rs->add_new();
            rs->set_value("番号", "a");
            QCOMPARE(error_number_of([&] { rs->update(); }), error_number::duplicate_key);
        }
    }

    void a_log_table_without_indexes_gets_them() {
        const QString path = fresh("plain.mdb");
        {
            RawConnection raw(path);
            // Rebuilds the log table with a plain INTEGER ID rather than an integer primary key,
            // and with no indexes. The table then has one row with ID 1, so the test starts from a
            // table that lacks both template indexes.
            QCOMPARE(raw.exec("DROP TABLE ログ; CREATE TABLE ログ (ID INTEGER, BBS SMALLINT, "
                              "投稿日 DATETIME); INSERT INTO ログ VALUES (1, 1, NULL)"),
                     SQLITE_OK);
        }
        auto db = Database::open(path);
        QCOMPARE(db->indexes("ログ").size(), size_t(0));
        db->create_index("ログ", {"ID", {"ID"}, true, true});
        db->create_index("ログ", {"投稿日", {"投稿日"}, false, false});
        const std::vector<IndexInfo> indexes = db->indexes("ログ");
        QCOMPARE(indexes.size(), size_t(2));
        // The two indexes may be listed in either order here, so the names are sorted before
        // comparing.
        QStringList names{indexes[0].name, indexes[1].name};
        names.sort();
        QCOMPARE(names, (QStringList{"ID", "投稿日"}));
        // Without an integer primary key the primary index still keeps IDs unique.
        auto rs = db->open_recordset("ログ");
        rs->add_new();
        rs->set_value("ID", 1);
        QCOMPARE(error_number_of([&] { rs->update(); }), error_number::duplicate_key);
    }

    // A transaction ends by its policy when it is left, normally or by an exception, or as
    // its owner asked before; either way it has ended.
    void transactions_end_by_their_policy_data() {
        // kept is what group_concat of the subjects reads back from the file, "a,b" when both rows
        // stayed and "" when none did. A commit policy keeps the rows even when the block is left
        // by an exception. An explicit rollback or commit decides before leaving and overrides the
        // policy.
        QTest::addColumn<OnExit>("policy");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("kept");
        QTest::newRow("commit policy, left") << OnExit::Commit << "leave"
                                             << "a,b";
        QTest::newRow("commit policy, left by an exception") << OnExit::Commit << "throw"
                                                             << "a,b";
        QTest::newRow("commit policy, rolled back first") << OnExit::Commit << "rollback"
                                                          << "";
        QTest::newRow("rollback policy, left") << OnExit::Rollback << "leave"
                                               << "";
        QTest::newRow("rollback policy, left by an exception") << OnExit::Rollback << "throw"
                                                               << "";
        QTest::newRow("rollback policy, committed first") << OnExit::Rollback << "commit"
                                                          << "a,b";
    }

    void transactions_end_by_their_policy() {
        QFETCH(OnExit, policy);
        QFETCH(QString, ending);
        QFETCH(QString, kept);
        const QString path = fresh("policy.mdb");
        auto db = Database::open(path);
        // The set is opened before the transaction, so the final record_count shows whether the
        // set itself sees rows kept or dropped by the transaction.
        auto rs = db->open_recordset("ログ", RecordsetType::Table);
        try {
            Transaction transaction(*db, policy);
            // Construction alone starts the transaction, both on the object and on the database.
            QVERIFY(transaction.active() && db->in_transaction());
            add_subject(*rs, "a");
            add_subject(*rs, "b");
            if (ending == "commit") transaction.commit();
            if (ending == "rollback") transaction.rollback();
            if (ending == "commit" || ending == "rollback") {
                QVERIFY(!transaction.active() && !db->in_transaction());
                QCOMPARE(transaction.committed(), ending == "commit");
                // Ended once: neither ending again nor the policy on leaving applies.
                QCOMPARE(error_number_of([&] { transaction.commit(); }),
                         error_number::commit_without_begin);
                QCOMPARE(error_number_of([&] { transaction.rollback(); }),
                         error_number::commit_without_begin);
            }
            // The exception leaves the block while the transaction is still open, so the
            // destructor applies the policy during unwinding. The catch below only stops the
            // exception from ending the test.
            if (ending == "throw") throw EngineError(error_number::generic);
        } catch (const EngineError&) {
        }
        QVERIFY(!db->in_transaction());
        // Reading through a separate SQLite connection shows what reached the file, not what the
        // engine may hold in memory.
        RawConnection raw(path);
        QCOMPARE(raw.text("SELECT group_concat(題名) FROM ログ"), kept);
        QCOMPARE(rs->record_count(), kept.isEmpty() ? 0 : 2);
    }

    void transactions_do_not_nest_and_never_outlive_their_database() {
        const QString path = fresh("nest.mdb");
        auto db = Database::open(path);
        auto rs = db->open_recordset("ログ", RecordsetType::Table);
        {
            Transaction outer(*db, OnExit::Rollback);
            // A second transaction while one is open is refused with operation_not_supported
            // instead of nesting.
            QCOMPARE(error_number_of([&] { Transaction inner(*db, OnExit::Commit); }),
                     error_number::operation_not_supported);
            // The refusal leaves the open transaction as it was.
            QVERIFY(outer.active() && db->in_transaction());
            add_subject(*rs, "kept");
            outer.commit();
        }
        // Work left open when the database closes is not kept; the transaction, which may
        // outlive its database, then ends quietly.
        std::optional<Transaction> left;
        {
            auto other = Database::open(path);
            auto other_rs = other->open_recordset("ログ", RecordsetType::Table);
            // The optional is declared outside the braces, so the transaction outlives the
            // database it was begun on when `other` is destroyed at the brace.
            left.emplace(*other, OnExit::Commit);
            add_subject(*other_rs, "lost");
        }
        // Once its database is gone, an explicit commit reports object_closed. Destroying the
        // transaction afterwards must neither throw nor keep "lost".
        QCOMPARE(error_number_of([&] { left->commit(); }), error_number::object_closed);
        left.reset();
        RawConnection raw(path);
        QCOMPARE(raw.text("SELECT group_concat(題名) FROM ログ"), QStringLiteral("kept"));
        QVERIFY(!QFile::exists(path + "-journal"));
        db->close();
        // A closed database refuses to begin a transaction at all.
        QCOMPARE(error_number_of([&] { Transaction closed(*db, OnExit::Commit); }),
                 error_number::object_closed);
    }

    // A commit that another program's reading keeps out past the busy timeout is reported;
    // nothing of the work is kept and the file is not left locked.
    void a_refused_commit_is_reported_and_rolled_back() {
        const QString path = fresh("refused.mdb");
        auto db = Database::open(path, 100);
        auto rs = db->open_recordset("ログ", RecordsetType::Table);
        RawConnection reader(path);
        // The open read transaction on the reader connection is what stops the engine's commit
        // from completing within the 100 wait limit.
        QCOMPARE(reader.exec("BEGIN; SELECT count(*) FROM ログ;"), SQLITE_OK);
        {
            Transaction transaction(*db, OnExit::Rollback);
            add_subject(*rs, "mine");
            QString description;
            QCOMPARE(error_number_of([&] { transaction.commit(); }, &description),
                     error_number::locked);
            QVERIFY(!description.isEmpty());
            // A refused commit ends the transaction: it is neither active nor committed, and the
            // database has no transaction open.
            QVERIFY(!transaction.active() && !transaction.committed());
            QVERIFY(!db->in_transaction());
        }
        // Ending the read lets the reader write, which proves the file was not left locked by the
        // refused commit.
        QCOMPARE(reader.exec("COMMIT; INSERT INTO ログ (題名) VALUES ('theirs');"), SQLITE_OK);
        // The same refusal met by the policy on leaving: nothing thrown, nothing kept.
        QCOMPARE(reader.exec("BEGIN; SELECT count(*) FROM ログ;"), SQLITE_OK);
        {
            Transaction transaction(*db, OnExit::Commit);
            add_subject(*rs, "mine again");
        }
        QVERIFY(!db->in_transaction());
        // Both of the engine's attempts, "mine" and "mine again", are absent: only the reader's
        // two rows are in the file.
        QCOMPARE(reader.exec("COMMIT; INSERT INTO ログ (題名) VALUES ('theirs too');"), SQLITE_OK);
        QCOMPARE(reader.text("SELECT group_concat(題名) FROM ログ"),
                 QStringLiteral("theirs,theirs too"));
        add_subject(*rs, "mine at last");
        // With no reader in the way, an ordinary write succeeds: the two rows of the reader plus
        // "mine at last".
        QCOMPARE(rs->record_count(), 3);
    }

    // Nothing is written before the caller accepts the file; the journal is switched only
    // when asked, and then the closed database is one file again.
    void opening_writes_nothing_until_the_journal_is_switched() {
        const QString path = fresh("wal.mdb");
        {
            RawConnection raw(path);
            // The WAL setting is stored in the file itself, so the engine opens a file already in
            // WAL mode.
            QCOMPARE(raw.text("PRAGMA journal_mode=WAL"), QStringLiteral("wal"));
        }
        const QByteArray before = file_bytes(path);
        {
            auto db = Database::open(path);
            // Only reading here; 7 is the row count of the template's 名称 table.
            QCOMPARE(db->open_recordset("名称")->record_count(), 7);
        }
        // Opening and reading must leave the main file byte for byte the same and no -wal file
        // behind.
        QCOMPARE(file_bytes(path), before);
        QVERIFY(!QFile::exists(path + "-wal"));
        auto db = Database::open(path);
        // Only this explicit call switches the file to a rollback journal. The write that follows
        // then goes through that journal.
        db->use_rollback_journal();
        add_subject(*db->open_recordset("ログ"), "x");
        db->close();
        QCOMPARE(int(file_bytes(path).at(18)), 1);  // 1 = rollback journal, 2 = WAL
        QVERIFY(!QFile::exists(path + "-wal"));
        RawConnection raw(path);
        QCOMPARE(raw.text("PRAGMA journal_mode"), QStringLiteral("delete"));
    }

    void compaction_gives_a_smaller_valid_copy() {
        const QString path = fresh("big.mdb");
        {
            RawConnection raw(path);
            // 2000 rows are written, then every ID above 500 is deleted, so three quarters of the
            // data pages become free space in the source.
            insert_messages(raw, 2000);
            QCOMPARE(raw.exec("DELETE FROM ログ WHERE ID > 500"), SQLITE_OK);
        }
        const QString copy = m_folder.file("bigNEW.mdb");
        QFile::remove(copy);
        compact_database(path, copy);
        // Dropping the freed pages must at least halve the size. With 1500 of 2000 equal rows
        // deleted, the copy holds about a quarter of the row data.
        QVERIFY(QFileInfo(copy).size() * 2 < QFileInfo(path).size());
        auto db = Database::open(copy);
        auto rs = db->open_recordset("ログ");
        QCOMPARE(rs->record_count(), 500);
        // The last row in table order is ID 500, and its body must match the fixture text exactly.
        rs->move_last();
        QCOMPARE(rs->value("内容").toString(), body_of(500));
        rs->add_new();  // numbers of deleted rows stay used
        // The copy keeps the counter's high mark. IDs up to 2000 were used, so the next new row
        // gets 2001, not 501.
        QCOMPARE(rs->value("ID").toLongLong(), 2001);
        // Discards the pending new row so the copy is not changed before the raw checks.
        rs->cancel_update();
        RawConnection raw(copy);
        QCOMPARE(raw.text("PRAGMA integrity_check"), QStringLiteral("ok"));
        // The copy must pass SQLite's integrity check and be in the rollback-journal ("delete")
        // mode.
        QCOMPARE(raw.text("PRAGMA journal_mode"), QStringLiteral("delete"));
    }

    // Each refusal must leave the files as they were. An existing target is refused with 3204 and
    // keeps its content, a missing source reports file_not_found, and a source held by another
    // connection's exclusive lock reports locked and creates no copy.
    void compaction_refusals_leave_files_as_they_were() {
        const QString path = fresh("src.mdb");
        const QString existing = m_folder.file("exists.mdb");
        write_file(existing, "keep me");
        QCOMPARE(error_number_of([&] { compact_database(path, existing); }), 3204);
        QCOMPARE(file_bytes(existing), QByteArray("keep me"));
        QCOMPARE(error_number_of(
                     [&] { compact_database(m_folder.file("none.mdb"), m_folder.file("n2.mdb")); }),
                 error_number::file_not_found);
        RawConnection other(path);
        // The exclusive transaction stays open until the ROLLBACK below, so compaction cannot read
        // the source.
        other.exec("BEGIN EXCLUSIVE; INSERT INTO ログ (題名) VALUES ('x');");
        const QString copy = m_folder.file("srcNEW.mdb");
        QFile::remove(copy);
        QCOMPARE(error_number_of([&] { compact_database(path, copy); }), error_number::locked);
        QVERIFY(!QFile::exists(copy));
        other.exec("ROLLBACK");
    }

    // Repairing an undamaged file reports no damage and no problems. It writes into neither file:
    // the source and the target template copy keep every byte.
    void repair_of_a_sound_file_changes_nothing() {
        const QString path = fresh("sound.mdb");
        {
            RawConnection raw(path);
            insert_messages(raw, 50);
        }
        const QString fresh_copy = fresh("fresh.mdb");
        const QByteArray before = file_bytes(path);
        const QByteArray fresh_before = file_bytes(fresh_copy);
        const RepairReport report = repair_database(path, fresh_copy);
        QVERIFY(!report.damaged);
        QVERIFY(report.problems.isEmpty());
        QCOMPARE(file_bytes(path), before);
        QCOMPARE(file_bytes(fresh_copy), fresh_before);
    }

    void repair_salvages_the_readable_rows_of_a_damaged_file_data() {
        QTest::addColumn<QString>("damaged_part");
        QTest::addColumn<bool>("rows_lost");
        QTest::addColumn<bool>("indexed");
        // damaged_part names the dbstat object whose leaf page is overwritten. Damage to the log
        // table loses rows. Damage to the 投稿日 index loses none, because lookups by ID do not go
        // through that index.
        QTest::newRow("a page of the table") << "ログ" << true << false;
        QTest::newRow("a page of an index") << "投稿日" << false << false;
        // The full-text index is no table of messages to salvage: no problem is told of it.
        QTest::newRow("a page of the table, full-text index") << "ログ" << true << true;
    }

    // The copy keeps exactly the rows SQLite can still find by their ID in the damaged
    // file; the damaged file keeps every byte.
    void repair_salvages_the_readable_rows_of_a_damaged_file() {
        QFETCH(QString, damaged_part);
        QFETCH(bool, rows_lost);
        QFETCH(bool, indexed);
        // 3000 rows so that both the table and the index span more than four leaf pages, as
        // checked below.
        const int rows = 3000;
        const QString path = fresh("damaged.mdb");
        int page = 0;
        int page_size = 0;
        if (indexed) {
            // The engine opens the copy to build the full-text index, and closes it at the brace
            // before the raw connection writes.
            const auto db = Database::open(path);
            QVERIFY(complete_log_index(*db, false));
        }
        {
            RawConnection raw(path);
            insert_messages(raw, rows);
            // A row in another table, used below to check that tables other than the log are
            // carried into the copy.
            QCOMPARE(raw.exec("INSERT INTO format (name) VALUES ('board')"), SQLITE_OK);
            page_size = raw.text("PRAGMA page_size").toInt();
            // A leaf page in the middle of the part to damage.
            const QString pages =
                raw.text(QStringLiteral("SELECT group_concat(pageno) FROM dbstat WHERE name = '%1' "
                                        "AND pagetype = 'leaf'")
                             .arg(damaged_part));
            const QStringList list = pages.split(u',');
            QVERIFY(list.size() > 4);
            page = list[list.size() / 2].toInt();
        }
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // SQLite page numbers start at 1, so page p begins at byte (p - 1) × page_size. For
            // example, page 37 of 4096-byte pages begins at byte 147456.
            file.seek(qint64(page - 1) * page_size);
            // The whole page is overwritten with one filler byte, so SQLite cannot read any row on
            // it.
            file.write(QByteArray(page_size, '\xA5'));
        }
        // Taken after the damage so the repair can be shown not to write into its source.
        const QByteArray damaged = file_bytes(path);
        QList<int> readable;
        {
            RawConnection raw(path);
            QVERIFY(raw.text("PRAGMA integrity_check") != QStringLiteral("ok"));
            // The reference list is the IDs whose body SQLite can still find by ID and that match
            // the fixture text exactly. The repaired copy must hold exactly these, in this
            // ascending order.
            for (int id = 1; id <= rows; ++id)
                if (raw.text(QStringLiteral("SELECT 内容 FROM ログ WHERE ID = %1").arg(id)) ==
                    body_of(id))
                    readable << id;
        }
        QCOMPARE(readable.size() < rows, rows_lost);

        const QString repaired = fresh("repaired.mdb");
        {
            RawConnection copy(repaired);
            // A row that exists only in the target, to show that the repair replaces the target's
            // rows instead of merging with them.
            QCOMPARE(copy.exec("INSERT INTO format (name) VALUES ('stale')"), SQLITE_OK);
        }
        RepairReport report;
        // Repairing a damaged file must succeed without an error while reporting damage and at
        // least one problem.
        QCOMPARE(error_number_of([&] { report = repair_database(path, repaired); }), 0);
        QVERIFY(report.damaged);
        QVERIFY(!report.problems.isEmpty());
        for (const QString& problem : report.problems)
            QVERIFY2(!problem.contains(u'索'), qPrintable(problem));
        // The damaged source keeps every byte, so the repair reads it and never writes to it.
        QCOMPARE(file_bytes(path), damaged);

        RawConnection raw(repaired);
        QCOMPARE(raw.text("PRAGMA integrity_check"), QStringLiteral("ok"));
        // The copy has the 投稿日 index exactly once, even when its page in the source was the
        // damaged one.
        QCOMPARE(raw.text("SELECT count(*) FROM sqlite_master WHERE name = '投稿日'"),
                 QStringLiteral("1"));
        // The copy's own rows gave way to the damaged file's.
        QCOMPARE(raw.text("SELECT count(*) FROM format WHERE name = 'stale'"), QStringLiteral("0"));
        QCOMPARE(raw.text("SELECT count(*) FROM format WHERE name = 'board'"), QStringLiteral("1"));
        auto db = Database::open(repaired);
        auto rs = db->open_recordset("ログ");
        // The copy is read through a set sorted by ID, so its IDs can be compared in order with
        // the ascending list built from the damaged file.
        rs->set_sort("[ID]");
        auto sorted = rs->open_recordset();
        QList<int> kept;
        int mismatches = 0;
        for (sorted->move_first(); !sorted->eof(); sorted->move_next()) {
            const int id = int(sorted->value("ID").toLongLong());
            kept << id;
            if (sorted->value("内容").toString() != body_of(id)) ++mismatches;
        }
        QCOMPARE(kept, readable);
        QCOMPARE(mismatches, 0);
        // The template's 名称 rows are carried over too.
        QCOMPARE(db->open_recordset("名称")->record_count(), 7);
        rs->add_new();
        // The next new ID is 3001, one past the highest ID numbered in the damaged file.
        QCOMPARE(rs->value("ID").toLongLong(), rows + 1);
    }
};

QTEST_GUILESS_MAIN(StorageDatabaseTest)
#include "storage_database_test.moc"
