#pragma once
// Fixtures made and checked behind the engine's back: SQL run with SQLite directly, a file's
// raw bytes, and the number of the EngineError an operation throws. Reading and writing
// without the engine keeps a test of the engine from agreeing with itself.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace tobrin::test {

// Runs the statements on the SQLite file at path (made when missing); the running test
// fails with SQLite's message when the file cannot be opened or a statement fails.
void exec_sql(const QString& path, const QString& sql);

// The first value of the first row of a query, as text ("" for no row or Null). `id`, when
// given, is bound to the query's one `?`. The running test fails when the query cannot run.
QString query_text(const QString& path, const QString& sql, std::optional<qint64> id = {});

// The same as a number, -1 when no row comes back: counts and other single numbers.
qint64 query_number(const QString& path, const QString& sql);

// The number of the EngineError that work throws; 0 when it throws none. Its description
// goes to `description` when given.
int error_number_of(const std::function<void()>& work, QString* description = nullptr);

// The bytes of a file, or "<missing>" when it cannot be read, so that a missing file never
// compares equal to an empty one.
QByteArray file_bytes(const QString& path);

// Writes bytes as the whole file; the running test fails when they cannot be written.
void write_file(const QString& path, const QByteArray& bytes);

}  // namespace tobrin::test
