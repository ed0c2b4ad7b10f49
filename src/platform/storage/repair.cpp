// RepairDatabase: SQLite's integrity check, and when it fails, every row that can still be
// read salvaged into a fresh copy of the schema. The damaged file itself is never written.
#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/database_file.h"
#include "platform/storage/fulltext_index.h"
#include "platform/storage/schema.h"
#include "platform/storage/sqlite_error.h"
#include "platform/storage/transaction.h"

namespace tobrin {

using storage::Connection;
using storage::Statement;

namespace {

enum class Probe { Row, End, Unreadable };

EngineError cannot_repair(const QString& path, const QString& why) {
    return EngineError(error_number::not_a_database,
                       QStringLiteral("ファイル '%1' は壊れていて修復できません。(%2)")
                           .arg(QDir::toNativeSeparators(path), why));
}

QString text_column(sqlite3_stmt* statement, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                             sqlite3_column_bytes(statement, column));
}

// Copies the rows of one table into the table of the same name of the fresh copy, the
// fields both hold, stepping over the parts of the source's tree that cannot be read.
class TableSalvage {
  public:
    TableSalvage(Connection& source, Connection& fresh, const storage::TableSchema& from,
                 const storage::TableSchema& to)
        : m_source(source), m_fresh(fresh) {
        std::string read, write, marks;
        for (size_t i = 0; i < from.fields.size(); ++i) {
            if (to.find_field(from.fields[i].name) < 0) continue;
            read += ", " + from.quoted_fields[i];
            write += ", " + from.quoted_fields[i];
            marks += ", ?";
            ++m_column_count;
        }
        if (m_column_count == 0) throw EngineError(error_number::unknown_field_name);
        m_with_rowid = from.has_rowid;
        const std::string& table = from.quoted;
        m_select = "SELECT rowid" + read + " FROM " + table +
                   " NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid";
        m_probe =
            "SELECT rowid FROM " + table + " NOT INDEXED WHERE rowid >= ?1 ORDER BY rowid LIMIT 1";
        if (!m_with_rowid) m_select = "SELECT 0" + read + " FROM " + table;
        // A table with an integer primary key keeps its row ids through that column.
        if (m_with_rowid && from.rowid_field < 0 && to.rowid_field < 0 && to.has_rowid) {
            m_insert = "INSERT INTO " + to.quoted + " (rowid" + write + ") VALUES (?" + marks + ")";
            m_first_value = 0;
        } else {
            m_insert = "INSERT INTO " + to.quoted + " (" + write.substr(2) + ") VALUES (" +
                       marks.substr(2) + ")";
            m_first_value = 1;
        }
    }

    int64_t rows_copied = 0;
    int unreadable_parts = 0;

    void run() {
        int64_t lower = INT64_MIN;
        for (;;) {
            int64_t last_read = lower;
            try {
                Statement select(m_source, m_select);
                if (m_with_rowid) select.bind(1, lower);
                while (select.step()) {
                    last_read = select.column_int64(0);
                    copy_row(select.handle());
                }
                return;
            } catch (const EngineError&) {
                ++unreadable_parts;
            }
            if (!m_with_rowid) return;  // without row ids there is no way around the damaged part
            const std::optional<int64_t> resume = readable_after(last_read);
            if (!resume) return;
            lower = *resume;
        }
    }

  private:
    void copy_row(sqlite3_stmt* row) {
        Statement insert(m_fresh, m_insert);
        const int values = m_column_count + 1 - m_first_value;
        for (int i = 0; i < values; ++i)
            sqlite3_bind_value(insert.handle(), i + 1,
                               sqlite3_column_value(row, m_first_value + i));
        try {
            insert.step();
            ++rows_copied;
        } catch (const EngineError&) {
            // A row the fresh schema refuses (a damaged value) is left out.
        }
    }

    // Whether the table can be read from row id `at` on.
    Probe probe(int64_t at) {
        try {
            Statement statement(m_source, m_probe);
            statement.bind(1, at);
            return statement.step() ? Probe::Row : Probe::End;
        } catch (const EngineError&) {
            return Probe::Unreadable;
        }
    }

    // The smallest row id past `from` from which the table can be read again (that row
    // included): widening steps until a probe succeeds, then halving back towards the damage.
    std::optional<int64_t> readable_after(int64_t from) {
        int64_t step = 1;
        for (;;) {
            int64_t at;
            if (__builtin_add_overflow(from, step, &at)) return std::nullopt;
            const Probe result = probe(at);
            if (result != Probe::Unreadable) break;
            if (__builtin_mul_overflow(step, int64_t(2), &step)) return std::nullopt;
        }
        int64_t bad = step / 2;  // 0 stands for `from` itself, which failed
        int64_t good = step;
        while (good - bad > 1) {
            const int64_t middle = bad + (good - bad) / 2;
            if (probe(from + middle) == Probe::Unreadable)
                bad = middle;
            else
                good = middle;
        }
        return from + good;
    }

    Connection& m_source;
    Connection& m_fresh;
    std::string m_select, m_probe, m_insert;
    int m_column_count = 0;
    int m_first_value = 0;
    bool m_with_rowid = true;
};

void copy_sequences(Connection& source, Connection& fresh) {
    try {
        Statement read(source, "SELECT name, seq FROM sqlite_sequence");
        while (read.step()) {
            Statement update(fresh,
                             "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
            update.bind(1, read.column_value(0));
            update.bind(2, read.column_value(1));
            update.step();
            if (sqlite3_changes(fresh.db()) == 0) {
                Statement insert(fresh,
                                 "INSERT INTO sqlite_sequence (name, seq) "
                                 "SELECT ?1, ?2 WHERE EXISTS (SELECT 1 FROM sqlite_master "
                                 "WHERE type = 'table' AND name = ?1)");
                insert.bind(1, read.column_value(0));
                insert.bind(2, read.column_value(1));
                insert.step();
            }
        }
    } catch (const EngineError&) {
        // Without the old counters the new ones continue from the highest row id kept.
    }
}

// Every finding of SQLite's integrity check; empty when the file is sound.
QStringList integrity_findings(Connection& db) {
    QStringList findings;
    try {
        Statement check(db, "PRAGMA integrity_check(100)");
        while (check.step()) {
            const QString line = text_column(check.handle(), 0);
            if (line != QLatin1String("ok")) findings << line;
        }
    } catch (const EngineError& error) {
        findings << error.description();
    }
    return findings;
}

}  // namespace

RepairReport repair_database(const QString& source_path, const QString& destination) {
    storage::ConnectionHandle source_handle;
    try {
        source_handle = storage::open_database_file(source_path);
    } catch (const EngineError& error) {
        if (error.number() != error_number::not_a_database) throw;
        QFile file(source_path);
        if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16))
            throw cannot_repair(source_path, error.description());
        throw;
    }
    Connection source(std::move(source_handle), source_path);

    RepairReport report;
    const QStringList findings = integrity_findings(source);
    if (findings.isEmpty()) return report;
    report.damaged = true;

    QStringList source_tables;
    try {
        source_tables = storage::read_table_names(source);
    } catch (const EngineError& error) {
        throw cannot_repair(source_path, error.description());
    }

    int64_t unreadable_parts = 0;
    QStringList skipped;
    {
        const auto fresh =
            std::make_shared<Connection>(storage::open_database_file(destination), destination);
        Transaction transaction(fresh, OnExit::Rollback);
        const QStringList fresh_tables = storage::read_table_names(*fresh);
        for (const QString& table : fresh_tables)
            fresh->exec("DELETE FROM " + storage::quote_identifier(table));
        fresh->exec("DELETE FROM sqlite_sequence");
        for (const QString& table : source_tables) {
            // The full-text index is built again from the salvaged rows.
            if (is_fulltext_index_table(table)) continue;
            try {
                const auto from = storage::read_table_schema(source, table);
                const auto to = storage::read_table_schema(*fresh, table);
                if (!from || !to) throw EngineError(error_number::table_not_found);
                TableSalvage salvage(source, *fresh, *from, *to);
                salvage.run();
                report.rows_recovered += salvage.rows_copied;
                unreadable_parts += salvage.unreadable_parts;
            } catch (const EngineError& error) {
                skipped << QStringLiteral("テーブル '%1' は読み取れませんでした。(%2)")
                               .arg(table, error.description());
            }
        }
        copy_sequences(source, *fresh);
        transaction.commit();
        // The rows the copy held before are gone without leaving free pages behind.
        fresh->exec("VACUUM");
        const QStringList left = integrity_findings(*fresh);
        if (!left.isEmpty()) throw cannot_repair(source_path, left.join(QLatin1Char(' ')));
        fresh->close();
    }
    source.close();

    report.problems << QStringLiteral(
                           "データベースが壊れていました。読み取れたレコード %1 "
                           "件を新しいファイルに移しました。")
                           .arg(report.rows_recovered);
    if (unreadable_parts > 0)
        report.problems
            << QStringLiteral(
                   "読み取れない部分が %1 か所あり、そこにあったレコードは失われました。")
                   .arg(unreadable_parts);
    report.problems << skipped;
    report.findings = findings;
    return report;
}

}  // namespace tobrin
