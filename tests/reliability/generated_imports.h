#pragma once
// What the tests of imports under faults share: databases holding the generated board's
// format, and the check that every stored message is one of the captured ones, whole.
#include <QtTest>
#include <map>

#include "logmake/logmake_fixture.h"
#include "support/capture_generator.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

namespace tobrin::test {

// A copy of the template named name in folder, with the generated board's format.
inline QString database_with_generated_board(const TempFolder& folder, const QString& name) {
    const bench::CaptureFormat format = bench::capture_format();
    FormatRow row{format.name, QString(), {}, {}};
    for (const QString& delimiter : format.delimiters) row.delimiters.append(delimiter);
    for (int piece_name : format.names) row.names.append(piece_name);
    const QString path = folder.copy_template(name);
    add_format(*Database::open(path), row);
    return path;
}

// The captured messages by number, date and subject (two generated captures share numbers).
class CapturedMessages {
  public:
    void add(const std::vector<bench::CaptureRow>& rows) {
        for (const bench::CaptureRow& row : rows)
            m_rows[key(row.number, row.date, row.subject)] = &row;
    }

    // Fails the running test unless the file passes the integrity check and each message it
    // holds equals a captured message in every field, none stored twice. The number of
    // stored messages goes to *stored.
    void check_stored(const QString& path, qsizetype* stored) const {
        QCOMPARE(query_text(path, "PRAGMA integrity_check"), "ok");
        const std::vector<StoredRow> rows = stored_rows(*Database::open(path));
        QSet<QString> seen;
        for (const StoredRow& row : rows) {
            const QString k =
                key(row.number.toString(),
                    row.date.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                    row.subject.toString());
            const auto it = m_rows.find(k);
            QVERIFY2(it != m_rows.end(), qPrintable("not a captured message: " + k));
            QVERIFY2(!seen.contains(k), qPrintable("stored twice: " + k));
            seen.insert(k);
            const bench::CaptureRow& captured = *it->second;
            QCOMPARE(row.poster.toString(), captured.poster);
            QCOMPARE(row.from.toString(), captured.from);
            QCOMPARE(row.body.toString(), captured.body);
        }
        *stored = rows.size();
    }

  private:
    static QString key(const QString& number, const QString& date, const QString& subject) {
        return number + QLatin1Char('\t') + date + QLatin1Char('\t') + subject;
    }
    std::map<QString, const bench::CaptureRow*> m_rows;
};

}  // namespace tobrin::test
