// Thread files stored as messages: what each field becomes, the board's format, the
// duplicate test by board, thread and post number, and STOP.
#include "threads/thread_import.h"

#include <QDir>
#include <QtTest>

#include "db/log_schema.h"
#include "format/format_recognition.h"
#include "format/format_values.h"
#include "logmake/format_identification.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/recording_progress.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// A classic thread line: post n of a busy thread, all of one name, second and title.
QString busy_post(int n, const QString& title = QString()) {
    return QStringLiteral(
               "名無しさん<>sage<>2024/01/15(月) 12:00:00.00 ID:same<> 同じ<br>%1 <>%2\n")
        .arg(n)
        .arg(title);
}

QString busy_thread(int posts) {
    QString text;
    for (int n = 1; n <= posts; ++n)
        text += busy_post(n, n == 1 ? QStringLiteral("実況") : QString());
    return text;
}

class ThreadFixture {
  public:
    ThreadFixture() : db_path(folder.copy_template()) {}

    // Writes `text` as <board>/<key>.dat under the folder; its path.
    QString write(const QString& board, const QString& key, const QString& text) {
        QDir().mkpath(folder.file(board));
        const QString path = folder.file(board + QLatin1Char('/') + key + QStringLiteral(".dat"));
        write_file(path, text.toUtf8());
        return path;
    }

    ThreadRun import(const QStringList& paths, Progress* progress = nullptr,
                     QStringList* problems = nullptr) {
        const std::unique_ptr<Database> db = Database::open(db_path);
        RecordingProgress quiet;
        return import_threads(*db, find_thread_files(paths).files, progress ? *progress : quiet,
                              [problems](const ThreadFileOutcome& file) {
                                  if (problems) *problems << file.problems;
                              });
    }

    qint64 count(const QString& where = QStringLiteral("1")) const {
        return query_number(db_path, QStringLiteral("SELECT count(*) FROM ログ WHERE ") + where);
    }
    QString bodies() const {
        return query_text(db_path,
                          "SELECT group_concat(replace(内容, char(13,10), '/'), ',') FROM "
                          "(SELECT 内容 FROM ログ ORDER BY ID)");
    }

    TempFolder folder;
    QString db_path;
};

}  // namespace

class ThreadImportTest : public QObject {
    Q_OBJECT

  private slots:
    // Each field of a post goes where it belongs; the board is a format named after the
    // file's folder, with no delimiters, which no pasted capture is recognised by.
    void fields_of_a_post() {
        ThreadFixture f;
        const QString path =
            f.write(QStringLiteral("news"), QStringLiteral("1705300000"),
                    QStringLiteral("名無し </b>◆Trip<b><>sage<>2024/01/15(月) 12:34:56.78 ID:AbC0 "
                                   "BE:123-2BP(1000)<> 一行目 <br> 二行目 <>題 &amp; 名\n"));
        const ThreadRun run = f.import({path});
        QCOMPARE(run.counts.stored, int64_t(1));
        QVERIFY(!run.failed());
        const QString row = query_text(
            f.db_path,
            "SELECT 番号 || '|' || 題名 || '|' || 投稿者 || '|' || フロム || '|' || 投稿日 || "
            "'|' || 内容 || '|' || f.name FROM ログ JOIN format f ON f.ID = ログ.BBS");
        QCOMPARE(row, QStringLiteral("1|題 & 名|名無し ◆Trip|sage ID:AbC0 BE:123-2BP(1000)|"
                                     "2024-01-15 12:34:56|一行目 \r\n 二行目|news"));

        // Neither log creation nor its model (tobrin-cli identify, the format editor) takes a
        // pasted capture for the board's.
        const std::unique_ptr<Database> db = Database::open(f.db_path);
        const auto formats = db->open_recordset(log_schema::format_table());
        const QString capture = QStringLiteral("news\r\n#1 a 1999/01/01\r\n");
        QCOMPARE(find_format(*formats, capture, QStringLiteral("news")), -1);
        QCOMPARE(recognise_format(read_all_formats(*db), capture), -1);
    }

    // A thread read again, and the same thread grown (one of its posts deleted on the board
    // meanwhile): only the new posts are stored, the others counted as duplicates.
    void grown_thread_stores_only_new_posts() {
        ThreadFixture f;
        const QString path = f.write(QStringLiteral("live"), QStringLiteral("100"), busy_thread(3));
        QCOMPARE(f.import({path}).counts.stored, int64_t(3));

        const ThreadRun again = f.import({path});
        QCOMPARE(again.counts.stored, int64_t(0));
        QCOMPARE(again.counts.duplicates, int64_t(3));

        QString grown = busy_thread(5);
        grown.replace(busy_post(2), QStringLiteral("あぼーん<>あぼーん<>あぼーん<>あぼーん<>\n"));
        f.write(QStringLiteral("live"), QStringLiteral("100"), grown);
        const ThreadRun later = f.import({path});
        QCOMPARE(later.counts.stored, int64_t(2));
        QCOMPARE(later.counts.duplicates, int64_t(2));
        QCOMPARE(f.bodies(), QStringLiteral("同じ/1,同じ/2,同じ/3,同じ/4,同じ/5"));
    }

    // Posts of the same name, second and title are different posts; so are the same numbers
    // of another thread or another board.
    void posts_alike_are_all_stored() {
        ThreadFixture f;
        f.write(QStringLiteral("live"), QStringLiteral("100"), busy_thread(4));
        f.write(QStringLiteral("live"), QStringLiteral("200"), busy_thread(4));
        f.write(QStringLiteral("other"), QStringLiteral("100"), busy_thread(4));
        const ThreadRun run = f.import({f.folder.path()});
        QCOMPARE(run.counts.stored, int64_t(12));
        QCOMPARE(run.counts.duplicates, int64_t(0));
        QCOMPARE(
            f.count(QStringLiteral("投稿者 = '名無しさん' AND 投稿日 = '2024-01-15 12:00:00'")),
            qint64(12));
        // One format per board, the second run finds them.
        QCOMPARE(query_number(f.db_path, "SELECT count(*) FROM format WHERE 区切り1 IS NULL"),
                 qint64(2));
        QCOMPARE(f.import({f.folder.path()}).counts.duplicates, int64_t(12));
        QCOMPARE(query_number(f.db_path, "SELECT count(*) FROM format WHERE 区切り1 IS NULL"),
                 qint64(2));
    }

    // A message deleted from the archive (by Tobrin or any tool) comes back when its thread
    // is read again; one whose number was changed is no longer taken for its post.
    void deleted_message_is_stored_again() {
        ThreadFixture f;
        const QString path = f.write(QStringLiteral("live"), QStringLiteral("100"), busy_thread(3));
        f.import({path});
        exec_sql(f.db_path, QStringLiteral("DELETE FROM ログ WHERE 番号 = '2'; "
                                           "UPDATE ログ SET 番号 = '30' WHERE 番号 = '3'"));
        const ThreadRun run = f.import({path});
        QCOMPARE(run.counts.stored, int64_t(2));
        QCOMPARE(run.counts.duplicates, int64_t(1));
        QCOMPARE(f.count(), qint64(4));
    }

    // A board with a capture format of the same name gets a format of its own.
    void capture_format_of_the_same_name_is_not_taken() {
        ThreadFixture f;
        exec_sql(f.db_path, QStringLiteral("INSERT INTO format (name, 区切り1, 名称1) "
                                           "VALUES ('live', '#', 2)"));
        const std::unique_ptr<Database> db = Database::open(f.db_path);
        const int fid = board_format_id(*db, QStringLiteral("live"));
        QCOMPARE(query_text(f.db_path,
                            "SELECT name || '|' || ifnull(区切り1, '-') FROM format "
                            "WHERE ID = ?",
                            fid),
                 QStringLiteral("live|-"));
        QCOMPARE(board_format_id(*db, QStringLiteral("live")), fid);
    }

    // STOP in the middle of the second file keeps the first file whole and nothing of the
    // second; a run again completes it.
    void stop_keeps_whole_files() {
        ThreadFixture f;
        f.write(QStringLiteral("live"), QStringLiteral("100"), busy_thread(5));
        f.write(QStringLiteral("live"), QStringLiteral("200"), busy_thread(5));
        RecordingProgress stopping;
        stopping.stop_at_event = 8;  // the third post of the second file
        const ThreadRun run = f.import({f.folder.path()}, &stopping);
        QVERIFY(run.stopped);
        QVERIFY(run.failed());
        QVERIFY(!stopping.flag);
        QCOMPARE(run.counts.stored, int64_t(5));
        QCOMPARE(f.count(), qint64(5));

        const ThreadRun rerun = f.import({f.folder.path()});
        QCOMPARE(rerun.counts.stored, int64_t(5));
        QCOMPARE(rerun.counts.duplicates, int64_t(5));
    }

    // Refused lines are told and counted; the file's other posts are stored.
    void refused_lines_are_errors() {
        ThreadFixture f;
        const QString path =
            f.write(QStringLiteral("live"), QStringLiteral("100"),
                    busy_thread(2) + QStringLiteral("壊れた<>行\n") + busy_post(4));
        QStringList problems;
        const ThreadRun run = f.import({path}, nullptr, &problems);
        QCOMPARE(run.counts.stored, int64_t(3));
        QCOMPARE(run.counts.errors, int64_t(1));
        QVERIFY(run.failed());
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].startsWith(QDir::toNativeSeparators(path)) &&
                     problems[0].contains(QStringLiteral("3 行目")),
                 qPrintable(problems[0]));
    }

    // The summary's wording.
    void summary() {
        QCOMPARE(thread_import_summary({3, 2, 1}),
                 QStringLiteral("登録 : 3　重複 : 2　エラー : 1"));
    }
};

QTEST_GUILESS_MAIN(ThreadImportTest)
#include "thread_import_test.moc"
