// The data sheet's table model: rows read on demand around what is asked for, a cache
// that keeps to its size, the record set's cursor left where it stood, and edits written
// through the record set or refused without a trace.
#include "logwin/record_set_model.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "log_rows_fixture.h"
#include "logwin/column_widths.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// The count of 3000 is not a multiple of 37, so every fixture date differs and the date sort has a
// single order. The cache is checked below to be smaller than this.
constexpr int row_count = 3000;
// Column indices are looked up in the field list by name, so the tests follow its order.
const int subject_column = static_cast<int>(data_sheet_fields().indexOf(QStringLiteral("題名")));
const int date_column = static_cast<int>(data_sheet_fields().indexOf(QStringLiteral("投稿日")));
const int number_column = static_cast<int>(data_sheet_fields().indexOf(QStringLiteral("番号")));
const int body_column = static_cast<int>(data_sheet_fields().indexOf(QStringLiteral("内容")));

}  // namespace

class RecordSetModelTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs before each test and builds a fresh copy of the template with its rows, so an edit in
    // one test never reaches the next. The model shows a second set, opened from the log set after
    // its sort, newest date first.
    void init() {
        m_folder = std::make_unique<TempFolder>();
        m_path = m_folder->copy_template();
        fill_log_rows(m_path, row_count);
        m_db = Database::open(m_path);
        m_log_rs = m_db->open_recordset(QStringLiteral("ログ"));
        m_log_rs->set_sort(QStringLiteral("[投稿日] Desc"));
        m_displayed = m_log_rs->open_recordset();
        m_model = std::make_unique<RecordSetModel>(data_sheet_fields());
        // The model gets a raw pointer, so the set must outlive it; cleanup keeps this by its
        // order.
        m_model->set_recordset(m_displayed.get());
    }
    // Releases the model first, since it points into m_displayed, then each set before the
    // database it came from, and the folder last.
    void cleanup() {
        m_model.reset();
        m_displayed.reset();
        m_log_rs.reset();
        m_db.reset();
        m_folder.reset();
    }

    void rows_follow_the_set_and_nothing_is_read_before_it_is_asked_for() {
        QCOMPARE(m_model->rowCount(), row_count);
        QCOMPARE(m_model->columnCount(), 9);
        QCOMPARE(m_model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("題名"));
        // Counting rows and reading headers reads no record.
        QCOMPARE(m_model->rows_read(), 0);

        // Newest first: the row at each position is the set's record at that position.
        for (int row : {0, 63, 64, row_count - 1}) {
            // The set is moved only to fetch each expected value; the model's answer for a row
            // must not depend on where the cursor stands.
            m_displayed->set_absolute_position(row);
            const QString expected = m_displayed->value(QStringLiteral("題名")).toString();
            QCOMPARE(m_model->data(m_model->index(row, subject_column)).toString(), expected);
        }
        m_displayed->move_first();
        // Row 0 is ID 2027. Its date is 2027 × 37 mod 3000 = 2999 days after 2000/01/01, the
        // largest offset, which falls on 2008/03/18.
        QCOMPARE(m_model->data(m_model->index(0, date_column)).toString(),
                 QStringLiteral("2008/03/18"));
        // A body shows on one line; the editor gets it whole.
        QCOMPARE(m_model->data(m_model->index(0, body_column)).toString().contains(QChar(13)),
                 false);
        QVERIFY(m_model->data(m_model->index(0, body_column), Qt::EditRole)
                    .toString()
                    .contains(QStringLiteral("\r\nsecond line")));
    }

    void reading_leaves_the_current_record_where_it_was_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("a record") << "record";
        QTest::newRow("before the first") << "bof";
        QTest::newRow("after the last") << "eof";
    }
    void reading_leaves_the_current_record_where_it_was() {
        QFETCH(QString, where);
        if (where == "record") {
            m_displayed->set_absolute_position(1234);
        } else if (where == "bof") {
            m_displayed->move_first();
            // Stepping back from the first record leaves the set at BOF with no current record.
            m_displayed->move_previous();
        } else {
            m_displayed->move_last();
            // Stepping past the last record leaves the set at EOF.
            m_displayed->move_next();
        }
        const int64_t position = m_displayed->absolute_position();
        const bool bof = m_displayed->bof();
        const bool eof = m_displayed->eof();
        // Reads rows at the start, middle and end, then does an edit-role read and a bookmark
        // lookup. Each must leave the position and both flags as they were.
        for (int row : {0, 700, row_count - 1}) m_model->data(m_model->index(row, subject_column));
        m_model->data(m_model->index(5, subject_column), Qt::EditRole);
        m_model->bookmark_at(17);
        QCOMPARE(m_displayed->absolute_position(), position);
        QCOMPARE(m_displayed->bof(), bof);
        QCOMPARE(m_displayed->eof(), eof);
    }

    void reads_stay_around_what_is_shown_and_the_cache_keeps_to_its_size() {
        const int block = RecordSetModel::block_rows;
        // A screen of 40 rows at the top: one block read.
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < 9; ++column) m_model->data(m_model->index(row, column));
        // Forty rows of all nine columns come from one block. A block therefore covers at least 40
        // rows, and every other cell is served from the cache.
        QCOMPARE(m_model->rows_read(), block);
        // Drawn again: nothing more is read.
        for (int row = 0; row < 40; ++row) m_model->data(m_model->index(row, subject_column));
        QCOMPARE(m_model->rows_read(), block);

        // The last screen: only the rows around it.
        for (int row = row_count - 40; row < row_count; ++row)
            m_model->data(m_model->index(row, subject_column));
        // Rows 2960 to 2999 add at most two blocks, and none of the rows between are read.
        QVERIFY(m_model->rows_read() <= 3 * block);

        // Page by page through the whole set: the cache never holds more than its size.
        for (int top = 0; top < row_count; top += 40) {
            for (int row = top; row < std::min(top + 40, row_count); ++row)
                m_model->data(m_model->index(row, subject_column));
            // The bound is checked after every page of 40, so it holds throughout the walk and not
            // only at its end.
            QVERIFY(m_model->cached_rows() <= m_model->cache_capacity());
        }
        // A capacity below 3000 means the walk must have evicted rows.
        QVERIFY(m_model->cache_capacity() < row_count);
        // The first rows were evicted on the way: showing them again reads them again.
        const int64_t before = m_model->rows_read();
        m_model->data(m_model->index(0, subject_column));
        // Row 0 comes back with exactly one more block read.
        QCOMPARE(m_model->rows_read(), before + block);
    }

    void refresh_shows_changes_made_elsewhere_and_a_new_count() {
        const QModelIndex first = m_model->index(0, subject_column);
        // This is the same ID 2027 as row 0 above, which subject_of formats as s02027.
        QCOMPARE(m_model->data(first).toString(), subject_of(2027));  // 2008/03/18, the newest
        // The record view writes through the same set.
        m_displayed->move_first();
        m_displayed->edit();
        m_displayed->set_value(QStringLiteral("題名"), QStringLiteral("changed"));
        m_displayed->update();
        // refresh is called before row 0 is read again, since the model cached that row from the
        // read above.
        m_model->refresh();
        QCOMPARE(m_model->data(first).toString(), QStringLiteral("changed"));

        // The spy starts after the first refresh, so it counts only the refresh that follows the
        // added record.
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
        m_displayed->add_new();
        m_displayed->set_value(QStringLiteral("題名"), QStringLiteral("added"));
        m_displayed->update();
        m_model->refresh();
        QCOMPARE(reset.count(), 1);
        // A changed record count arrives as a single model reset, and the new record sits at
        // position 3000.
        QCOMPARE(m_model->rowCount(), row_count + 1);
        QCOMPARE(m_model->data(m_model->index(row_count, subject_column)).toString(),
                 QStringLiteral("added"));
    }

    void an_edit_is_written_through_the_set() {
        // The cursor is placed at 10 to check that a write to row 5 returns it there.
        m_displayed->set_absolute_position(10);
        QSignalSpy written(m_model.get(), &RecordSetModel::row_written);
        // Column 0 holds the record ID, which is used to read the stored value with SQLite
        // directly.
        const qint64 id = m_model->data(m_model->index(5, 0)).toLongLong();
        QVERIFY(m_model->setData(m_model->index(5, subject_column), QStringLiteral("新しい題名")));
        QCOMPARE(stored_text(m_path, QStringLiteral("題名"), id), QStringLiteral("新しい題名"));
        QCOMPARE(m_model->data(m_model->index(5, subject_column)).toString(),
                 QStringLiteral("新しい題名"));
        QCOMPARE(written.count(), 1);
        // row_written carries the written row number as its first argument.
        QCOMPARE(written.first().first().toInt(), 5);
        QCOMPARE(m_displayed->absolute_position(), 10);

        // A date typed in another form is stored as a date.
        QVERIFY(m_model->setData(m_model->index(5, date_column), QStringLiteral("1999/5/12 9:05")));
        // The typed form has a one-digit month and hour; it is stored in the full date and time
        // form.
        QCOMPARE(stored_text(m_path, QStringLiteral("投稿日"), id),
                 QStringLiteral("1999-05-12 09:05:00"));

        // A body edited on lines of LF keeps the CR LF line ends of the stored body; the
        // unchanged text writes nothing.
        const QString body = m_model->data(m_model->index(5, body_column), Qt::EditRole).toString();
        QString edited = body;
        edited.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QVERIFY(m_model->setData(m_model->index(5, body_column), edited));
        // Only the line ends differ from the stored body, so nothing is written and the
        // row_written count stays at 2.
        QCOMPARE(written.count(), 2);
        QVERIFY(
            m_model->setData(m_model->index(5, body_column), edited + QStringLiteral("\nthird")));
        // The added line gets CR LF like the rest, giving body + "\r\nthird".
        QCOMPARE(stored_text(m_path, QStringLiteral("内容"), id),
                 body + QStringLiteral("\r\nthird"));
    }

    void a_refused_value_changes_nothing_and_is_reported_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        // Each refusal carries its engine error number: a wrong type, a value too long, or a
        // failed conversion.
        QTest::newRow("not a date") << date_column << "yesterday" << error_number::type_mismatch;
        // Fifty-one digits, which is longer than the 番号 field takes.
        QTest::newRow("number longer than its field")
            << number_column << QString(51, u'9') << error_number::value_too_long;
        QTest::newRow("board not a number")
            << static_cast<int>(data_sheet_fields().indexOf(QStringLiteral("BBS"))) << "abc"
            << error_number::conversion_failed;
    }
    void a_refused_value_changes_nothing_and_is_reported() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, number);
        // With the cursor at 3 and row 7 written, the refusal must leave both the stored value and
        // the position unchanged.
        m_displayed->set_absolute_position(3);
        const qint64 id = m_model->data(m_model->index(7, 0)).toLongLong();
        const QString field = data_sheet_fields()[column];
        const QString before = stored_text(m_path, field, id);
        QSignalSpy refused(m_model.get(), &RecordSetModel::write_refused);
        QVERIFY(!m_model->setData(m_model->index(7, column), text));
        QCOMPARE(refused.count(), 1);
        // The write_refused arguments checked are: 1 the field, 2 the text as typed, 3 the error
        // number, and 4 a non-empty message.
        QCOMPARE(refused.first().at(1).toString(), field);
        QCOMPARE(refused.first().at(2).toString(), text);
        QCOMPARE(refused.first().at(3).toInt(), number);
        QVERIFY(!refused.first().at(4).toString().isEmpty());
        QCOMPARE(stored_text(m_path, field, id), before);
        // The set is not left in edit mode after the failed write.
        QCOMPARE(m_displayed->edit_mode(), EditMode::None);
        QCOMPARE(m_displayed->absolute_position(), 3);
    }

    void a_locked_column_takes_no_edit() {
        // Locking column 0 clears its editable flag and leaves the other columns editable.
        m_model->set_column_locked(0, true);
        QVERIFY(!(m_model->flags(m_model->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(m_model->flags(m_model->index(0, subject_column)) & Qt::ItemIsEditable);
        const QString id = m_model->data(m_model->index(0, 0)).toString();
        // setData refuses the locked column even when it is called directly rather than from a
        // view.
        QVERIFY(!m_model->setData(m_model->index(0, 0), QStringLiteral("99999")));
        QCOMPARE(m_model->data(m_model->index(0, 0)).toString(), id);
    }

    void an_edit_in_progress_on_the_set_is_never_discarded() {
        // The record view is between Edit and Update: the model must not move the set.
        m_displayed->set_absolute_position(2);
        m_displayed->edit();
        m_displayed->set_value(QStringLiteral("題名"), QStringLiteral("typing"));
        // With the set in Edit, row 500 reads as empty text instead of the set being moved to read
        // it.
        QCOMPARE(m_model->data(m_model->index(500, subject_column)).toString(), QString());
        // A write is refused too, and the set stays in Edit.
        QVERIFY(!m_model->setData(m_model->index(500, subject_column), QStringLiteral("x")));
        QCOMPARE(m_displayed->edit_mode(), EditMode::Edit);
        m_displayed->update();
        // Update keeps the typed value, and no row was read at any point.
        QCOMPARE(m_displayed->value(QStringLiteral("題名")).toString(), QStringLiteral("typing"));
        QCOMPARE(m_model->rows_read(), 0);
    }

    // Cases for cell_text, the text a value shows in a cell; long_text is true only for the body
    // cases.
    void cell_texts_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("long_text");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << false << "";
        // A date at midnight shows the date alone. With a time, it adds H:mm:ss with the hour
        // unpadded.
        QTest::newRow("date at midnight")
            << QVariant(QDateTime(QDate(1999, 5, 12), QTime(0, 0), Qt::UTC)) << false
            << "1999/05/12";
        QTest::newRow("date with time")
            << QVariant(QDateTime(QDate(1999, 5, 12), QTime(9, 5), Qt::UTC)) << false
            << "1999/05/12 9:05:00";
        // A boolean shows as True.
        QTest::newRow("yes") << QVariant(true) << false << "True";
        QTest::newRow("whole number") << QVariant(qint64(3)) << false << "3";
        // CR LF, a lone CR and a lone LF each become a single space.
        QTest::newRow("body on one line")
            << QVariant(QStringLiteral("a\r\nb\rc\nd")) << true << "a b c d";
        // Long text is cut to its first 256 characters.
        QTest::newRow("long body cut")
            << QVariant(QString(300, u'x')) << true << QString(256, u'x');
        // Without long_text, the line ends stay.
        QTest::newRow("text kept whole") << QVariant(QStringLiteral("a\r\nb")) << false << "a\r\nb";
    }
    void cell_texts() {
        QFETCH(QVariant, value);
        QFETCH(bool, long_text);
        QFETCH(QString, text);
        QCOMPARE(cell_text(value, long_text), text);
    }

  private:
    // The members are declared in the order init builds them, and cleanup releases them in
    // reverse.
    std::unique_ptr<TempFolder> m_folder;
    QString m_path;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Recordset> m_log_rs;
    std::unique_ptr<Recordset> m_displayed;
    std::unique_ptr<RecordSetModel> m_model;
};

QTEST_GUILESS_MAIN(RecordSetModelTest)
#include "record_set_model_test.moc"
