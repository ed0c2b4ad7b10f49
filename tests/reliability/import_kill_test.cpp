// An import of a 100,000-message capture killed (SIGKILL) at ten points spread over its run:
// after each kill the database passes SQLite's integrity check and every message it holds
// equals a message of the capture field by field; tobrin-cli importing the capture once more
// then completes the database without a duplicate. Each killed import runs in a child
// process, this program started again with --import-child and set up as tobrin-cli import
// sets it up; the child says when its run has passed its kill point and waits there, so
// every kill lands in the middle of a run.
#include <QtTest>

#include "db/log_schema.h"
#include "generated_imports.h"
#include "logmake/log_creation_commands.h"
#include "platform/progress.h"
#include "platform/text_file.h"
#include "support/cli_run.h"
#include "support/kill_point.h"
#include "support/scripted_prompts.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

constexpr int message_count = 100'000;
constexpr int kill_count = 10;

// Tells the parent it may kill once the run has passed `share` / `shares` of its text, then
// waits to be killed.
class KillPoint : public KillPointProgress {
  public:
    KillPoint(int64_t share, int64_t shares) : m_share(share), m_shares(shares) {}
    void dsp_ProgressBar(int64_t code, int64_t value) override {
        if (code == progress_code::open) m_at = value * m_share / m_shares;
        if (code > 0 && m_at > 0 && code >= m_at) wait_for_kill();
    }

  private:
    int64_t m_share, m_shares;
    int64_t m_at = 0;
};

// --import-child DB CAPTURE SHARE SHARES: imports CAPTURE into DB, stopping at its kill point.
int run_child(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString text;
    if (!read_text_file(args[3], &text, LineEnds::CrLf)) return 2;
    const std::unique_ptr<Database> db = Database::open(args[2]);
    const std::unique_ptr<Recordset> format_rs =
        db->open_recordset(log_schema::format_table(), RecordsetType::Dynaset);
    const std::unique_ptr<Recordset> name_rs =
        db->open_recordset(log_schema::name_table(), RecordsetType::Dynaset);
    db->use_rollback_journal();
    ScriptedPrompts prompts;
    KillPoint progress(args[4].toLongLong(), args[5].toLongLong());
    LogCreationContext context{*db, *format_rs, *name_rs, prompts, progress};
    QString base_date;
    log_create(context, base_date, std::move(text), false);
    return 0;  // the run ended before its kill point
}

}  // namespace

class ImportKillTest : public QObject {
    Q_OBJECT

  private slots:
    void killed_import_loses_nothing() {
        TempFolder folder;
        const QString capture = folder.file("capture.txt");
        std::vector<bench::CaptureRow> rows;
        QVERIFY(bench::write_capture(capture, {message_count, 200, 7}, &rows) > 0);
        CapturedMessages captured;
        captured.add(rows);

        const QString db = database_with_generated_board(folder, "killed.mdb");
        qsizetype stored = 0;
        for (int k = 0; k < kill_count; ++k) {
            // Killed at the middle of the k-th of kill_count equal parts of the text.
            // The kill interrupts a run: the child is waiting at its kill point.
            const QString failure =
                kill_at_kill_point({"--import-child", db, capture, QString::number(2 * k + 1),
                                    QString::number(2 * kill_count)});
            QVERIFY2(failure.isEmpty(),
                     qPrintable(QStringLiteral("run %1: %2").arg(k).arg(failure)));
            captured.check_stored(db, &stored);
            if (QTest::currentTestFailed()) return;
        }

        QCOMPARE(run_cli({"import", db, capture}).exit_code, 0);
        captured.check_stored(db, &stored);
        QCOMPARE(stored, qsizetype(message_count));
    }
};

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], "--import-child") == 0) return run_child(argc, argv);
    QCoreApplication app(argc, argv);
    ImportKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "import_kill_test.moc"
