// RepairDatabase: SQLite's integrity check, and when it fails, every row that can still be
// read salvaged into a fresh copy of the schema, which then replaces the damaged file.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

#include "platform/engine_error.h"
#include "platform/storage/connection.h"
#include "platform/storage/database.h"
#include "platform/storage/database_file.h"
#include "platform/storage/schema.h"
#include "platform/storage/sqlite_error.h"
#include "platform/storage/transaction.h"

namespace tobrin {

using storage::Connection;
using storage::Statement;

namespace {

struct SchemaEntry {
    QString type, name, sql;
};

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

// Copies the rows of one table, stepping over the parts of its tree that cannot be read.
class TableSalvage {
  public:
    TableSalvage(Connection& source, Connection& fresh, const QString& table)
        : m_source(source), m_fresh(fresh) {
        const std::string quoted = storage::quote_identifier(table);
        auto schema = storage::read_table_schema(source, table);
        if (!schema) throw EngineError(error_number::table_not_found);
        std::string columns, marks;
        for (const std::string& column : schema->quoted_fields) {
            columns += ", " + column;
            marks += ", ?";
        }
        m_column_count = static_cast<int>(schema->quoted_fields.size());
        m_with_rowid = schema->has_rowid;
        // A table with an integer primary key keeps its row ids through that column.
        const bool rowid_column = schema->rowid_field >= 0;
        m_select = "SELECT rowid" + columns + " FROM " + quoted +
                   " NOT INDEXED WHERE rowid > ?1 ORDER BY rowid";
        m_probe =
            "SELECT rowid FROM " + quoted + " NOT INDEXED WHERE rowid > ?1 ORDER BY rowid LIMIT 1";
        if (!m_with_rowid) {
            m_select = "SELECT 0" + columns + " FROM " + quoted;
            m_insert = "INSERT INTO " + quoted + " (" + columns.substr(2) + ") VALUES (" +
                       marks.substr(2) + ")";
            m_first_value = 1;
        } else if (rowid_column) {
            m_insert = "INSERT INTO " + quoted + " (" + columns.substr(2) + ") VALUES (" +
                       marks.substr(2) + ")";
            m_first_value = 1;
        } else {
            m_insert = "INSERT INTO " + quoted + " (rowid" + columns + ") VALUES (?" + marks + ")";
            m_first_value = 0;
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

    Probe probe(int64_t after) {
        try {
            Statement statement(m_source, m_probe);
            statement.bind(1, after);
            return statement.step() ? Probe::Row : Probe::End;
        } catch (const EngineError&) {
            return Probe::Unreadable;
        }
    }

    // The smallest row id bound past `from` from which the table can be read again:
    // widening steps until a probe succeeds, then halving back towards the damage.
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

std::vector<SchemaEntry> read_schema(Connection& source, const QString& path) {
    std::vector<SchemaEntry> entries;
    try {
        Statement statement(source,
                            "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid");
        while (statement.step())
            entries.push_back({text_column(statement.handle(), 0),
                               text_column(statement.handle(), 1),
                               text_column(statement.handle(), 2)});
    } catch (const EngineError& error) {
        throw cannot_repair(path, error.description());
    }
    return entries;
}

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

void copy_header_setting(Connection& source, Connection& fresh, const char* pragma) {
    try {
        Statement read(source, std::string("PRAGMA ") + pragma);
        if (read.step())
            fresh.exec(std::string("PRAGMA ") + pragma + " = " +
                       std::to_string(read.column_int64(0)));
    } catch (const EngineError&) {
    }
}

}  // namespace

RepairReport repair_database(const QString& path) {
    storage::ConnectionHandle source_handle;
    try {
        source_handle = storage::open_database_file(path);
    } catch (const EngineError& error) {
        if (error.number() != error_number::not_a_database) throw;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16))
            throw cannot_repair(path, error.description());
        throw;
    }
    Connection source(std::move(source_handle), path);

    RepairReport report;
    QStringList findings;
    bool ok = false;
    try {
        Statement check(source, "PRAGMA integrity_check(100)");
        while (check.step()) {
            const QString line = text_column(check.handle(), 0);
            if (line == QLatin1String("ok"))
                ok = true;
            else
                findings << line;
        }
    } catch (const EngineError& error) {
        findings << error.description();
        ok = false;
    }
    if (ok && findings.isEmpty()) return report;
    report.damaged = true;

    const std::vector<SchemaEntry> schema = read_schema(source, path);
    QTemporaryFile temporary(QFileInfo(path).absolutePath() + QStringLiteral("/repair-XXXXXX.tmp"));
    temporary.setAutoRemove(false);
    if (!temporary.open())
        throw EngineError(error_number::cannot_open,
                          QStringLiteral("修復用のファイルを作れません。"));
    const QString fresh_path = temporary.fileName();
    temporary.close();

    int64_t unreadable_parts = 0;
    QStringList skipped;
    try {
        const auto fresh =
            std::make_shared<Connection>(storage::create_database_file(fresh_path), fresh_path);
        copy_header_setting(source, *fresh, "page_size");
        copy_header_setting(source, *fresh, "user_version");
        copy_header_setting(source, *fresh, "application_id");
        Transaction transaction(fresh, OnExit::Rollback);
        for (const SchemaEntry& entry : schema)
            if (entry.type == QLatin1String("table")) fresh->exec(entry.sql.toStdString());
        for (const SchemaEntry& entry : schema) {
            if (entry.type != QLatin1String("table")) continue;
            try {
                TableSalvage salvage(source, *fresh, entry.name);
                salvage.run();
                report.rows_recovered += salvage.rows_copied;
                unreadable_parts += salvage.unreadable_parts;
            } catch (const EngineError& error) {
                skipped << QStringLiteral("テーブル '%1' は読み取れませんでした。(%2)")
                               .arg(entry.name, error.description());
            }
        }
        copy_sequences(source, *fresh);
        // Indexes are built from the rows kept, so damage in an old index is gone.
        for (const SchemaEntry& entry : schema) {
            if (entry.type == QLatin1String("table")) continue;
            try {
                fresh->exec(entry.sql.toStdString());
            } catch (const EngineError& error) {
                skipped << QStringLiteral("'%1' を作り直せませんでした。(%2)")
                               .arg(entry.name, error.description());
            }
        }
        transaction.commit();
        fresh->close();
    } catch (...) {
        QFile::remove(fresh_path);
        throw;
    }
    source.close();

    std::error_code error;
    std::filesystem::rename(std::filesystem::path(fresh_path.toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), error);
    if (error) {
        QFile::remove(fresh_path);
        throw EngineError(error_number::cannot_open,
                          QStringLiteral("修復したファイルで '%1' を置き換えられません。")
                              .arg(QDir::toNativeSeparators(path)));
    }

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
    report.problems << findings;
    return report;
}

}  // namespace tobrin
