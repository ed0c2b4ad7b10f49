// The full-text index in the Log window: an archive without one gets it built while the
// window stays usable, its progress on the toolbar's status line; searches meanwhile read
// every message and give the same answer; unticking the option in オプション removes it.
#include "logwin/ui/index_keeper.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "db/log_index.h"
#include "logwin/ui/log_window_fixture.h"
#include "options/ui/optionset_dialog.h"
#include "search/matching_ids.h"
#include "support/log_index_state.h"
#include "support/modal_answer.h"
#include "support/sql_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

class IndexKeeperTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_fixture;
    QString m_path;

    // The window's database log.mdb with five steps of messages to index; every tenth tells
    // of モデム in some form.
    void make_archive() {
        m_fixture = std::make_unique<WindowFixture>();
        m_path = m_fixture->make_database(QStringLiteral("log.mdb"));
        exec_sql(m_path,
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                 "INSERT INTO \"ログ\" (\"BBS\", \"題名\", \"内容\") SELECT 1, 's' || i, "
                 "CASE i % 10 WHEN 0 THEN 'ﾓﾃﾞﾑの話' || i ELSE 'ほかの話' || i END FROM n");
    }

  private slots:
    void init() { make_archive(); }
    void cleanup() { m_fixture.reset(); }

    void an_archive_without_an_index_gets_one_with_a_progress_line() {
        // Held off (as the fixture has it) until the window stands: the first step is the test's.
        m_fixture->open();
        QCOMPARE(log_index_state(m_path), IndexState::Absent);
        auto* keeper = m_fixture->log().findChild<IndexKeeper*>();
        QLabel* line = m_fixture->control<QLabel>(QStringLiteral("IndexStatus"));
        QVERIFY(keeper && line);
        QVERIFY(!line->isVisible());

        m_fixture->state.setting_rec.searchIndex = 1;
        keeper->step();
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("検索用の索引を作成中… 20%"));
        QCOMPARE(log_index_state(m_path), IndexState::Building);

        // While it is built, a search reads every message: the same 500 are found.
        SearchConditions c;
        c.boxes[0].text = QStringLiteral("もでむ");
        QCOMPARE(
            matching_ids(*m_fixture->log().document().session().log_db, c, std::nullopt, QString())
                .size(),
            size_t(500));

        QTRY_COMPARE(log_index_state(m_path), IndexState::Ready);
        QTRY_VERIFY(!line->isVisible());
        const auto db = Database::open(m_path);
        QCOMPARE(matching_ids(*db, c, std::nullopt, QString()).size(), size_t(500));
    }

    void unticking_the_option_removes_the_index() {
        m_fixture->state.setting_rec.searchIndex = 1;
        m_fixture->open();
        QTRY_COMPARE(log_index_state(m_path), IndexState::Ready);
        const ModalAnswer accepted = answer_next_modal<OptionsetDialog>(
            QStringLiteral("オプション"), [](OptionsetDialog* dialog) {
                auto* tabs = dialog->findChild<QTabWidget*>();
                QTabBar* bar = tabs->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
                QCOMPARE(tabs->currentIndex(), 3);
                auto* keep = dialog->findChild<QCheckBox*>(QStringLiteral("CheckIndex"));
                QVERIFY(keep->isChecked());
                QTest::mouseClick(keep, Qt::LeftButton, {}, QPoint(8, keep->height() / 2));
                QVERIFY(!keep->isChecked());
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command2(0)")),
                                  Qt::LeftButton);
            });
        m_fixture->action(Command::menu_option)->trigger();
        QCOMPARE(m_fixture->state.setting_rec.searchIndex, 0);
        QTRY_COMPARE(log_index_state(m_path), IndexState::Absent);
        QCOMPARE(
            query_number(m_path, "SELECT count(*) FROM sqlite_master WHERE name LIKE '%索引%'"), 0);
    }
};

QTEST_MAIN(IndexKeeperTest)
#include "index_keeper_test.moc"
