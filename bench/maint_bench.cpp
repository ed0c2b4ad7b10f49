// Data maintenance over generated messages. Each command runs its logic as the Log window
// calls it, over the whole table as the displayed set, with a progress that keeps the
// panel's arithmetic and the events' pace but draws nothing, timed from the command until
// its work is committed; each against the sqlite3 shell (or the CLI) on a copy of the same
// file in the same run:
//   delete_all_1m_ratio    全削除 of 1,000,000 messages ÷ DELETE FROM "ログ" with the same
//                          secure-delete setting (goal ≤ 1.5);
//   date_change_1m_ratio   日付変更 with the year 2000 over every message ÷ an UPDATE giving
//                          投稿日 that year through strftime (goal ≤ 2.0);
//   dup_check_1m_ratio     キーダブルチェック ÷ SELECT "投稿日","題名","投稿者" FROM "ログ"
//                          ORDER BY "投稿日" written to a file (goal ≤ 2.0);
//   reflow_all_100k_ratio  文字数変更(全ﾃﾞｰﾀ) at the default width over 100,000 bodies ÷ the
//                          same bodies as one file through tobrin-cli reflow (goal ≤ 1.5).
// A second argument runs only the figures whose names begin with it (for profiling one).
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/options_record.h"
#include "db/log_schema.h"
#include "editor/reflow.h"
#include "maint/date_change.h"
#include "maint/duplicate_check.h"
#include "maint/record_deletion.h"
#include "maint/reflow_records.h"
#include "platform/event_throttle.h"
#include "platform/progress.h"
#include "platform/progress_steps.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/bench_util.h"
#include "support/log_database_generator.h"
#include "support/paired_rounds.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

constexpr int64_t million = 1'000'000;
constexpr int64_t reflow_messages = 100'000;

// The panel's work per call without its widgets: the steps that decide a redraw, and the
// pace at which pending events would run.
class UndrawnProgress : public Progress {
  public:
    void dsp_ProgressBar(int64_t code, int64_t value) override {
        if (code == progress_code::open)
            m_steps.open(value);
        else if (code == progress_code::close)
            m_steps.close();
        else if (code == progress_code::complete)
            m_steps.complete();
        else if (code > 0)
            m_steps.position(code);
        process_events();
    }
    void process_events() override { m_throttle.due(); }
    bool stop_flag() const override { return false; }
    void clear_stop_flag() override {}
    void set_stop_flag() override {}
    void set_caption(const QString&) override {}

  private:
    ProgressSteps m_steps;
    EventThrottle m_throttle;
};

// Yes to every question, `answer` (or the text offered) to the input box; any other
// message means the command did not do its work.
class AnsweringPrompts : public Prompts {
  public:
    explicit AnsweringPrompts(QString answer = QString()) : m_answer(std::move(answer)) {}
    int message_box(const QString& text, int style, const QString&) override {
        if ((style & 7) == box_style::yes_no) return box_answer::yes;
        throw std::runtime_error("unexpected message: " + text.toStdString());
    }
    QString input_box(const QString&, const QString&, const QString& default_text) override {
        return m_answer.isEmpty() ? default_text : m_answer;
    }

  private:
    QString m_answer;
};

// The database open as the Log window holds it: ログ as the base set, its count read.
struct OpenLog {
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> log_rs;
    AnsweringPrompts prompts;
    UndrawnProgress progress;

    OpenLog(const QString& path, const QString& answer = QString())
        : db(Database::open(path)),
          log_rs(db->open_recordset(log_schema::log_table())),
          prompts(answer) {
        log_rs->record_count();
    }
    MaintContext context() { return MaintContext{*db, *log_rs, prompts, progress}; }
};

void require(bool condition, const char* what) {
    if (!condition) throw std::runtime_error(what);
}

int64_t query_number(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    int64_t number = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        number = sqlite3_column_int64(statement, 0);
    const std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (number < 0) throw std::runtime_error(message);
    return number;
}

// A copy of source on the disk, not only in the cache, so that neither side's commit pays
// for writing out the copy.
QString disk_copy(const QString& source, const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    if (!QFile::copy(source, path)) throw std::runtime_error("cannot copy " + path.toStdString());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        throw std::runtime_error("cannot sync " + path.toStdString());
    return path;
}

// A side of a figure that runs on a fresh copy of source each time: open(copy) sets up what
// the timed work needs, untimed; check(copy), when given, looks at the first run's result.
Trial on_fresh_copy(const QString& source, const QString& copy,
                    const std::function<void(const QString&)>& open,
                    const std::function<void()>& work,
                    const std::function<void(const QString&)>& check,
                    const std::function<void()>& close = {}) {
    auto checked = std::make_shared<bool>(false);
    return {work,
            [=] {
                disk_copy(source, copy);
                if (open) open(copy);
            },
            [=] {
                if (close) close();
                if (check && !*checked) check(copy);
                *checked = true;
                QFile::remove(copy);
            }};
}

QString scratch_file(const QString& scratch, const char* name) {
    return QDir(scratch).filePath(QString::fromLatin1(name));
}

// Every message of `path` holds in `field` what `expected` makes of the same message of
// `source` (b), by ID.
void field_as_expected(const QString& path, const QString& source, const char* field,
                       const QString& expected) {
    const QString sql = QStringLiteral(
                            "SELECT count(*) FROM \"ログ\" a JOIN source.\"ログ\" b USING (\"ID\") "
                            "WHERE a.\"%1\" IS NOT %2")
                            .arg(QString::fromUtf8(field), expected);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const std::string attach = "ATTACH '" + QFile::encodeName(source).toStdString() + "' AS source";
    char* error = nullptr;
    sqlite3_exec(db, attach.c_str(), nullptr, nullptr, &error);
    sqlite3_free(error);
    sqlite3_stmt* statement = nullptr;
    int64_t differing = -1;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        differing = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    require(differing == 0, "a message does not hold what was expected");
}

// The secure-delete setting of the application's own connection to the file.
int64_t application_secure_delete(const QString& path) {
    const auto db = Database::open(path);
    sqlite3_stmt* statement = nullptr;
    int64_t value = -1;
    if (sqlite3_prepare_v2(db->handle(), "PRAGMA secure_delete", -1, &statement, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    require(value >= 0, "cannot read the secure-delete setting");
    return value;
}

const QString count_sql = QStringLiteral("SELECT count(*) FROM \"ログ\"");

PairedFigure delete_all(const QString& source, const QString& scratch) {
    std::optional<OpenLog> log;
    const auto no_messages_left = [](const QString& path) {
        require(query_number(path, count_sql) == 0, "messages left after the deletion");
    };
    const Trial command = on_fresh_copy(
        source, scratch_file(scratch, "maint_ours.mdb"),
        [&](const QString& path) { log.emplace(path); },
        [&] {
            MaintContext context = log->context();
            require(delete_all_displayed(context).deleted == million,
                    "全削除 did not delete every message");
        },
        no_messages_left, [&] { log.reset(); });
    const QString theirs = scratch_file(scratch, "maint_reference.mdb");
    const QString sql = QStringLiteral("PRAGMA secure_delete=%1; DELETE FROM \"ログ\";")
                            .arg(application_secure_delete(source));
    const Trial reference = on_fresh_copy(
        source, theirs, {}, [&] { shell_seconds(theirs, sql); }, no_messages_left);
    return paired_rounds(Clock::wall, reference, command);
}

PairedFigure date_change(const QString& source, const QString& scratch) {
    std::optional<OpenLog> log;
    const auto in_2000 = [&](const QString& path) {
        field_as_expected(path, source, "投稿日",
                          QStringLiteral("strftime('2000-%m-%d %H:%M:%S', b.\"投稿日\")"));
    };
    const Trial command = on_fresh_copy(
        source, scratch_file(scratch, "maint_ours.mdb"),
        [&](const QString& path) { log.emplace(path, QStringLiteral("2000")); },
        [&] {
            MaintContext context = log->context();
            require(change_dates(context, log->log_rs->record_count()).changed == million,
                    "日付変更 did not change every date");
        },
        in_2000, [&] { log.reset(); });
    const QString theirs = scratch_file(scratch, "maint_reference.mdb");
    const Trial reference = on_fresh_copy(
        source, theirs, {},
        [&] {
            shell_seconds(theirs, QStringLiteral("UPDATE \"ログ\" SET \"投稿日\" = "
                                                 "strftime('2000-%m-%d %H:%M:%S', \"投稿日\");"));
        },
        in_2000);
    return paired_rounds(Clock::wall, reference, command);
}

PairedFigure duplicate_check(const QString& source, const QString& scratch) {
    std::optional<OpenLog> log;
    std::unique_ptr<Recordset> format_rs;
    int64_t marked = -1;
    const Trial command = on_fresh_copy(
        source, scratch_file(scratch, "maint_ours.mdb"),
        [&](const QString& path) {
            log.emplace(path);
            format_rs = log->db->open_recordset(log_schema::format_table());
        },
        [&] {
            MaintContext context = log->context();
            const DuplicateCheckOutcome outcome =
                duplicate_key_check(context, *format_rs, QString());
            require(outcome.examined == million && !outcome.stopped,
                    "キーダブルチェック did not look at every message");
            marked = outcome.marked;
        },
        [&](const QString& path) {
            require(
                query_number(path, QStringLiteral("SELECT count(*) FROM \"ログ\" WHERE \"Flg\"")) ==
                    marked,
                "the marks were not committed");
        },
        [&] {
            format_rs.reset();
            log.reset();
        });
    const QString out = scratch_file(scratch, "maint_keys.txt");
    const Trial reference{
        [&] {
            shell_seconds(source,
                          QStringLiteral("SELECT \"投稿日\",\"題名\",\"投稿者\" FROM \"ログ\" "
                                         "ORDER BY \"投稿日\";"),
                          out);
        },
        {},
        [&] { QFile::remove(out); }};
    return paired_rounds(Clock::wall, reference, command);
}

// The bodies of the database in ID order, each followed by a line end, as one UTF-8 file.
void write_bodies(const QString& database, const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT \"内容\" FROM \"ログ\" ORDER BY \"ID\"", -1, &statement,
                       nullptr);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the bodies");
    while (sqlite3_step(statement) == SQLITE_ROW) {
        file.write(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                   sqlite3_column_bytes(statement, 0));
        file.write("\r\n");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

PairedFigure reflow_all(const QString& source, const QString& scratch) {
    OptionRec options;
    options_init(options);
    const int16_t width = options.nums[option_num::line_width];
    std::optional<OpenLog> log;
    const Trial command = on_fresh_copy(
        source, scratch_file(scratch, "maint_ours.mdb"),
        [&](const QString& path) { log.emplace(path); },
        [&] {
            MaintContext context = log->context();
            int16_t line_width = 0;
            const ReflowRecordsOutcome outcome =
                reflow_all_records(context, line_width, width, reflow_cut::none);
            require(outcome.displayed && outcome.rewrapped > 0, "文字数変更 rewrapped nothing");
        },
        {}, [&] { log.reset(); });
    const QString bodies = scratch_file(scratch, "maint_bodies.txt");
    const QString out = scratch_file(scratch, "maint_rewrapped.txt");
    write_bodies(source, bodies);
    // Joined into one text the bodies reflow across their ends: the two results differ.
    const Trial reference{[&] {
        QProcess cli;
        cli.setStandardInputFile(bodies);
        cli.setStandardOutputFile(out);
        cli.start(QStringLiteral(TOBRIN_CLI_PATH),
                  {QStringLiteral("reflow"), QStringLiteral("--width"), QString::number(width)});
        if (!cli.waitForFinished(-1) || cli.exitStatus() != QProcess::NormalExit ||
            cli.exitCode() != 0)
            throw std::runtime_error("tobrin-cli reflow failed");
    }};
    const PairedFigure figure = paired_rounds(Clock::wall, reference, command);
    QFile::remove(bodies);
    QFile::remove(out);
    return figure;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    try {
        const QString scratch = scratch_folder(argc, argv);
        const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
        const auto wanted = [&](const char* name) {
            return QString::fromLatin1(name).startsWith(only);
        };
        if (wanted("delete_all") || wanted("date_change") || wanted("dup_check")) {
            const QString messages = generated_log_database(scratch);
            if (wanted("delete_all"))
                report_paired("delete_all_1m_ratio", delete_all(messages, scratch),
                              "delete_all_1m_s", "shell_delete_1m_s");
            if (wanted("date_change"))
                report_paired("date_change_1m_ratio", date_change(messages, scratch),
                              "date_change_1m_s", "shell_date_update_1m_s");
            if (wanted("dup_check"))
                report_paired("dup_check_1m_ratio", duplicate_check(messages, scratch),
                              "dup_check_1m_s", "shell_key_select_1m_s");
        }
        if (wanted("reflow_all")) {
            LogDatabaseShape shape;
            shape.messages = reflow_messages;
            shape.seed = 12;
            report_paired("reflow_all_100k_ratio",
                          reflow_all(generated_log_database(scratch, shape), scratch),
                          "reflow_all_100k_s", "cli_reflow_100k_s");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "maint bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
