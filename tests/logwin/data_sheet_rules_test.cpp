// The data sheet's rules without a window: the sort expression and the sort of the base
// record set, the widths the columns take from the saved slots, and the font sizes.
#include <QtTest>
#include <memory>

#include "log_rows_fixture.h"
#include "logwin/column_widths.h"
#include "logwin/font_sizes.h"
#include "logwin/sort_order.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

// Each check below is a pair of Qt Test slots: the slot ending in _data adds the named rows, and
// the slot of the same name without it runs once per row, reading the columns back with QFETCH.
class DataSheetRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void sort_expression_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<SortDirection>("direction");
        QTest::addColumn<QString>("expression");
        // The expression is the key in square brackets, a space, then Asc or Desc. For example,
        // "ID" ascending gives "[ID] Asc".
        QTest::newRow("ID ascending") << "ID" << SortDirection::ascending << "[ID] Asc";
        QTest::newRow("date descending")
            << "投稿日" << SortDirection::descending << "[投稿日] Desc";
    }
    void sort_expression() {
        QFETCH(QString, key);
        QFETCH(SortDirection, direction);
        QFETCH(QString, expression);
        QCOMPARE(tobrin::sort_expression(key, direction), expression);
    }

    void a_sort_orders_what_is_opened_from_the_base_set() {
        TempFolder folder;
        const QString path = folder.copy_template();
        // The log table gets 50 rows, so the filter of IDs up to 10 below leaves exactly 10.
        fill_log_rows(path, 50);
        const auto db = Database::open(path);
        const auto log_rs = db->open_recordset(QStringLiteral("ログ"));
        // The base set keeps a search filter; the sort applies on top of it.
        log_rs->set_filter(QStringLiteral("[ID] <= 10"));
        // apply_sort hands back the expression it built and also sets it as the base set's sort,
        // which the next line checks.
        QCOMPARE(apply_sort(*log_rs, QStringLiteral("投稿日"), SortDirection::descending),
                 QStringLiteral("[投稿日] Desc"));
        QCOMPARE(log_rs->sort(), QStringLiteral("[投稿日] Desc"));
        // The set opened from the base set carries both its filter and its sort, so it holds 10
        // rows and they come out newest first.
        const auto displayed = log_rs->open_recordset();
        QCOMPARE(displayed->record_count(), 10);
        QStringList dates;
        for (displayed->move_first(); !displayed->eof(); displayed->move_next())
            dates << displayed->value(QStringLiteral("投稿日")).toDateTime().toString(Qt::ISODate);
        // ISO date strings compare in the same order as the times they hold. Sorting the strings
        // in descending order therefore gives the order the rows must already have.
        QStringList expected = dates;
        std::sort(expected.begin(), expected.end(), std::greater<>());
        QCOMPARE(dates, expected);

        // A key that names no field fails with the engine's error, not with wrong rows.
        apply_sort(*log_rs, QStringLiteral("無い"), SortDirection::ascending);
        // The bad key is not expected to fail in apply_sort. The error comes only when a set is
        // next opened with that sort.
        QVERIFY_THROWS_EXCEPTION(EngineError, log_rs->open_recordset());
    }

    void column_widths_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("hidden");
        // First use: every slot reads 1500.
        QTest::newRow("ID first use") << "ID" << 1500 << 720 << true << false;
        QTest::newRow("BBS first use") << "BBS" << 1500 << 1500 << false << false;
        QTest::newRow("投稿日 first use") << "投稿日" << 1500 << 1500 << false << false;
        QTest::newRow("内容 first use") << "内容" << 1500 << 8895 << false << false;
        QTest::newRow("Flg first use") << "Flg" << 1500 << 0 << false << true;
        // Chosen widths are kept; only the other columns are held at 180.
        QTest::newRow("ID chosen") << "ID" << 1501 << 1501 << true << false;
        QTest::newRow("ID narrow") << "ID" << 100 << 100 << true << false;
        QTest::newRow("内容 chosen") << "内容" << 4000 << 4000 << false << false;
        // Below 180 a column is raised to 180, but ID is exempt: its narrow 100 above is kept.
        QTest::newRow("題名 narrow") << "題名" << 100 << 180 << false << false;
        QTest::newRow("題名 never saved (0)") << "題名" << 0 << 180 << false << false;
        // Flg and DelFlag take 0.01 twips, whatever was saved: nothing of them shows.
        QTest::newRow("Flg saved wide") << "Flg" << 3000 << 0 << false << true;
        QTest::newRow("DelFlag") << "DelFlag" << 1500 << 0 << false << true;
        // The caption is matched without regard to letter case, so "delflag" is DelFlag and "id"
        // is ID.
        QTest::newRow("DelFlag saved narrow") << "delflag" << 100 << 0 << false << true;
        QTest::newRow("caption case ignored") << "id" << 1500 << 720 << true << false;
    }
    void column_widths() {
        QFETCH(QString, caption);
        QFETCH(int, saved);
        QFETCH(int, width);
        QFETCH(bool, locked);
        QFETCH(bool, hidden);
        // column_width takes only the caption and the saved slot value. It returns the width in
        // twips and whether the column is locked or hidden.
        const ColumnWidth column = column_width(caption, saved);
        QCOMPARE(column.twips, width);
        QCOMPARE(column.locked, locked);
        QCOMPARE(column.hidden, hidden);
    }

    void resized_widths_data() {
        QTest::addColumn<double>("dragged");
        QTest::addColumn<int>("kept");
        // A dragged width of 180 or more is kept, rounded to a whole twip; anything smaller
        // becomes 180.
        QTest::newRow("narrower than 180") << 45.0 << 180;
        QTest::newRow("zero") << 0.0 << 180;
        QTest::newRow("just under") << 179.4 << 180;
        QTest::newRow("180") << 180.0 << 180;
        QTest::newRow("wide") << 2400.0 << 2400;
        // Halves round to the even neighbour: 2400.5 goes down to 2400, and 2401.5 goes up to
        // 2402.
        QTest::newRow("half to even, down") << 2400.5 << 2400;
        QTest::newRow("half to even, up") << 2401.5 << 2402;
    }
    void resized_widths() {
        QFETCH(double, dragged);
        QFETCH(int, kept);
        QCOMPARE(resized_column_width(dragged), kept);
    }

    void font_sizes_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("large");
        QTest::addColumn<int>("mid");
        QTest::addColumn<int>("small");
        // font_size_for returns an optional, and the test reads an empty one as 0 through
        // value_or.
        QTest::addColumn<int>("size");  // 0: no size
        QTest::newRow("large from the options") << 1 << 20 << 12 << 8 << 20;
        QTest::newRow("middle from the options") << 2 << 20 << 12 << 8 << 12;
        QTest::newRow("small from the options") << 3 << 20 << 12 << 8 << 8;
        // A zero option means unset, and then a fixed size applies: 14 for choice 1, 11 for 2 and
        // 9 for 3.
        QTest::newRow("large unset") << 1 << 0 << 12 << 8 << 14;
        QTest::newRow("middle unset") << 2 << 20 << 0 << 8 << 11;
        QTest::newRow("small unset") << 3 << 20 << 12 << 0 << 9;
        // Choice 0 gives no size, and so does any choice outside 1 to 3.
        QTest::newRow("dialog") << 0 << 20 << 12 << 8 << 0;
        QTest::newRow("unknown choice") << 4 << 20 << 12 << 8 << 0;
    }
    void font_sizes() {
        QFETCH(int, choice);
        QFETCH(int, large);
        QFETCH(int, mid);
        QFETCH(int, small);
        QFETCH(int, size);
        QCOMPARE(font_size_for(choice, large, mid, small).value_or(0), size);
    }
};

QTEST_GUILESS_MAIN(DataSheetRulesTest)
#include "data_sheet_rules_test.moc"
