// A thread folder import killed (SIGKILL) in the middle of a file, at several points of its
// run, its files committed in small batches: after each kill the database passes SQLite's integrity
// check and holds whole threads only, each post as its file has it; tobrin-cli import-threads over
// the folder once more then completes it without a duplicate. Each killed import runs in a child
// process (this program started again with --import-child), which says when it has reached its kill
// point and waits there.
#include <QtTest>

#include "platform/storage/database.h"
#include "support/cli_run.h"
#include "support/kill_point.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"
#include "support/thread_generator.h"
#include "threads/thread_import.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const bench::ThreadFolderOptions folder_options{40, 100, 2};
constexpr int kill_count = 5;
// Files are committed in batches of at least this many posts: three files here.
constexpr int batch_posts = 250;
constexpr int files_per_batch = 3;

// Waits to be killed at the `at`-th post the run looks at.
class KillPoint : public KillPointProgress {
  public:
    explicit KillPoint(int at) : m_at(at) {}
    void process_events() override {
        if (++m_seen == m_at) wait_for_kill();
    }

  private:
    int m_at;
    int m_seen = 0;
};

// --import-child DB FOLDER AT
int run_child(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::unique_ptr<Database> db = Database::open(args[2]);
    db->use_rollback_journal();
    KillPoint progress(args[4].toInt());
    import_threads(*db, find_thread_files({args[3]}).files, progress, {}, batch_posts);
    return 0;  // the run ended before its kill point
}

// Fails the running test unless every thread is stored whole or not at all, each post with
// its number and body; the number of threads stored goes to *threads.
void check_whole_threads(const QString& db, int* threads) {
    QCOMPARE(query_text(db, "PRAGMA integrity_check"), "ok");
    *threads = 0;
    for (int t = 0; t < folder_options.threads; ++t) {
        const QString subject = QStringLiteral("生成スレッド %1").arg(t);
        const qint64 count = query_number(
            db, QStringLiteral("SELECT count(*) FROM ログ WHERE 題名 = '%1'").arg(subject));
        QVERIFY2(count == 0 || count == folder_options.posts,
                 qPrintable(QStringLiteral("%1: %2 posts").arg(subject).arg(count)));
        if (count == 0) continue;
        ++*threads;
        for (int n : {1, folder_options.posts / 2, folder_options.posts}) {
            const QString body = query_text(
                db, QStringLiteral("SELECT 内容 FROM ログ WHERE 題名 = '%1' AND 番号 = '%2'")
                        .arg(subject)
                        .arg(n));
            QCOMPARE(body, bench::generated_post_body(t, n));
        }
    }
}

}  // namespace

class ThreadImportKillTest : public QObject {
    Q_OBJECT

  private slots:
    void killed_import_keeps_whole_files() {
        TempFolder folder;
        const QString logs = folder.file(QStringLiteral("logs"));
        QVERIFY(bench::write_thread_folder(logs, folder_options) > 0);
        const QString db = folder.copy_template(QStringLiteral("threads.mdb"));
        const int posts = folder_options.threads * folder_options.posts;
        int threads = 0;
        for (int k = 0; k < kill_count; ++k) {
            // Each run looks at every post again: kill it in the middle of a file further on.
            const int at = (2 * k + 1) * posts / (2 * kill_count) + folder_options.posts / 2;
            const QString failure =
                kill_at_kill_point({"--import-child", db, logs, QString::number(at)});
            QVERIFY2(failure.isEmpty(),
                     qPrintable(QStringLiteral("run %1: %2").arg(k).arg(failure)));
            check_whole_threads(db, &threads);
            if (QTest::currentTestFailed()) return;
            // The files before the kill point are in, but for those of the batch it came in.
            const int before = at / folder_options.posts;
            QVERIFY2(
                threads <= before && threads >= before - files_per_batch,
                qPrintable(QStringLiteral("%1 threads stored, %2 read").arg(threads).arg(before)));
        }

        const CliRun rerun = run_cli({"import-threads", db, logs});
        QCOMPARE(rerun.exit_code, 0);
        QVERIFY2(rerun.out_text().startsWith(QStringLiteral("登録 : %1　重複 : %2　エラー : 0")
                                                 .arg(posts - threads * folder_options.posts)
                                                 .arg(threads * folder_options.posts)),
                 qPrintable(rerun.out_text()));
        check_whole_threads(db, &threads);
        QCOMPARE(threads, folder_options.threads);
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--import-child") == 0) return run_child(argc, argv);
    QCoreApplication app(argc, argv);
    ThreadImportKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "thread_import_kill_test.moc"
