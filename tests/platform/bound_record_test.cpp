// The record behind a navigation control: an edit goes into the record shown when it was
// typed, wherever the set's cursor has gone since; a refused edit is kept, and the set
// stays on its record.
#include "platform/bound_record.h"

#include <QSignalSpy>
#include <QtTest>

#include "logwin/log_rows_fixture.h"
#include "platform/storage/database.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QString subject = QStringLiteral("題名");

}  // namespace

class BoundRecordTest : public QObject {
    Q_OBJECT

    void open(int rows) {
        m_path = m_folder.copy_template(QString::fromUtf8(QTest::currentTestFunction()) + ".mdb");
        fill_log_rows(m_path, rows);
        m_db = Database::open(m_path);
        auto table = m_db->open_recordset(QStringLiteral("ログ"), RecordsetType::Dynaset);
        m_record.set_recordset(table->open_recordset());
    }
    Recordset& set() { return *m_record.recordset(); }

    TempFolder m_folder;
    QString m_path;
    std::unique_ptr<Database> m_db;
    BoundRecord m_record;

  private slots:
    void cleanup() {
        m_record.set_recordset(nullptr);
        m_db.reset();
    }

    // A command walks the set on its own; the edit typed before still goes into the
    // record that was shown, and the cursor is left where the command put it.
    void an_edit_goes_into_the_shown_record_wherever_the_cursor_went() {
        open(4);
        QVERIFY(m_record.move_next());
        QCOMPARE(m_record.text(subject), subject_of(2));
        m_record.set_edit(subject, QStringLiteral("typed"));
        set().move_last();
        QVERIFY(m_record.update_record());
        QCOMPARE(stored_text(m_path, subject, 2), QStringLiteral("typed"));
        QCOMPARE(stored_text(m_path, subject, 4), subject_of(4));
        QCOMPARE(set().value(QStringLiteral("ID")).toLongLong(), 4);
        QVERIFY(!m_record.has_edits());

        // Back to the shown record: the boxes reload it, and the next edit is its own.
        m_record.return_to_shown();
        QCOMPARE(set().value(QStringLiteral("ID")).toLongLong(), 2);
        QCOMPARE(m_record.text(subject), QStringLiteral("typed"));
    }

    // The moves write the edit first; one that the engine refuses is told, kept, and the set
    // stays on the record.
    void a_refused_edit_stops_the_move_and_is_kept() {
        open(3);
        QSignalSpy errors(&m_record, &BoundRecord::Error);
        m_record.set_edit(QStringLiteral("投稿日"), QStringLiteral("not a date"));
        QVERIFY(!m_record.move_next());
        QCOMPARE(errors.size(), 1);
        QVERIFY(m_record.has_edits());
        QCOMPARE(m_record.shown_bookmark(), set().bookmark());
        QCOMPARE(set().value(QStringLiteral("ID")).toLongLong(), 1);

        m_record.set_edit(QStringLiteral("投稿日"), QStringLiteral("1999/05/12"));
        QVERIFY(m_record.move_next());
        QCOMPARE(stored_text(m_path, QStringLiteral("投稿日"), 1),
                 QStringLiteral("1999-05-12 00:00:00"));
        QCOMPARE(set().value(QStringLiteral("ID")).toLongLong(), 2);
    }

    // With no record shown (past the end) an edit has nowhere to go and is not kept.
    void no_shown_record_takes_no_edit() {
        open(2);
        QVERIFY(m_record.move_from_first(2));
        QCOMPARE(m_record.shown_bookmark(), Bookmark(-1));
        m_record.set_edit(subject, QStringLiteral("nowhere"));
        QVERIFY(!m_record.has_edits());
        QVERIFY(m_record.update_record());
        QCOMPARE(query_number(m_path, "SELECT count(*) FROM ログ WHERE 題名 = 'nowhere'"), 0);
    }
};

QTEST_MAIN(BoundRecordTest)
#include "bound_record_test.moc"
