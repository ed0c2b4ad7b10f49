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
#include "support/paired_rounds.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

// What the log window does: the base set over the table, the displayed set opened from
// it in the chosen order, moved to its last record and one back (a set in row id order
// reads its ids only when it leaves its ends, so the step makes it read them all).
Trial dynaset_open(const QString& path, const QString& sort) {
    return {[=] {
        auto db = Database::open(path);
        auto base = db->open_recordset(QStringLiteral("ログ"));
        base->set_sort(sort);
        auto shown = base->open_recordset();
        shown->move_last();
        shown->move_previous();
        if (shown->record_count() == 0) throw std::runtime_error("empty set");
    }};
}

// The set sorted by the field against the shell's ORDER BY of the same field.
PairedFigure sorted_open(const QString& path, const QString& field) {
    const QString sql = QStringLiteral("SELECT rowid FROM \"ログ\" ORDER BY \"%1\"").arg(field);
    return paired_rounds(Clock::processor, {[=] { shell_seconds(path, sql); }},
                         dynaset_open(path, QStringLiteral("[%1] Asc").arg(field)));
}

// Deleting the 10,000 messages of one board through a record set in one transaction, on a
// fresh copy of source each time.
Trial delete_board(const QString& source, const QString& copy, const char* secure_delete) {
    return {[=] {
                auto db = Database::open(copy);
                const std::string pragma = std::string("PRAGMA secure_delete=") + secure_delete;
                sqlite3_exec(db->handle(), pragma.c_str(), nullptr, nullptr, nullptr);
                Transaction transaction(*db, OnExit::Commit);
                auto base = db->open_recordset(QStringLiteral("ログ"));
                base->set_filter(QStringLiteral("[BBS] = 1"));
                auto board = base->open_recordset();
                if (board->record_count() != 10000)
                    throw std::runtime_error("unexpected board size");
                board->move_first();
                while (!board->eof()) {
                    board->delete_current();
                    board->move_next();
                }
                transaction.commit();
            },
            [=] {
                QFile::remove(copy);
                QFile::copy(source, copy);
            },
            [=] { QFile::remove(copy); }};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = scratch_folder(argc, argv);
    const QString path = generated_log_database(folder);

    report_paired("dynaset_open_ratio", sorted_open(path, QStringLiteral("投稿日")),
                  "dynaset_open_s", "shell_order_by_date_s");

    {
        auto db = Database::open(path);
        auto base = db->open_recordset(QStringLiteral("ログ"));
        base->set_sort(QStringLiteral("[投稿日] Asc"));
        auto shown = base->open_recordset();
        const auto* dynaset = dynamic_cast<const storage::Dynaset*>(shown.get());
        report("dynaset_keys_mb", dynaset->key_memory_bytes() / (1024.0 * 1024.0));
    }

    report_paired("sort_subject_ratio", sorted_open(path, QStringLiteral("題名")), "sort_subject_s",
                  "shell_order_by_subject_s");

    LogDatabaseShape small;
    small.messages = 80'000;  // 8 boards: 10,000 messages each
    small.seed = 2;
    const QString small_path = generated_log_database(folder, small);
    const QString copy = folder + QStringLiteral("/delete_copy.mdb");
    const Trial off = delete_board(small_path, copy, "OFF");
    report_paired("secure_delete_cost_ratio",
                  paired_rounds(Clock::wall, off, delete_board(small_path, copy, "ON")),
                  "delete_10000_secure_delete_on_s", "delete_10000_secure_delete_off_s");
    report_paired("secure_delete_fast_cost_ratio",
                  paired_rounds(Clock::wall, off, delete_board(small_path, copy, "FAST")),
                  "delete_10000_secure_delete_fast_s");
    return 0;
}
