// Dynasets over a generated database of a million messages, against the sqlite3 shell
// running the same ORDER BY on the same file in the same run.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <string>

#include "platform/storage/database.h"
#include "platform/storage/dynaset.h"
#include "platform/storage/recordset.h"
#include "platform/storage/transaction.h"
#include "support/bench_util.h"
#include "support/log_database_generator.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

constexpr int runs = 3;

// The sqlite3 shell's best time for the statement.
double best_shell_seconds(const QString& path, const QString& sql) {
    return best_of(runs, [&] { shell_seconds(path, sql); });
}

// What the log window does: the base set over the table, the displayed set opened from
// it in the chosen order, moved to its last record and one back (a set in row id order
// reads its ids only when it leaves its ends, so the step makes it read them all).
double dynaset_seconds(const QString& path, const QString& sort) {
    return best_of(runs, [&] {
        auto db = Database::open(path);
        auto base = db->open_recordset(QStringLiteral("ログ"));
        base->set_sort(sort);
        auto shown = base->open_recordset();
        shown->move_last();
        shown->move_previous();
        if (shown->record_count() == 0) throw std::runtime_error("empty set");
    });
}

// Deleting the 10,000 messages of one board through a record set in one transaction.
double delete_seconds(const QString& source, const QString& copy, const char* secure_delete) {
    QFile::remove(copy);
    QFile::copy(source, copy);
    return time_seconds([&] {
        auto db = Database::open(copy);
        const std::string pragma = std::string("PRAGMA secure_delete=") + secure_delete;
        sqlite3_exec(db->handle(), pragma.c_str(), nullptr, nullptr, nullptr);
        Transaction transaction(*db, OnExit::Commit);
        auto base = db->open_recordset(QStringLiteral("ログ"));
        base->set_filter(QStringLiteral("[BBS] = 1"));
        auto board = base->open_recordset();
        if (board->record_count() != 10000) throw std::runtime_error("unexpected board size");
        board->move_first();
        while (!board->eof()) {
            board->delete_current();
            board->move_next();
        }
        transaction.commit();
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = scratch_folder(argc, argv);
    const QString path = generated_log_database(folder);

    const double shell_date =
        best_shell_seconds(path, QStringLiteral("SELECT rowid FROM \"ログ\" ORDER BY \"投稿日\""));
    const double ours_date = dynaset_seconds(path, QStringLiteral("[投稿日] Asc"));
    report("dynaset_open_s", ours_date);
    report("shell_order_by_date_s", shell_date);
    report("dynaset_open_ratio", ours_date / shell_date);

    {
        auto db = Database::open(path);
        auto base = db->open_recordset(QStringLiteral("ログ"));
        base->set_sort(QStringLiteral("[投稿日] Asc"));
        auto shown = base->open_recordset();
        const auto* dynaset = dynamic_cast<const storage::Dynaset*>(shown.get());
        report("dynaset_keys_mb", dynaset->key_memory_bytes() / (1024.0 * 1024.0));
    }

    const double shell_subject =
        best_shell_seconds(path, QStringLiteral("SELECT rowid FROM \"ログ\" ORDER BY \"題名\""));
    const double ours_subject = dynaset_seconds(path, QStringLiteral("[題名] Asc"));
    report("sort_subject_s", ours_subject);
    report("shell_order_by_subject_s", shell_subject);
    report("sort_subject_ratio", ours_subject / shell_subject);

    LogDatabaseShape small;
    small.messages = 80'000;  // 8 boards: 10,000 messages each
    small.seed = 2;
    const QString small_path = generated_log_database(folder, small);
    const QString copy = folder + QStringLiteral("/delete_copy.mdb");
    double on = 1e9, fast = 1e9, off = 1e9;
    for (int i = 0; i < runs; ++i) {
        on = std::min(on, delete_seconds(small_path, copy, "ON"));
        fast = std::min(fast, delete_seconds(small_path, copy, "FAST"));
        off = std::min(off, delete_seconds(small_path, copy, "OFF"));
    }
    QFile::remove(copy);
    report("delete_10000_secure_delete_on_s", on);
    report("delete_10000_secure_delete_fast_s", fast);
    report("delete_10000_secure_delete_off_s", off);
    report("secure_delete_cost_ratio", on / off);
    report("secure_delete_fast_cost_ratio", fast / off);
    return 0;
}
