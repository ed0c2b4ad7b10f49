// The prepared statements a connection keeps: never more than the bound, the least
// recently used one not in use finalised first, an evicted one prepared again as new.
#include <sqlite3.h>

#include <QtTest>

#include "platform/storage/connection.h"
#include "platform/storage/database_file.h"
#include "platform/storage/statement_cache.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::storage;

namespace {

// The texts of the statements SQLite holds prepared on a connection, sorted.
QStringList prepared_texts(sqlite3* db) {
    QStringList texts;
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        texts << QString::fromUtf8(sqlite3_sql(s));
    texts.sort();
    return texts;
}

// A query of its own for each n, whose answer shows that it ran as written.
std::string numbered(int n) { return "SELECT " + std::to_string(n) + " + ?1"; }

int64_t run_numbered(Connection& c, int n) {
    Statement statement(c, numbered(n));
    statement.bind(1, int64_t(1000));
    statement.step();
    return statement.column_int64(0);
}

// Lends and gives back at once, as a Statement used for one step would.
void use(StatementCache& cache, sqlite3* db, const std::string& sql) {
    StatementCache::Loan loan = cache.lend(db, sql);
    QVERIFY(loan.get() != nullptr);
    cache.give_back(loan);
}

const char* const names_in_order = "SELECT id FROM 名称 ORDER BY id";

}  // namespace

class StorageStatementCacheTest : public QObject {
    Q_OBJECT

  private:
    test::TempFolder m_folder;

    std::unique_ptr<Connection> open(const QString& name) {
        const QString path = m_folder.copy_template(name);
        return std::make_unique<Connection>(open_database_file(path), path);
    }

  private slots:
    void a_connection_keeps_no_more_statements_than_the_bound() {
        const auto c = open("bound.mdb");
        const int bound = int(statement_cache_capacity);
        for (int n = 0; n < bound * 3; ++n) {
            QCOMPARE(run_numbered(*c, n), 1000 + n);
            QVERIFY(c->statements().size() <= statement_cache_capacity);
        }
        QCOMPARE(c->statements().size(), statement_cache_capacity);
        // Evicted statements are finalised, not only forgotten.
        QCOMPARE(prepared_texts(c->db()).size(), bound);
        // The first ones were evicted long ago: prepared again, each gives its own answer.
        for (int n = 0; n < bound; ++n) QCOMPARE(run_numbered(*c, n), 1000 + n);
        QCOMPARE(prepared_texts(c->db()).size(), bound);
        c->close();
        QCOMPARE(c->statements().size(), size_t(0));
    }

    void the_least_recently_used_statement_gives_way() {
        const auto c = open("lru.mdb");
        sqlite3* db = c->db();
        StatementCache cache(3);
        use(cache, db, "SELECT 1");
        use(cache, db, "SELECT 2");
        use(cache, db, "SELECT 3");
        use(cache, db, "SELECT 1");  // used again: 2 is now the oldest
        use(cache, db, "SELECT 4");
        QCOMPARE(cache.size(), size_t(3));
        QCOMPARE(prepared_texts(db), (QStringList{"SELECT 1", "SELECT 3", "SELECT 4"}));
        use(cache, db, "SELECT 2");
        QCOMPARE(prepared_texts(db), (QStringList{"SELECT 1", "SELECT 2", "SELECT 4"}));
        cache.clear();
        QCOMPARE(prepared_texts(db), QStringList());
    }

    // A statement still stepping is not finalised however many others come, and the same
    // query run inside its own loop gets a statement of its own.
    void a_statement_in_use_is_never_evicted() {
        const auto c = open("in_use.mdb");
        const int bound = int(statement_cache_capacity);
        QList<int64_t> outer_ids;
        QList<int64_t> inner_ids;
        {
            Statement outer(*c, names_in_order);
            QVERIFY(outer.step());
            outer_ids << outer.column_int64(0);
            for (int n = 0; n < bound * 2; ++n) QCOMPARE(run_numbered(*c, n), 1000 + n);
            QVERIFY(c->statements().size() <= statement_cache_capacity);
            {
                Statement inner(*c, names_in_order);
                while (inner.step()) inner_ids << inner.column_int64(0);
            }
            while (outer.step()) outer_ids << outer.column_int64(0);
        }
        const QList<int64_t> all{1, 2, 3, 4, 5, 6, 7};
        QCOMPARE(outer_ids, all);
        QCOMPARE(inner_ids, all);
        QCOMPARE(prepared_texts(c->db()).size(), bound);
        // With every statement in use a new one is still served, outside the cache.
        StatementCache cache(1);
        StatementCache::Loan first = cache.lend(c->db(), "SELECT 1");
        StatementCache::Loan second = cache.lend(c->db(), "SELECT 2");
        QCOMPARE(cache.size(), size_t(1));
        QCOMPARE(sqlite3_step(second.get()), SQLITE_ROW);
        QCOMPARE(sqlite3_column_int(second.get(), 0), 2);
        sqlite3_reset(second.get());
        cache.give_back(second);
        cache.give_back(first);
        QVERIFY(!prepared_texts(c->db()).contains("SELECT 2"));
    }
};

QTEST_GUILESS_MAIN(StorageStatementCacheTest)
#include "storage_statement_cache_test.moc"
