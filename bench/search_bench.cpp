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
// reference insert (against the shell's instr of the same word on that file):
//   search_index_1m_ratio       the first "AND" search of 落雷 as above (goal ≤ 0.05);
//   search_index_kana_1m_ratio  the first search of ﾓﾃﾞﾑ, half-width, which finds the
//                               full-width モデム of the same messages (goal ≤ 0.05);
//   index_build_1m_ratio        building the index ÷ the reference insert of its rows (goal ≤ 3);
//   index_size_ratio            the index's bytes ÷ the UTF-8 bytes of the text it holds
//                               (goal ≤ 1.5).
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <memory>
#include <stdexcept>

#include "app/app_state.h"
#include "db/log_index.h"
#include "platform/storage/database.h"
#include "app/ui/main_window.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/record_view.h"
#include "search/ui/search_commands.h"
#include "support/app_folder.h"
#include "support/bench_util.h"
#include "support/log_database_generator.h"
#include "support/reference_insert.h"
#include "support/started_app.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

constexpr int runs = 3;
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

double process_seconds(const QString& program, const QStringList& args) {
    return best_of(runs, [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, args);
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            throw std::runtime_error(program.toStdString() + " failed");
    });
}

// The application over such a folder, with the search dialog open.
struct RunningApp : StartedApp {
    SearchCommands* search = nullptr;

    RunningApp(const QString& scratch, const QString& database, bool search_index = false)
        : StartedApp(
              make_app_folder(scratch,
                              search_index ? QStringLiteral("search_index_app")
                                           : QStringLiteral("search_app"),
                              database, search_index)) {
        install_search_commands(*log);
        search = log->findChild<SearchCommands*>();
        main->show();
        (*log->findChild<LogMenus*>()).action(Command::menu_kenskau)->trigger();
    }

    // From the press of 検索開始 until the counter and the record view show the first
    // record of the result.
    double search_seconds(const QString& text) {
        search->dialog()->text1(0)->setText(text);
        QElapsedTimer timer;
        timer.start();
        search->dialog()->sscommand1()->click();
        log->repaint();
        const double seconds = timer.nsecsElapsed() / 1e9;
        const QString expected = QStringLiteral("1/%1").arg(expected_matches);
        if ((*log->findChild<RecordView*>()).count_text()->text() != expected)
            throw std::runtime_error(
                "unexpected result: " +
                (*log->findChild<RecordView*>()).count_text()->text().toStdString());
        return seconds;
    }
};

double shell_instr_seconds(const QString& path, const QString& searched) {
    return process_seconds(
        QStringLiteral("sqlite3"),
        {path, QStringLiteral("SELECT count(*) FROM \"ログ\" WHERE instr(\"内容\", '%1') > 0")
                   .arg(searched)});
}

// The generated messages stored by the reference insert, a hundred thousand per transaction
// (one transaction of a million rows would hold them all in memory at once); its seconds.
double reference_stored(const QString& path, const LogDatabaseShape& shape) {
    ReferenceInsert reference(path);
    double seconds = 0;
    constexpr int64_t chunk = 100'000;
    for (int64_t first = 1; first <= shape.messages; first += chunk) {
        std::vector<CaptureRow> rows;
        for (int64_t i = first; i < first + chunk && i <= shape.messages; ++i) {
            const GeneratedMessage m = generated_message(i, shape);
            rows.push_back({QString::fromStdString(m.number), QString::fromStdString(m.subject),
                            QString::fromStdString(m.poster), QString::fromStdString(m.from),
                            QString::fromStdString(m.date), QString::fromStdString(m.body)});
        }
        seconds += time_seconds([&] { reference.insert(rows, 1); });
    }
    return seconds;
}

// The index figures, over a file of their own.
void index_figures(const QString& folder) {
    const QString path = template_copy(folder, QStringLiteral("search_index_1m.mdb"));
    const double insert = reference_stored(path, LogDatabaseShape{});
    double build = 0;
    double size_ratio = 0;
    {
        const auto db = Database::open(path);
        build = time_seconds([&] { complete_log_index(*db, false); });
        const double index_bytes = FulltextIndex(*db, log_index_layout()).size_bytes();
        sqlite3* raw = db->handle();
        sqlite3_stmt* text = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT sum(length(CAST(\"題名\" AS BLOB)) + "
                           "length(CAST(\"投稿者\" AS BLOB)) + length(CAST(\"内容\" AS BLOB))) "
                           "FROM \"ログ\"",
                           -1, &text, nullptr);
        sqlite3_step(text);
        size_ratio = index_bytes / sqlite3_column_double(text, 0);
        sqlite3_finalize(text);
    }
    const double shell = shell_instr_seconds(path, word);
    const double shell_kana = shell_instr_seconds(path, half_width_word);
    RunningApp app(folder, path, true);
    double first = 1e9, kana = 1e9;
    for (int i = 0; i < runs; ++i) {
        exec_sql(path, "UPDATE \"ログ\" SET \"Flg\" = 0 WHERE \"Flg\" <> 0");
        first = std::min(first, app.search_seconds(word));
        exec_sql(path, "UPDATE \"ログ\" SET \"Flg\" = 0 WHERE \"Flg\" <> 0");
        kana = std::min(kana, app.search_seconds(half_width_word));
    }
    report("index_build_1m_s", build);
    report("index_reference_insert_1m_s", insert);
    report("index_build_1m_ratio", build / insert);
    report("index_size_ratio", size_ratio);
    report("search_index_1m_s", first);
    report("search_index_1m_ratio", first / shell);
    report("search_index_kana_1m_s", kana);
    report("search_index_kana_1m_ratio", kana / shell_kana);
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
    exec_sql(path, "UPDATE \"ログ\" SET \"Flg\" = 0 WHERE \"Flg\" <> 0");

    const double shell = shell_instr_seconds(path, word);

    RunningApp app(folder, path);
    double first = 1e9, repeat = 1e9, kana = 1e9;
    for (int i = 0; i < runs; ++i) {
        exec_sql(path, "UPDATE \"ログ\" SET \"Flg\" = 0 WHERE \"Flg\" <> 0");
        first = std::min(first, app.search_seconds(word));
        repeat = std::min(repeat, app.search_seconds(word));
    }
    for (int i = 0; i < runs; ++i) {
        exec_sql(path, "UPDATE \"ログ\" SET \"Flg\" = 0 WHERE \"Flg\" <> 0");
        kana = std::min(kana, app.search_seconds(kana_word));
    }
    const double cli =
        process_seconds(QStringLiteral(TOBRIN_CLI_PATH),
                        {QStringLiteral("search"), path, QStringLiteral("--body"), word});

    report("search_1m_s", first);
    report("search_repeat_s", repeat);
    report("cli_search_1m_s", cli);
    report("search_1m_kana_s", kana);
    report("shell_instr_1m_s", shell);
    report("search_1m_ratio", first / shell);
    report("search_repeat_ratio", repeat / shell);
    report("cli_search_1m_ratio", cli / shell);
    report("search_1m_kana_ratio", kana / shell);
    index_figures(folder);
    return 0;
}
