// The three commands: ＬＯＧ作成 with its base date, ＬＯＧ作成(基準日指定), and the continuous
// processing of the transfer folder (which files are imported, kept and deleted).
#include "logmake/log_creation_commands.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include "logmake_fixture.h"
#include "platform/cp932.h"
#include "support/scripted_prompts.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {
const QString board = QStringLiteral("ALPHA-NET");

struct Commands {
    TempFolder folder;
    std::unique_ptr<Database> db = Database::open(folder.copy_template());
    int64_t fid = add_format(*db, board_format(board));
    std::unique_ptr<Recordset> format_rs =
        db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
    std::unique_ptr<Recordset> name_rs =
        db->open_recordset(QStringLiteral("名称"), RecordsetType::Dynaset);
    ScriptedPrompts prompts;
    RecordingProgress progress;
    LogCreationContext context{*db, *format_rs, *name_rs, prompts, progress, QDate(1999, 6, 1)};
    QString base_date;

    QString transfer() const { return folder.file(QStringLiteral("loghld")) + QDir::separator(); }
    void put(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(folder.file(QStringLiteral("loghld")));
        QFile file(folder.file(QStringLiteral("loghld/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList remaining() const {
        return QDir(folder.file(QStringLiteral("loghld"))).entryList(QDir::Files, QDir::Name);
    }
};

QString message(int n, const QString& date) {
    return board_message(QString::number(n), QStringLiteral("p%1").arg(n), date,
                         QStringLiteral("s%1").arg(n), QStringLiteral("body %1").arg(n));
}
QString capture(const QStringList& messages) {
    return board + QStringLiteral("\r\n") + messages.join(QString());
}
}  // namespace

class LogCreationCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // ＬＯＧ作成 sets base_date to today when empty and keeps it; a date written without
    // its year lands in today's year and, after the base day, a year back.
    void log_create_sets_base_date() {
        Commands c;
        const MakeLogResult r =
            log_create(c.context, c.base_date,
                       capture({message(1, "12/20 10:00"), message(2, "06/01 23:59")}));
        QCOMPARE(r.stored, 2);
        QCOMPARE(c.base_date, QStringLiteral("1999/06/01"));
        const auto rows = stored_rows(*c.db);
        QCOMPARE(rows[0].date, QVariant(at(1998, 12, 20, 10)));
        QCOMPARE(rows[1].date, QVariant(at(1999, 6, 1, 23, 59)));
        QCOMPARE(c.prompts.texts(), QStringList{"登録 : 2　重複 : 0"});
    }

    // LF-only and CR-only texts get the carriage returns the delimiters expect.
    void line_ends_data() {
        QTest::addColumn<QString>("separator");
        QTest::newRow("LF") << "\n";
        QTest::newRow("CR") << "\r";
    }
    void line_ends() {
        QFETCH(QString, separator);
        Commands c;
        QString text = capture({message(1, "98/01/01 1:00"), message(2, "98/01/02 2:00")});
        text.replace(QStringLiteral("\r\n"), separator);
        const MakeLogResult r = log_create(c.context, c.base_date, text);
        QCOMPARE(r.stored, 2);
        QCOMPARE(stored_rows(*c.db)[1].body, QVariant("body 2"));
    }

    // The base date as answered (two-digit year, full-width digits as the prompt's example)
    // is normalised, used for that import only, and emptied after it.
    void base_date_prompt_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("two-digit year") << "99/01/10";
        QTest::newRow("full-width, as the example") << "９９／０１／１０";
    }
    void base_date_prompt() {
        QFETCH(QString, answer);
        Commands c;
        c.base_date = QStringLiteral("1999/06/01");
        c.prompts.input_answers.enqueue(answer);
        // The text is taken after the prompt was answered.
        qsizetype prompts_before_text = -1;
        const auto r = log_create_with_base_date(c.context, c.base_date, [&] {
            prompts_before_text = c.prompts.prompts.size();
            return std::optional<QString>(
                capture({message(1, "01/10 23:59"), message(2, "01/11 0:00")}));
        });
        QCOMPARE(prompts_before_text, 1);
        QVERIFY(r.has_value());
        QCOMPARE(r->stored, 2);
        QCOMPARE(c.prompts.prompts.first().text,
                 QStringLiteral("基準日指定を指定しＬＯＧを作成します。\r\n例）９９／０１／０１"));
        QCOMPARE(c.prompts.prompts.first().default_text, QStringLiteral("1999/06/01"));  // today
        QVERIFY(c.prompts.prompts.first().input);
        const auto rows = stored_rows(*c.db);
        QCOMPARE(rows[0].date, QVariant(at(1999, 1, 10, 23, 59)));
        QCOMPARE(rows[1].date, QVariant(at(1998, 1, 11)));
        QVERIFY(c.base_date.isEmpty());
    }

    // A cancelled prompt or an answer that is not a date imports nothing.
    void base_date_refused_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancelled") << "";
        QTest::newRow("not a date") << "someday";
    }
    void base_date_refused() {
        QFETCH(QString, answer);
        Commands c;
        c.base_date = QStringLiteral("1999/06/01");
        c.prompts.input_answers.enqueue(answer);
        bool text_taken = false;
        QVERIFY(!log_create_with_base_date(c.context, c.base_date, [&] {
            text_taken = true;
            return std::optional<QString>(capture({message(1, "98/01/01 1:00")}));
        }));
        QVERIFY(!text_taken);
        QCOMPARE(c.prompts.prompts.size(), 1);
        QVERIFY(c.base_date.isEmpty());
        QVERIFY(stored_rows(*c.db).empty());
    }

    void base_date_from_answer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");  // "-" = none
        QTest::newRow("short year") << "99/01/01"
                                    << "1999/01/01";
        QTest::newRow("with a time: the date's text form") << "2001/2/3 4:05"
                                                           << "2001/02/03 4:05:00";
        QTest::newRow("empty") << ""
                               << "-";
        QTest::newRow("month 13") << "99/13/01"
                                  << "-";
    }
    void base_date_from_answer() {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        const auto got = tobrin::base_date_from_answer(answer, QDate(1999, 6, 1));
        QCOMPARE(got.value_or(QStringLiteral("-")), expected);
    }

    // Each file is imported; only a file imported completely, with messages and without
    // duplicates, is deleted. The result of the last file stays in the caption.
    void continuous_processing() {
        Commands c;
        log_create(c.context, c.base_date, capture({message(1, "98/01/01 1:00")}));
        c.prompts.prompts.clear();
        c.put("a_duplicates.txt",
              capture({message(1, "98/01/01 1:00"), message(2, "98/01/02 1:00")}).toUtf8());
        c.put("b_new_cp932.txt",
              to_cp932(capture({board_message("3", "山田", "98/01/03(土) 1:00", "件名", "本文")})));
        c.put("c_unknown.txt", QByteArray("OTHER BOARD\r\n#1 a b\r\n"));
        c.put("d_empty.txt", QByteArray());
        c.put("e_failure.txt",
              capture({message(4, "98/01/04 1:00"), message(5, "someday")}).toUtf8());
        c.put("f_no_messages.txt", (board + "\r\nnothing today\r\n").toUtf8());
        c.put("g_new_lf.txt",
              capture({message(6, "98/01/06 1:00")}).replace("\r\n", "\n").toUtf8());

        QStringList seen;
        const ContinuousResult run = tobrin::continuous_processing(
            c.context, c.base_date, c.transfer(),
            [&seen](const ContinuousFile& f) { seen << QFileInfo(f.path).fileName(); });
        QCOMPARE(seen.size(), 7);
        QCOMPARE(c.remaining(), (QStringList{"a_duplicates.txt", "c_unknown.txt", "d_empty.txt",
                                             "e_failure.txt", "f_no_messages.txt"}));
        QCOMPARE(run.total_stored, 1 + 1 + 1 + 1);  // 2, 3, 4, 6
        QVERIFY(run.refresh());
        QVERIFY(!run.stopped);
        QCOMPARE(run.files[0].result.duplicates, 1);
        QCOMPARE(run.files[4].result.outcome, MakeLogOutcome::Failed);
        QCOMPARE(c.progress.caption, QStringLiteral("登録 : 1　重複 : 0"));
        const QStringList texts = c.prompts.texts();
        QCOMPARE(texts.size(), 3);  // no format, no line end, the failure's box
        QCOMPARE(texts[0],
                 QStringLiteral(
                     "該当するフォーマットがありません。フォーマット作成で登録してください。"));
        QCOMPARE(texts[1], QStringLiteral("データがありません。ログを作成できません。"));
        QVERIFY(texts[2].contains(QStringLiteral("ﾃﾞｰﾀ件数：　2")));
        QCOMPARE(stored_rows(*c.db)[2].body, QVariant(QStringLiteral("本文")));
    }

    // STOP ends the whole run: the stopped file and the files after it stay untouched.
    void continuous_stop() {
        Commands c;
        c.put("1.txt",
              capture({message(1, "98/01/01 1:00"), message(2, "98/01/02 1:00")}).toUtf8());
        c.put("2.txt", capture({message(3, "98/01/03 1:00")}).toUtf8());
        c.progress.stop_at_event = 7;  // in the second message of the first file
        const ContinuousResult run =
            tobrin::continuous_processing(c.context, c.base_date, c.transfer());
        QVERIFY(run.stopped);
        QCOMPARE(run.files.size(), size_t(1));
        QCOMPARE(run.total_stored, 1);
        QCOMPARE(c.remaining(), (QStringList{"1.txt", "2.txt"}));
        QVERIFY(!c.progress.stop_flag());
    }

    // STOP pressed after the first file's last message: that file is complete and goes,
    // and the run ends there.
    void continuous_stop_after_a_file() {
        Commands c;
        c.put("1.txt",
              capture({message(1, "98/01/01 1:00"), message(2, "98/01/02 1:00")}).toUtf8());
        c.put("2.txt", capture({message(3, "98/01/03 1:00")}).toUtf8());
        c.progress.stop_at_code = 0;  // the position told after a file's last message
        const ContinuousResult run =
            tobrin::continuous_processing(c.context, c.base_date, c.transfer());
        QVERIFY(run.stopped);
        QCOMPARE(run.files.size(), size_t(1));
        QCOMPARE(run.files[0].result.outcome, MakeLogOutcome::Completed);
        QCOMPARE(run.total_stored, 2);
        QCOMPARE(c.remaining(), QStringList{"2.txt"});
        QVERIFY(!c.progress.stop_flag());
    }

    // A missing transfer folder is made; an empty one imports nothing and needs no refresh.
    void continuous_missing_folder() {
        Commands c;
        const ContinuousResult run =
            tobrin::continuous_processing(c.context, c.base_date, c.transfer());
        QVERIFY(QFileInfo(c.folder.file(QStringLiteral("loghld"))).isDir());
        QVERIFY(run.files.empty());
        QVERIFY(!run.refresh());
        QCOMPARE(c.base_date, QStringLiteral("1999/06/01"));
    }
};

QTEST_GUILESS_MAIN(LogCreationCommandsTest)
#include "log_creation_commands_test.moc"
