// The overview window over the Log window's database: the chart's bars per board and month,
// the table of boards, a click that shows those messages in the Log window, the redraw
// after the file changed, the command's state without a database, saving the chart.
#include "overview/ui/overview_window.h"

#include <QApplication>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedBarSeries>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/log_window_fixture.h"
#include "logwin/ui/record_view.h"
#include "overview/ui/overview_command.h"
#include "search/ui/search_commands.h"
#include "support/modal_answer.h"
#include "support/sql_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Three boards over 2001 and 2002 beside the board of the fixture (ALPHA-NET, ID 2, no
// messages yet), one format without messages, one message without a date.
const QString archive_sql = QStringLiteral(
    "INSERT INTO format (ID, name) VALUES (3, 'BETA'), (4, 'GAMMA'), (5, 'EMPTY'), (6, 'DELTA');"
    "INSERT INTO ログ (BBS, 番号, 投稿日) VALUES "
    "(6, '1', '2001-01-05 10:00:00'), (6, '2', '2001-01-20 10:00:00'),"
    "(6, '3', '2002-12-31 23:00:00'),"
    "(3, '1', '2001-06-01 00:00:00'), (3, '2', '2002-06-02 00:00:00'),"
    "(3, '3', '2002-06-03 00:00:00'), (3, '4', '2002-06-30 12:00:00'),"
    "(4, '1', '2002-01-10 08:00:00'), (4, '2', NULL);");

QList<qreal> values_of(const QBarSet* set) {
    QList<qreal> values;
    for (int i = 0; i < set->count(); ++i) values << set->at(i);
    return values;
}

void click_toolbar(LogWindow& log, const QString& key) {
    LogToolbar& toolbar = region<LogToolbar>(log);
    QWidget* button = toolbar.toolbar1()->widgetForAction(toolbar.button(key));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The middle of the bar of set `set_index` for month `month` as the view shows it.
QPoint bar_centre(OverviewWindow& window, size_t set_index, int month) {
    QChart* chart = window.chart_view()->chart();
    auto* series = qobject_cast<QStackedBarSeries*>(chart->series().value(0));
    qreal below = 0;
    for (size_t s = 0; s < set_index; ++s) below += window.chart().sets[s]->at(month);
    const qreal height = window.chart().sets[set_index]->at(month);
    const QPointF at = chart->mapToPosition(QPointF(month, below + height / 2), series);
    return window.chart_view()->mapFromScene(chart->mapToScene(at));
}

QString counter(LogWindow& log) { return region<RecordView>(log).count_text()->text(); }

}  // namespace

class OverviewWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_fixture;
    QString m_path;

    LogWindow& log() { return m_fixture->log(); }
    OverviewCommand& command() { return region<OverviewCommand>(log()); }

    // Opens the overview with the toolbar's button and waits for its chart.
    OverviewWindow& open_overview() {
        QSignalSpy drawn(&command(), &OverviewCommand::overview_drawn);
        click_toolbar(log(), QStringLiteral("overview"));
        OverviewWindow* window = command().window();
        if (!window) qFatal("the overview did not open");
        if (!drawn.wait(10000)) qFatal("the overview was not drawn");
        return *window;
    }

  private slots:
    void init() {
        m_fixture = std::make_unique<WindowFixture>();
        m_path = m_fixture->make_database(QStringLiteral("log.mdb"));
        exec_sql(m_path, archive_sql);
        m_fixture->open();
        install_search_commands(log());
        install_overview_command(log());
    }
    void cleanup() { m_fixture.reset(); }

    // One bar set per board with dated messages, in name order; a value per month from the
    // first to the last month, empty months 0; the time axis labelled by year.
    void chart_has_a_set_per_board_and_a_bar_per_month() {
        OverviewWindow& window = open_overview();
        QCOMPARE(window.windowTitle(), QStringLiteral("概要"));
        QVERIFY(window.isVisible());
        const std::vector<QBarSet*>& sets = window.chart().sets;
        QStringList labels;
        for (const QBarSet* set : sets) labels << set->label();
        QCOMPARE(labels, (QStringList{"BETA", "DELTA", "GAMMA"}));

        QList<qreal> delta(24, 0), beta(24, 0), gamma(24, 0);
        delta[0] = 2;
        delta[23] = 1;
        beta[5] = 1;
        beta[17] = 3;
        gamma[12] = 1;  // the message without a date is in no month
        QCOMPARE(values_of(sets[0]), beta);
        QCOMPARE(values_of(sets[1]), delta);
        QCOMPARE(values_of(sets[2]), gamma);

        auto* axis = window.chart_view()->findChild<QCategoryAxis*>(QStringLiteral("month_axis"));
        if (!axis)
            axis = qobject_cast<QCategoryAxis*>(
                window.chart_view()->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->categoriesLabels(), (QStringList{"2001年", "2002年"}));
        QCOMPARE(axis->endValue(QStringLiteral("2001年")), 11.5);
        QCOMPARE(window.chart_view()->chart()->legend()->isVisible(), true);
        QCOMPARE(bar_tooltip(sets[0]->label(), QStringLiteral("2002-06"), 3),
                 QStringLiteral("BETA\n2002年6月\n3 件"));
        QCOMPARE(window.status_line()->text(),
                 QStringLiteral("メッセージ %1 件（BBS %2、%3 か月）").arg(9).arg(6).arg(24));
    }

    // Every format is a row, those without messages with 0; the table sorts by the column
    // whose header is clicked.
    void table_lists_every_format_and_sorts() {
        OverviewWindow& window = open_overview();
        QTableWidget* table = window.board_table();
        auto rows = [table] {
            QStringList out;
            for (int r = 0; r < table->rowCount(); ++r)
                out << QStringLiteral("%1 %2 %3 %4")
                           .arg(table->item(r, 0)->text(), table->item(r, 1)->text(),
                                table->item(r, 2)->text(), table->item(r, 3)->text());
            return out;
        };
        QCOMPARE(rows(), (QStringList{"ALPHA-NET 0  ", "BETA 4 2001/06/01 2002/06/30",
                                      "DELTA 3 2001/01/05 2002/12/31", "EMPTY 0  ",
                                      "GAMMA 2 2002/01/10 2002/01/10", "検索結果一覧 0  "}));
        QHeaderView* header = table->horizontalHeader();
        const QPoint count_header(header->sectionViewportPosition(1) + header->sectionSize(1) / 2,
                                  header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, count_header);
        QStringList counts;
        for (int r = 0; r < table->rowCount(); ++r) counts << table->item(r, 1)->text();
        // Sorted by number, not by text, in one direction or the other.
        const QStringList ascending{"0", "0", "0", "2", "3", "4"};
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());
        QVERIFY2(counts == ascending || counts == descending, qPrintable(counts.join(' ')));
    }

    // A click on a bar shows exactly that board's messages of that month in the Log window,
    // as a search result: the toolbar's search reset shows all again. A click on a row shows
    // all of the board's, the one without a date included.
    void a_click_shows_those_messages_in_the_log_window() {
        OverviewWindow& window = open_overview();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy drawn(&command(), &OverviewCommand::overview_drawn);
        QTest::mouseClick(window.chart_view()->viewport(), Qt::LeftButton, {},
                          bar_centre(window, 0, 17));  // BETA, June 2002
        QCOMPARE(counter(log()), QStringLiteral("1/3"));
        QCOMPARE(
            log().session().log_rs->filter(),
            QStringLiteral("[BBS] = 3 AND [投稿日] >= #2002/06/01# AND [投稿日] < #2002/07/01#"));
        QCOMPARE(region<RecordView>(log()).text2(1)->text(), QStringLiteral("2"));

        QTest::mouseClick(window.chart_view()->viewport(), Qt::LeftButton, {},
                          bar_centre(window, 1, 0));  // DELTA, January 2001
        QCOMPARE(counter(log()), QStringLiteral("1/2"));

        click_toolbar(log(), QStringLiteral("clear"));
        QCOMPARE(counter(log()), QStringLiteral("1/9"));

        QTableWidget* table = window.board_table();
        const int gamma =
            table->findItems(QStringLiteral("GAMMA"), Qt::MatchExactly).value(0)->row();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualItemRect(table->item(gamma, 1)).center());
        QCOMPARE(counter(log()), QStringLiteral("1/2"));
        // Clicks filter; they never change the file, so nothing is counted again.
        QCoreApplication::processEvents();
        QVERIFY(!command().is_counting());
        QCOMPARE(drawn.count(), 0);
    }

    // ＬＯＧ作成 on a capture stores messages of May 1999: the chart is drawn again from then.
    void redraws_after_log_creation() {
        OverviewWindow& window = open_overview();
        QSignalSpy drawn(&command(), &OverviewCommand::overview_drawn);
        QGuiApplication::clipboard()->setText(board_capture(1, 3));
        click_toolbar(log(), QStringLiteral("start"));
        QCOMPARE(m_fixture->prompts.texts(), QStringList{"登録 : 3　重複 : 0"});
        QVERIFY(drawn.wait(10000));
        const ArchiveOverview& overview = *window.overview();
        QCOMPARE(overview.months.first(), QStringLiteral("1999-05"));
        QCOMPARE(overview.months.size(), 44);
        QCOMPARE(window.chart().sets[0]->label(), QStringLiteral("ALPHA-NET"));
        QCOMPARE(window.chart().sets[0]->at(0), 3.0);
        QCOMPARE(overview.total, 12);
    }

    // Without a database the command is off and the window says why; opening one brings
    // both back with a fresh count.
    void follows_closing_and_opening_the_database() {
        OverviewWindow& window = open_overview();
        LogToolbar& toolbar = region<LogToolbar>(log());
        log().close_database();
        QTRY_VERIFY(!m_fixture->action(Command::menu_overview)->isEnabled());
        QVERIFY(!toolbar.button(QStringLiteral("overview"))->isEnabled());
        QCOMPARE(window.status_line()->text(), QStringLiteral("データベースが開かれていません。"));
        QVERIFY(!window.overview());

        QSignalSpy drawn(&command(), &OverviewCommand::overview_drawn);
        QString path = m_path;
        log().switch_database(path);
        QTRY_VERIFY(m_fixture->action(Command::menu_overview)->isEnabled());
        QVERIFY(drawn.wait(10000));
        QCOMPARE(window.overview()->total, 9);
    }

    // An empty database: an empty chart and a line saying so.
    void an_empty_database_draws_an_empty_chart() {
        exec_sql(m_path, QStringLiteral("DELETE FROM ログ"));
        OverviewWindow& window = open_overview();
        QVERIFY(window.chart().sets.empty());
        QCOMPARE(window.status_line()->text(),
                 QStringLiteral("このデータベースにはメッセージがありません。"));
        QCOMPARE(window.board_table()->rowCount(), 6);
    }

    void saves_the_chart_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << "menu_save_png"
                             << "chart";
        QTest::newRow("svg") << "menu_save_svg"
                             << "chart";
    }
    void saves_the_chart() {
        QFETCH(QString, item);
        QFETCH(QString, name);
        OverviewWindow& window = open_overview();
        const QString typed = m_fixture->home() + QLatin1Char('/') + name;
        const bool svg = item.endsWith(QLatin1String("svg"));
        const QString saved = typed + (svg ? QStringLiteral(".svg") : QStringLiteral(".png"));
        {
            ModalAnswer answer = answer_next_modal<QFileDialog>(
                QStringLiteral("Save As"), [typed](QFileDialog* dialog) {
                    auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QVERIFY(box);
                    box->setText(typed);
                    static_cast<QDialog*>(dialog)->accept();
                });
            window.action(item)->trigger();
        }
        QVERIFY2(QFile::exists(saved), qPrintable(saved));
        if (svg) {
            const QByteArray text = file_bytes(saved);
            QVERIFY(text.contains("<svg"));
            QVERIFY(text.contains("BETA"));
        } else {
            const QImage image(saved);
            QCOMPARE(image.size(), window.chart_view()->size() * window.devicePixelRatio());
        }
        QVERIFY(m_fixture->prompts.texts().isEmpty());
    }
};

QTEST_MAIN(OverviewWindowTest)
#include "overview_window_test.moc"
