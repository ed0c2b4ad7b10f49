// Choosing the database to open, with the opening itself scripted: the open loop at start
// ends, drops what cannot be opened and never puts an empty path into the history; a
// failed switch brings back the database that was open before.
#include "logwin/database_opening.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>
#include <algorithm>

#include "support/scripted_prompts.h"
#include "support/temp_database.h"

using namespace tobrin;
using tobrin::test::AppFolder;
using tobrin::test::ScriptedPrompts;

namespace {

// Searches every slot of the history, empty ones included, for an exact match of the path.
bool in_history(const tobrin::History& history, const QString& path) {
    return std::find(history.begin(), history.end(), path) != history.end();
}
}  // namespace

class DatabaseOpeningTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls init before every test function, so each test starts from fresh folders and
    // settings and from empty scripted results.
    void init() {
        // A new AppFolder per test replaces the previous one, so files copied or removed in one
        // test never reach the next.
        m_home = std::make_unique<AppFolder>();
        QVERIFY(QDir().mkpath(m_home->data_folder()));
        m_settings = SettingRec();
        m_settings.DataHld = m_home->data_folder();
        m_settings.TensouHld = m_home->transfer_folder();
        // A current index of -1 means no database is open. Otherwise it indexes the history slot
        // of the open database.
        m_current = -1;
        m_prompts = ScriptedPrompts();
        m_opened.clear();
        m_failing.clear();
        m_foreign.clear();
        m_closes = 0;
    }

    void default_database_that_fails_ends_the_loop() {
        const QString a = data("a.mdb");
        const QString b = data("b.mdb");
        m_settings.history[0] = a;
        m_settings.history[1] = b;
        // Both history entries fail, and so does the default database tried after them. The loop
        // must then give up instead of retrying.
        m_failing = {a, b, data("log.mdb")};
        DatabaseChoice choice = make_choice();
        QVERIFY(!open_start_database(choice));
        QCOMPARE(m_opened, QStringList({a, b, data("log.mdb")}));
        QCOMPARE(m_current, -1);
        QVERIFY(m_settings.history[0].isEmpty());
    }

    // Entries outside the data folder are emptied; the default database stands in for the
    // first of them, and once it failed the entries behind are still tried.
    void entries_behind_a_failed_default_are_tried() {
        const QString outside1 = m_home->file("elsewhere/one.mdb");
        const QString outside2 = m_home->file("elsewhere/two.mdb");
        const QString c = data("c.mdb");
        m_settings.history[0] = outside1;
        m_settings.history[1] = outside2;
        m_settings.history[2] = c;
        // The default database is made from the template so that it exists on disk, yet the
        // scripted opener is told to fail it.
        QVERIFY(QFile::copy(m_home->file("Log.org"), data("log.mdb")));
        m_failing = {data("log.mdb")};
        DatabaseChoice choice = make_choice();
        QVERIFY(open_start_database(choice));
        // Neither outside entry ever reaches the opener: only the default and c are tried.
        QCOMPARE(m_opened, QStringList({data("log.mdb"), c}));
        // c, the first entry that opens, moves to slot 0, and the slots behind it are left empty.
        QCOMPARE(m_settings.history[0], c);
        QVERIFY(m_settings.history[1].isEmpty());
        QCOMPARE(m_current, 0);
    }

    void file_that_is_not_a_log_database_leaves_no_empty_slot() {
        const QString a = data("a.mdb");
        const QString b = data("b.mdb");
        m_settings.history[0] = a;
        m_settings.history[1] = b;
        // For this path the opener clears the path and fails, which is how a file that is not a
        // log database is scripted.
        m_foreign = {a};
        DatabaseChoice choice = make_choice();
        QVERIFY(open_start_database(choice));
        QCOMPARE(m_opened, QStringList({a, b}));
        // b closes the gap left by a, so slot 0 is not left empty.
        QCOMPARE(m_settings.history[0], b);
        QVERIFY(m_settings.history[1].isEmpty());
        QCOMPARE(m_current, 0);
    }

    void folder_check_names_the_unusable_folders_data() {
        QTest::addColumn<bool>("transfer_ok");
        QTest::addColumn<bool>("data_ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("both usable") << true << true << "";
        QTest::newRow("transfer") << false << true
                                  << "転送ホルダ のドライブが存在しません。確認してください。";
        // The names of both unusable folders are joined with no separator in front of the rest of
        // the message.
        QTest::newRow("both, run together")
            << false << false
            << "転送ホルダデータホルダ のドライブが存在しません。確認してください。";
    }
    void folder_check_names_the_unusable_folders() {
        QFETCH(bool, transfer_ok);
        QFETCH(bool, data_ok);
        QFETCH(QString, message);
        // The parent folder does not exist, so the last level of each folder set below cannot be
        // made.
        const QString missing_parent = m_home->file("no/such/");
        if (!transfer_ok) m_settings.TensouHld = missing_parent + "loghld/";
        if (!data_ok) m_settings.DataHld = missing_parent + "data/";
        QCOMPARE(check_start_folders(m_settings, m_prompts), message);
        QCOMPARE(m_prompts.texts(), message.isEmpty() ? QStringList() : QStringList(message));
        // The last level is made when its parent exists.
        QCOMPARE(QDir(m_home->file("loghld")).exists(), transfer_ok);
    }

    void failed_switch_reopens_the_database_open_before() {
        // The chosen file is an older entry of the history: the switch takes it to the
        // front, and its removal must not make another entry look like the old one.
        const QString x = data("x.mdb");
        const QString y = data("y.mdb");
        const QString z = data("z.mdb");
        m_settings.history[0] = z;
        m_settings.history[1] = y;
        m_settings.history[2] = x;
        // Slot 2 holds x, so x counts as the open database.
        m_current = 2;  // x is open
        m_failing = {y};
        DatabaseChoice choice = make_choice();
        QString chosen = y;
        QVERIFY(QFile::copy(m_home->file("Log.org"), y));
        const SwitchResult result = switch_database(choice, chosen);
        QCOMPARE(result.outcome, SwitchOutcome::Failed);
        QVERIFY(result.previous_reopened);
        // The open database is closed once before the chosen one is tried.
        QCOMPARE(m_closes, 1);
        // The failed y is tried first, then x is opened again, and nothing else is opened.
        QCOMPARE(m_opened, QStringList({y, x}));
        // The current index must follow x to whatever slot it holds after y was taken out.
        QCOMPARE(m_settings.history[m_current], x);
        QVERIFY(!in_history(m_settings.history, y));
    }

    void switch_without_template_keeps_empty_paths_out_of_the_history() {
        // Without the template a new database cannot be made from it.
        QVERIFY(QFile::remove(m_home->file("Log.org")));
        const QString x = data("x.mdb");
        m_settings.history[0] = x;
        m_current = 0;
        DatabaseChoice choice = make_choice();
        QString chosen = data("new.mdb");
        const SwitchResult result = switch_database(choice, chosen);
        QCOMPARE(result.outcome, SwitchOutcome::Failed);
        QVERIFY(result.previous_reopened);
        // switch_database clears the path it was handed when the switch fails this way.
        QVERIFY(chosen.isEmpty());
        QCOMPARE(m_prompts.texts().size(), 1);
        QVERIFY(m_prompts.texts().first().startsWith(QStringLiteral("Log.org　がありません。")));
        // new.mdb never reaches the opener: the only open is the reopening of x.
        QCOMPARE(m_opened, QStringList({x}));
        QCOMPARE(m_settings.history[0], x);
        QVERIFY(m_settings.history[1].isEmpty());
        QCOMPARE(m_current, 0);
    }

  private:
    QString data(const QString& name) const { return m_home->data_file(name); }

    // The choice binds the fixture's settings, current index and prompts. The scripted opener
    // records every path it is given and returns 1 for a failure or 0 for a success, and the close
    // callback only counts its calls.
    DatabaseChoice make_choice() {
        return DatabaseChoice{m_settings,
                              m_current,
                              nullptr,
                              m_prompts,
                              [this](QString& path) {
                                  m_opened << path;
                                  // The foreign check runs before the failing check, so a path in
                                  // both sets comes back cleared.
                                  if (m_foreign.contains(path)) {
                                      path.clear();
                                      return 1;
                                  }
                                  return m_failing.contains(path) ? 1 : 0;
                              },
                              [this] { ++m_closes; }};
    }

    // Held through a pointer so that init can replace the folder, destroying the one from the
    // previous test.
    std::unique_ptr<AppFolder> m_home;
    SettingRec m_settings;
    int m_current = -1;
    ScriptedPrompts m_prompts;
    QStringList m_opened;
    // Paths the opener is told to fail; the opener only tests membership, so a set is enough.
    QSet<QString> m_failing;
    QSet<QString> m_foreign;
    int m_closes = 0;
};

QTEST_GUILESS_MAIN(DatabaseOpeningTest)
#include "database_opening_test.moc"
