/*
 * Gives tests SQLite access that bypasses the engine. Each call opens its own connection from the
 * path, runs either a statement batch or a query whose first row is read, and closes it again.
 * Failures are reported through QTest::qFail rather than exceptions. first_row serves both query
 * helpers, which differ only in how they read the first column and in their empty value.
 */
#include "support/sql_fixture.h"

#include <sqlite3.h>

#include <QFile>
#include <QtTest>

#include "platform/engine_error.h"

namespace tobrin::test {

namespace {

// A SQLite connection closed with the object. Every failure fails the running test with
// what was attempted and SQLite's message.
class RawConnection {
  public:
    explicit RawConnection(const QString& path) {
        // sqlite3_open creates a missing file. The destructor closes whatever handle was set, and
        // sqlite3_close accepts a null one.
        m_opened = sqlite3_open(QFile::encodeName(path).constData(), &m_db) == SQLITE_OK;
        if (!m_opened) fail(QStringLiteral("open ") + path);
    }
    ~RawConnection() { sqlite3_close(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool opened() const { return m_opened; }
    sqlite3* db() const { return m_db; }

    // When no error text is given, the connection's latest SQLite message is used.
    void fail(const QString& attempt, const char* error = nullptr) const {
        const QString message = attempt + QStringLiteral(": ") +
                                QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }

  private:
    sqlite3* m_db = nullptr;
    bool m_opened = false;
};

// Runs a query and gives its first row (null when no row comes back) to read.
template <typename Read>
auto first_row(const QString& path, const QString& sql, std::optional<qint64> id, Read read) {
    RawConnection raw(path);
    sqlite3_stmt* statement = nullptr;
    // Every failure still calls read with a null row, so the helpers return their empty value: ""
    // for text or -1 for a number.
    if (!raw.opened()) return read(nullptr);
    if (sqlite3_prepare_v2(raw.db(), sql.toUtf8().constData(), -1, &statement, nullptr) !=
        SQLITE_OK) {
        raw.fail(sql);
        return read(nullptr);
    }
    // Only parameter 1 is ever bound. Without an id, a ? in the query is Null.
    if (id) sqlite3_bind_int64(statement, 1, *id);
    const int rc = sqlite3_step(statement);
    // A step error fails the test but still passes a null row to read, so the empty value comes
    // back.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) raw.fail(sql);
    const auto value = read(rc == SQLITE_ROW ? statement : nullptr);
    sqlite3_finalize(statement);
    return value;
}

}  // namespace

void exec_sql(const QString& path, const QString& sql) {
    RawConnection raw(path);
    if (!raw.opened()) return;
    char* error = nullptr;
    if (sqlite3_exec(raw.db(), sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        raw.fail(sql.left(200), error);
    sqlite3_free(error);
}

QString query_text(const QString& path, const QString& sql, std::optional<qint64> id) {
    return first_row(path, sql, id, [](sqlite3_stmt* row) {
        const unsigned char* text = row ? sqlite3_column_text(row, 0) : nullptr;
        return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
    });
}

qint64 query_number(const QString& path, const QString& sql) {
    return first_row(path, sql, std::nullopt, [](sqlite3_stmt* row) {
        // -1 stands for no row and also for a query that failed, while a Null value reads as 0.
        return row ? qint64(sqlite3_column_int64(row, 0)) : qint64(-1);
    });
}

int error_number_of(const std::function<void()>& work, QString* description) {
    try {
        work();
    } catch (const EngineError& error) {
        if (description) *description = error.description();
        // Only EngineError is caught, so any other exception passes on to the caller.
        return error.number();
    }
    return 0;
}

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // On failure, QVERIFY2 and QCOMPARE record it and return from this function, so the later
    // steps are skipped.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    QVERIFY2(file.flush(), qPrintable(path));
}

}  // namespace tobrin::test
