// Searching a database of 1,000,000 messages, against the sqlite3 shell's
// SELECT count(*) FROM "ログ" WHERE instr("内容", '落雷') > 0 on the same file in the same run:
//   search_1m_ratio       the first "AND" search of 落雷 over 内容 with text comparison
//                         (found in 1 % of the messages) from the dialog's 検索開始 until the
//                         displayed set shows its first record, Flg written for the matches
//                         (goal ≤ 1.5);
//   search_repeat_ratio   the same search again, nothing to write (goal ≤ 1.2);
//   cli_search_1m_ratio   tobrin-cli search DB --body 落雷 (goal ≤ 1.3);
//   search_1m_kana_ratio  a first search of もでむ, which text comparison folds (モデム),
//                         found in the same messages (no goal: the cost of folding).
// With the full-text index, over the same messages stored by the import benchmark's
// reference insert, against the shell's instr of the same word on that file:
//   search_index_1m_ratio       the first "AND" search of 落雷 as above (goal ≤ 0.05);
//   search_index_repeat_ratio   the same search again, nothing to write: the search alone
//                               (the first search writes Flg into 10,000 messages, one
//                               page each, which bounds its figure);
//   search_index_kana_1m_ratio  the first search of ﾓﾃﾞﾑ, half-width, which finds the
//                               full-width モデム of the same messages (goal ≤ 0.05);
//   index_build_1m_ratio        building the index ÷ the reference insert of its rows (goal ≤ 3);
//   index_size_ratio            the index's bytes ÷ the UTF-8 bytes of the text it holds
//                               (goal ≤ 1.5).
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/app_state.h"
#include "app/ui/main_window.h"
#include "db/log_index.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/record_view.h"
#include "platform/storage/database.h"
#include "search/ui/search_commands.h"
#include "support/app_folder.h"
#include "support/bench_util.h"
#include "support/log_database_generator.h"
#include "support/paired_rounds.h"
#include "support/reference_insert.h"
#include "support/started_app.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

const QString word = QStringLiteral("落雷");
const QString kana_word = QStringLiteral("もでむ");
const QString half_width_word = QStringLiteral("ﾓﾃﾞﾑ");
constexpr int64_t expected_matches = 10'000;

void exec_sql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    sqlite3_close(db);
}

Trial process(const QString& program, const QStringList& args) {
    return {[=] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, args);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            throw std::runtime_error(program.toStdString() + " failed");
    }};
}

// Searches write Flg: a first search starts from none set. (The condition is the one of the
// index's list of set flags, so that with the index the clearing does not read every row.)
void clear_flags(const QString& path) {
    exec_sql(path, "UPDATE \"ログ\" SET \"Flg\" = 0 WHERE \"Flg\" IS NOT 0");
}

Trial shell_instr(const QString& path, const QString& searched) {
    return process(
        QStringLiteral("sqlite3"),
        {path, QStringLiteral("SELECT count(*) FROM \"ログ\" WHERE instr(\"内容\", '%1') > 0")
                   .arg(searched)});
}

// The application over such a folder, with the search dialog open.
struct RunningApp : StartedApp {
    SearchCommands* search = nullptr;

    RunningApp(const QString& scratch, const QString& database, bool search_index = false)
        : StartedApp(make_app_folder(
              scratch,
              search_index ? QStringLiteral("search_index_app") : QStringLiteral("search_app"),
              database, search_index)) {
        install_search_commands(*log);
        search = log->findChild<SearchCommands*>();
        main->show();
        (*log->findChild<LogMenus*>()).action(Command::menu_kenskau)->trigger();
    }

    // From the press of 検索開始 until the counter and the record view show the first
    // record of the result; `prepare` runs before each, untimed.
    Trial search_for(const QString& text, const std::function<void()>& prepare = {}) {
        return {[this] {
                    search->dialog()->sscommand1()->click();
                    log->repaint();
                },
                [this, text, prepare] {
                    if (prepare) prepare();
                    search->dialog()->text1(0)->setText(text);
                },
                [this] {
                    const QString expected = QStringLiteral("1/%1").arg(expected_matches);
                    const QString shown = (*log->findChild<RecordView*>()).count_text()->text();
                    if (shown != expected)
                        throw std::runtime_error("unexpected result: " + shown.toStdString());
                }};
    }
};

// The generated messages as the reference insert stores them, a hundred thousand per
// transaction (a million rows in memory at once would be a gigabyte).
void reference_stored(const QString& path, const LogDatabaseShape& shape) {
    ReferenceInsert reference(path);
    constexpr int64_t chunk = 100'000;
    for (int64_t first = 1; first <= shape.messages; first += chunk) {
        std::vector<CaptureRow> rows;
        for (int64_t i = first; i < first + chunk && i <= shape.messages; ++i) {
            const GeneratedMessage m = generated_message(i, shape);
            rows.push_back({QString::fromStdString(m.number), QString::fromStdString(m.subject),
                            QString::fromStdString(m.poster), QString::fromStdString(m.from),
                            QString::fromStdString(m.date), QString::fromStdString(m.body)});
        }
        reference.insert(rows, 1);
    }
}

double index_size_ratio(const QString& path) {
    const auto db = Database::open(path);
    const double index_bytes = FulltextIndex(*db, log_index_layout()).size_bytes();
    sqlite3_stmt* text = nullptr;
    sqlite3_prepare_v2(db->handle(),
                       "SELECT sum(length(CAST(\"題名\" AS BLOB)) + length(CAST(\"投稿者\" AS "
                       "BLOB)) + length(CAST(\"内容\" AS BLOB))) FROM \"ログ\"",
                       -1, &text, nullptr);
    sqlite3_step(text);
    const double text_bytes = sqlite3_column_double(text, 0);
    sqlite3_finalize(text);
    return index_bytes / text_bytes;
}

// The index figures, over files of their own: the reference insert of the messages against
// building the index over them, then searches through the index.
void index_figures(const QString& folder) {
    const QString stored = fresh_database(folder, QStringLiteral("search_index_1m.mdb"));
    reference_stored(stored, LogDatabaseShape{});
    const QString built = QDir(folder).filePath(QStringLiteral("search_index_built.mdb"));
    QString inserted;
    const Trial reference{
        [&] { reference_stored(inserted, LogDatabaseShape{}); },
        [&] { inserted = fresh_database(folder, QStringLiteral("search_index_reference.mdb")); },
        [&] { QFile::remove(inserted); }};
    std::unique_ptr<Database> db;
    const Trial build{[&] { complete_log_index(*db, false); },
                      [&] {
                          QFile::remove(built);
                          if (!QFile::copy(stored, built))
                              throw std::runtime_error("cannot copy the stored messages");
                          db = Database::open(built);
                      },
                      [&] { db.reset(); }};
    report_paired("index_build_1m_ratio", paired_rounds(Clock::wall, reference, build),
                  "index_build_1m_s", "index_reference_insert_1m_s");
    report("index_size_ratio", index_size_ratio(built));

    RunningApp app(folder, built, true);
    const auto from_no_flags = [&] { clear_flags(built); };
    report_paired(
        "search_index_1m_ratio",
        paired_rounds(Clock::wall, shell_instr(built, word), app.search_for(word, from_no_flags)),
        "search_index_1m_s");
    report_paired("search_index_kana_1m_ratio",
                  paired_rounds(Clock::wall, shell_instr(built, half_width_word),
                                app.search_for(half_width_word, from_no_flags)),
                  "search_index_kana_1m_s");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QString folder = scratch_folder(argc, argv);
    const QString generated = generated_log_database(folder);
    // The searches write Flg: they work on a copy of the generated file.
    const QString path = QDir(folder).filePath(QStringLiteral("search_1m.mdb"));
    if (!QFile::exists(path) && !QFile::copy(generated, path))
        throw std::runtime_error("cannot copy the generated database");
    clear_flags(path);

    const Trial shell = shell_instr(path, word);

    {
        RunningApp app(folder, path);
        const auto from_no_flags = [&] { clear_flags(path); };
        report_paired("search_1m_ratio",
                      paired_rounds(Clock::wall, shell, app.search_for(word, from_no_flags)),
                      "search_1m_s", "shell_instr_1m_s");
        report_paired("search_repeat_ratio",
                      paired_rounds(Clock::wall, shell, app.search_for(word)), "search_repeat_s");
        report_paired("search_1m_kana_ratio",
                      paired_rounds(Clock::wall, shell, app.search_for(kana_word, from_no_flags)),
                      "search_1m_kana_s");
        report_paired("cli_search_1m_ratio",
                      paired_rounds(Clock::wall, shell,
                                    process(QStringLiteral(TOBRIN_CLI_PATH),
                                            {QStringLiteral("search"), path,
                                             QStringLiteral("--body"), word})),
                      "cli_search_1m_s");
    }
    index_figures(folder);
    return 0;
}
