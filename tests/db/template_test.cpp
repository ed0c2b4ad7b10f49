// The built template Log.org: its layout is part of the product (any SQLite tool reads a
// user's archive), and its predefined format must read back the search result list.
#include <sqlite3.h>

#include <QFile>
#include <QtTest>

#include "logmake/log_parser.h"
#include "logmake/logmake_fixture.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/scripted_prompts.h"
#include "support/temp_database.h"

namespace {

// The text query() gives for an SQL NULL; the expected column lists in columns_data spell the same
// "<NULL>" literally, so changing this string means changing them too.
const QString null_text = QStringLiteral("<NULL>");

// Every row of a query, each value as text (NULL as null_text).
QList<QStringList> query(sqlite3* db, const QString& sql) {
    // Every value is read as text: sqlite3_column_text converts numbers, so an INTEGER 1 comes
    // back as "1", and gives a null pointer for NULL, which becomes null_text.
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // A length of -1 makes SQLite read the SQL up to its terminating zero; a statement that does
    // not prepare ends the whole test program through qFatal rather than failing one test
    // function.
    if (sqlite3_prepare_v2(db, utf8.constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("cannot prepare %s: %s", utf8.constData(), sqlite3_errmsg(db));
    QList<QStringList> rows;
    // Rows are collected while sqlite3_step yields SQLITE_ROW; SQLITE_DONE, or any other result,
    // ends the loop.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            row.append(text ? QString::fromUtf8(text) : null_text);
        }
        rows.append(row);
    }
    // Finalizing releases the prepared statement, so the connection can later be closed by
    // cleanupTestCase.
    sqlite3_finalize(stmt);
    return rows;
}

// The result list as the search writes it with the default display items: ID hidden,
// then 題名, 番号, 投稿者, フロム, 投稿日 and 内容 (whose label ends in CR LF), each record
// opened by 65 hyphens and the list closed by them without a line end.
struct ListedRecord {
    // Each field is written verbatim after its label; a body may hold its own CR LF line ends, and
    // an empty QString writes nothing after the label.
    QString subject, number, poster, from, date, body;
};

QString default_result_list(const QList<ListedRecord>& records) {
    const QString crlf = QStringLiteral("\r\n");
    // These 65 hyphens are the 区切り1 value that result_list_format_row expects in the predefined
    // format row.
    const QString separator(65, QLatin1Char('-'));
    // The first line is the name 検索結果一覧 held by the predefined format row.
    QString text =
        QStringLiteral("検索結果一覧") + crlf + crlf +
        QStringLiteral("「現在の表示内容を、登録することができます。初期画面にもどりＬＯＧ") +
        crlf +
        QStringLiteral("　作成を押してください｡（上記名称でフォーマットを登録しています。）") +
        crlf +
        QStringLiteral("　上記名称以外で登録したい場合は、上記名称を変更し、新しいフォーマ") +
        crlf + QStringLiteral("　ットを作成してください。") + crlf + crlf;
    // The labels follow 区切り2 to 区切り7 of the format row, and the values follow its 名称2 to 名称7 (3,
    // 2, 4, 5, 6, 7, which the 名称 table names 題名, 番号, 投稿者, フロム, 投稿日, 内容).
    for (const ListedRecord& r : records) {
        text += separator + crlf;
        text += QStringLiteral("題　名：") + r.subject + crlf;
        text += QStringLiteral("番　号：") + r.number + crlf;
        text += QStringLiteral("投稿者：") + r.poster + crlf;
        text += QStringLiteral("フロム：") + r.from + crlf;
        text += QStringLiteral("投稿日：") + r.date + crlf;
        text += QStringLiteral("内　容：") + crlf + r.body + crlf;
    }
    return text + separator;
}

}  // namespace

// Slots run in declaration order; the schema checks share the read-only handle m_db opened in
// initTestCase, while result_list_imports_back writes only to a temporary copy of the template.
class TemplateTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // TOBRIN_TEMPLATE_PATH must be a string literal, since it goes into QStringLiteral and
        // straight to sqlite3_open_v2; a failure here stops every later slot.
        QVERIFY2(QFile::exists(QStringLiteral(TOBRIN_TEMPLATE_PATH)), "Log.org was not built");
        // Opening read-only keeps the built template unchanged by the checks.
        QCOMPARE(sqlite3_open_v2(TOBRIN_TEMPLATE_PATH, &m_db, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
    }
    // sqlite3_close accepts a null handle, so this also runs after a failed open.
    void cleanupTestCase() { sqlite3_close(m_db); }

    void tables() {
        // Internal tables such as sqlite_sequence, which AUTOINCREMENT creates, are left out; the
        // backslash ESCAPE makes '_' literal, since in LIKE it matches any one character. ORDER BY
        // compares UTF-8 bytes, so ASCII "format" sorts first and ログ (E3 83 AD) comes before 名称
        // (E5 90 8D).
        const QList<QStringList> rows =
            query(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
        QCOMPARE(rows, (QList<QStringList>{{QStringLiteral("format")},
                                           {QStringLiteral("ログ")},
                                           {QStringLiteral("名称")}}));
    }

    // Each column as "name type notnull default pk", in table order.
    void columns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ログ") << QStringLiteral("ログ")
                              << QStringList{QStringLiteral("ID INTEGER 0 <NULL> 1"),
                                             QStringLiteral("BBS SMALLINT 0 <NULL> 0"),
                                             QStringLiteral("番号 VARCHAR(50) 0 <NULL> 0"),
                                             QStringLiteral("題名 VARCHAR(255) 0 <NULL> 0"),
                                             QStringLiteral("投稿者 VARCHAR(255) 0 <NULL> 0"),
                                             QStringLiteral("フロム VARCHAR(255) 0 <NULL> 0"),
                                             QStringLiteral("投稿日 DATETIME 0 <NULL> 0"),
                                             QStringLiteral("内容 LONGTEXT 0 <NULL> 0"),
                                             QStringLiteral("Flg BOOLEAN 1 0 0")};
        // format has 19 columns: four fixed ones, 区切り0 to 区切り7 (eight, counted from 0) and 名称1 to
        // 名称7 (seven, counted from 1).
        QStringList format{QStringLiteral("ID INTEGER 0 <NULL> 1"),
                           QStringLiteral("name VARCHAR(50) 0 <NULL> 0"),
                           QStringLiteral("nameFRM VARCHAR(50) 0 <NULL> 0"),
                           QStringLiteral("adress VARCHAR(255) 0 <NULL> 0")};
        for (int k = 0; k <= 7; ++k)
            format.append(QStringLiteral("区切り%1 VARCHAR(255) 0 <NULL> 0").arg(k));
        for (int k = 1; k <= 7; ++k)
            format.append(QStringLiteral("名称%1 SMALLINT 0 <NULL> 0").arg(k));
        QTest::newRow("format") << QStringLiteral("format") << format;
        QTest::newRow("名称") << QStringLiteral("名称")
                              << QStringList{QStringLiteral("id SMALLINT 0 <NULL> 0"),
                                             QStringLiteral("名称 VARCHAR(50) 0 <NULL> 0")};
    }
    void columns() {
        QFETCH(QString, table);
        QFETCH(QStringList, expected);
        QStringList actual;
        // table_info rows hold cid, name, type, notnull, dflt_value and pk; cid is dropped and the
        // other five are joined with spaces. The table name is double-quoted so that a name such
        // as ログ is read as an identifier.
        for (const QStringList& c :
             query(m_db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            actual.append(QStringList{c[1], c[2], c[3], c[4], c[5]}.join(QLatin1Char(' ')));
        QCOMPARE(actual, expected);
    }

    // The counters must be AUTOINCREMENT so that ids of deleted rows are never reused.
    void counters_autoincrement() {
        for (const QString table : {QStringLiteral("ログ"), QStringLiteral("format")}) {
            // sqlite_master keeps each CREATE statement as it was written, so the check needs this
            // exact spelling with the quoted "ID".
            const QList<QStringList> sql = query(
                m_db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table));
            // value() on a missing row or column gives an empty string, so a missing table fails
            // the check instead of indexing out of range.
            QVERIFY2(sql.value(0).value(0).contains(
                         QLatin1String("\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT")),
                     qPrintable(table));
        }
    }

    void date_index() {
        // Besides 投稿日 no index may exist at all, which also rules out the sqlite_autoindex entries
        // SQLite adds for UNIQUE or non-integer PRIMARY KEY constraints.
        const QList<QStringList> indexes = query(
            m_db, QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'index'"));
        // The cid 6 expected below is the 0-based position of 投稿日 in ログ: ID 0, BBS 1, 番号 2, 題名 3,
        // 投稿者 4, フロム 5, 投稿日 6.
        QCOMPARE(indexes, (QList<QStringList>{{QStringLiteral("投稿日"), QStringLiteral("ログ")}}));
        // seqno, cid, column name: one column, 投稿日; and the index is not unique.
        QCOMPARE(query(m_db, QStringLiteral("PRAGMA index_info(\"投稿日\")")),
                 (QList<QStringList>{
                     {QStringLiteral("0"), QStringLiteral("6"), QStringLiteral("投稿日")}}));
        // index_list rows hold seq, name, unique, origin and partial, so [2] is the unique flag of
        // the one index on ログ.
        const QList<QStringList> list = query(m_db, QStringLiteral("PRAGMA index_list(\"ログ\")"));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0][2], QStringLiteral("0"));  // unique
    }

    void name_rows() {
        // id is a plain SMALLINT column, so rowid gives insertion order; these ids are what the
        // 名称k columns of the format row hold, id 1 (－) being the hidden ID item.
        QCOMPARE(query(m_db, QStringLiteral("SELECT id, \"名称\" FROM \"名称\" ORDER BY rowid")),
                 (QList<QStringList>{{"1", QStringLiteral("－")},
                                     {"2", QStringLiteral("番号")},
                                     {"3", QStringLiteral("題名")},
                                     {"4", QStringLiteral("投稿者")},
                                     {"5", QStringLiteral("フロム")},
                                     {"6", QStringLiteral("投稿日")},
                                     {"7", QStringLiteral("内容")}}));
    }

    void no_messages() {
        // count(*) comes back as the text "0", since query() reads every value as text.
        QCOMPARE(query(m_db, QStringLiteral("SELECT count(*) FROM \"ログ\"")),
                 (QList<QStringList>{{"0"}}));
    }

    void result_list_format_row() {
        // SELECT * returns the columns in the table order checked by columns_data.
        const QList<QStringList> rows = query(m_db, QStringLiteral("SELECT * FROM format"));
        QCOMPARE(rows.size(), 1);
        const QStringList expected{"1",
                                   QStringLiteral("検索結果一覧"),
                                   null_text,
                                   null_text,
                                   null_text,
                                   QString(65, QLatin1Char('-')),
                                   QStringLiteral("題　名："),
                                   QStringLiteral("番　号："),
                                   QStringLiteral("投稿者："),
                                   QStringLiteral("フロム："),
                                   QStringLiteral("投稿日："),
                                   QStringLiteral("内　容："),
                                   "1",
                                   "3",
                                   "2",
                                   "4",
                                   "5",
                                   "6",
                                   "7"};
        QCOMPARE(rows[0], expected);
    }

    // A result list written with the default options, imported by log creation into a
    // fresh copy of the template, stores every record with its fields in the right place;
    // importing it again finds them all stored.
    void result_list_imports_back() {
        // The first body holds an empty line and a full-width-space indent, both of which must
        // come back unchanged in the stored 内容.
        const QList<ListedRecord> records{
            {QStringLiteral("春のオフ会"), QStringLiteral("12"), QStringLiteral("山田"),
             QStringLiteral("ABC01234"), QStringLiteral("1998/04/01 12:34:00"),
             QStringLiteral("皆さん、こんにちは。\r\n\r\n　場所は駅前です。\r\n以上")},
            // A Null フロム is written as nothing; a one-line body; a date at midnight.
            {QStringLiteral("Re: 春のオフ会"), QStringLiteral("13"), QStringLiteral("鈴木"),
             QString(), QStringLiteral("1998/04/02"), QStringLiteral("参加します。")},
        };
        const QString text = default_result_list(records);
        // The import gets its own copy of the template, so the file opened read-only by
        // initTestCase stays as built.
        tobrin::test::TempFolder folder;
        const QString path = folder.copy_template();

        QList<tobrin::MakeLogResult> runs;
        // No answers are scripted; the empty prompts.texts() checked below shows that neither run
        // asked anything.
        tobrin::test::ScriptedPrompts prompts;
        {
            auto db = tobrin::Database::open(path);
            auto format_rs = db->open_recordset(QStringLiteral("format"));
            auto name_rs = db->open_recordset(QStringLiteral("名称"));
            tobrin::test::RecordingProgress progress;  // never presses STOP
            const tobrin::MakeLogOptions options{QDate(2000, 1, 1), QDate(2000, 1, 1), false};
            // The second run imports the same text into the database the first run filled, which
            // is what the duplicate counts check.
            for (int run = 0; run < 2; ++run)
                runs.append(
                    tobrin::make_log(text, *db, *format_rs, *name_rs, prompts, progress, options));
            db->close();
        }
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(runs[0].outcome, tobrin::MakeLogOutcome::Completed);
        // format_id 1 is the one predefined format row, so the text was matched to it.
        QCOMPARE(runs[0].format_id, 1);
        QCOMPARE(runs[0].stored, 2);
        QCOMPARE(runs[0].duplicates, 0);
        QCOMPARE(runs[1].stored, 0);
        QCOMPARE(runs[1].duplicates, 2);

        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        const QList<QStringList> stored =
            query(db, QStringLiteral("SELECT BBS, \"題名\", \"番号\", \"投稿者\", "
                                     "coalesce(\"フロム\", ''), \"投稿日\", \"内容\" "
                                     "FROM \"ログ\" ORDER BY ID"));
        sqlite3_close(db);
        // Dates are stored in ISO form: 1998/04/01 12:34:00 becomes 1998-04-01 12:34:00, and the
        // date-only 1998/04/02 gets 00:00:00.
        const QStringList stored_dates{QStringLiteral("1998-04-01 12:34:00"),
                                       QStringLiteral("1998-04-02 00:00:00")};
        QCOMPARE(stored.size(), records.size());
        for (qsizetype m = 0; m < records.size(); ++m) {
            const ListedRecord& r = records[m];
            // BBS is 1 for every record, and ORDER BY ID returns them in the order the list gave
            // them.
            QCOMPARE(stored[m], (QStringList{QStringLiteral("1"), r.subject, r.number, r.poster,
                                             r.from, stored_dates[m], r.body}));
        }
    }

    // The rollback journal keeps a closed database one file that can be copied as is.
    void single_file_journal() {
        QFile file(QStringLiteral(TOBRIN_TEMPLATE_PATH));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Bytes 18 and 19 of the SQLite header are the file format write and read versions; only
        // the first 15 characters are compared, leaving out the zero byte after "SQLite format 3".
        const QByteArray header = file.read(20);
        QVERIFY(header.startsWith("SQLite format 3"));
        QCOMPARE(int(header[18]), 1);  // write version 1 = legacy journal, 2 = WAL
        QCOMPARE(int(header[19]), 1);
    }

  private:
    // Shared by all slots; null until initTestCase opens it.
    sqlite3* m_db = nullptr;
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TemplateTest)
#include "template_test.moc"
