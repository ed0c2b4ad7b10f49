// The database session of the Log window inside a real main window: the opening at start
// over a temporary application folder, switching databases, refusing files that are not
// log databases without touching them, the caption and the Activate handler.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

#include "app/app_state.h"
#include "app/ui/main_window.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/open_panel.h"
#include "logwin/ui/record_view.h"
#include "options/ui/optionset_dialog.h"
#include "platform/paths.h"
#include "platform/storage/database.h"
#include "platform/ui/data_control.h"
#include "support/modal_answer.h"
#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Linear search with std::find over every history slot; a path counts as present only when some
// slot holds exactly the same string, so one that differs in case or separators counts as absent.
bool in_history(const tobrin::History& history, const QString& path) {
    return std::find(history.begin(), history.end(), path) != history.end();
}

// Expected prompt for a file that could not be opened: the path, a full-width space, then the
// message with a bare CR as line break; tests compare it whole against the recorded prompt texts.
QString cannot_open(const QString& path) {
    return path + QStringLiteral("　を開くことができません。\r確認して下さい。");
}

// Expected prompt for a file that opens as a database but is refused as a log database, in the
// same layout of path, full-width space and CR-separated message as cannot_open.
QString not_tobrin(const QString& path) {
    return path + QStringLiteral("　はＴｏｂｒｉｎファイルではありません。\r確認して下さい。");
}

// Tables of a log database except that ログ has no field BBS.
const char* const log_without_bbs =
    "CREATE TABLE \"ログ\" (\"ID\" INTEGER PRIMARY KEY, \"題名\" VARCHAR(255));"
    "CREATE TABLE \"format\" (\"ID\" INTEGER PRIMARY KEY, \"name\" VARCHAR(50));"
    "CREATE TABLE \"名称\" (\"id\" SMALLINT, \"名称\" VARCHAR(50));";

}  // namespace

// init gives each test a fresh temporary application folder and cleanup removes it, so history,
// settings and database files never carry over from one test to the next.
class DatabaseSessionTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void first_start_creates_the_folders_and_the_default_database();
    void unopenable_history_entries_are_dropped_until_one_opens();
    void history_head_not_directly_in_the_data_folder_is_not_reopened_data();
    void history_head_not_directly_in_the_data_folder_is_not_reopened();
    void missing_folders_and_template_leave_the_window_without_a_database();
    void switch_refuses_files_that_are_not_log_databases_data();
    void switch_refuses_files_that_are_not_log_databases();
    void switch_refuses_a_wrong_extension();
    void switch_creates_a_missing_file_and_names_it_in_the_caption_data();
    void switch_creates_a_missing_file_and_names_it_in_the_caption();
    void log_table_without_indexes_gets_them();
    void activate_hands_back_the_format_editors_text_once();
    void activate_runs_when_the_window_becomes_active_again();
    void close_database_releases_everything();

  private:
    // Starts the main window and the Log window; `prepare` runs after the settings were
    // read and before the Log window's load.
    void start(const std::function<void()>& prepare = {});
    // Path of a file in the data subfolder of the temporary application folder, where the default
    // log.mdb is expected.
    QString data_file(const QString& name) const { return m_home->filePath("data/" + name); }
    // Caption checks read the main window's title, not the Log window's.
    QString caption() const { return m_main->windowTitle(); }

    // Owns the temporary application folder; cleanup resets it only after the main window is gone,
    // so the window's database file is released before the folder is deleted.
    std::unique_ptr<QTemporaryDir> m_home;
    AppState m_state;
    // Records the prompt texts instead of showing them; start hands its address to the Log window
    // before load, so messages raised while opening a database are captured too.
    ScriptedPrompts m_prompts;
    std::unique_ptr<MainWindow> m_main;
    // The main window owns the Log window through its child window; this raw pointer is only a
    // handle and is cleared in cleanup.
    LogWindow* m_log = nullptr;
};

void DatabaseSessionTest::init() {
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The environment variable sets the application folder to the temporary directory; it must be
    // set before start builds the main window, which reads the folders.
    qputenv("TOBRIN_HOME", QFile::encodeName(m_home->path()));
    // Every test gets the template as Log.org; created databases are compared byte for byte
    // against it, and one test removes it to see the missing-template path.
    QVERIFY(QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), m_home->filePath("Log.org")));
    // Fresh state and prompt script per test, so history and answers from an earlier test cannot
    // leak in.
    m_state = AppState();
    m_prompts = ScriptedPrompts();
}

void DatabaseSessionTest::cleanup() {
    // The main window goes first so its windows and database are torn down before the folder
    // holding the files is removed.
    m_main.reset();
    m_log = nullptr;
    m_home.reset();
}

void DatabaseSessionTest::start(const std::function<void()>& prepare) {
    // Settings go to an INI file inside the temporary folder, keeping the tests off the real
    // settings store.
    auto store = std::make_unique<QSettings>(m_home->filePath("store.ini"), QSettings::IniFormat);
    m_main = std::make_unique<MainWindow>(m_state, std::move(store), app_folders());
    // load reads the settings into m_state; prepare runs afterwards so history or folder values
    // set by a test replace what was just read instead of being overwritten by it.
    m_main->load();
    if (prepare) prepare();
    m_log = new LogWindow(m_state, m_main.get());
    // Prompts are set before load because load is where the history is opened and messages are
    // raised.
    m_log->set_prompts(&m_prompts);
    QMdiSubWindow* window = m_main->add_child_window(m_log);
    m_log->load();
    m_main->show();
    window->show();
    // Runs the Activate handler once by hand, as happens when the window becomes active.
    m_log->activate();
}

void DatabaseSessionTest::first_start_creates_the_folders_and_the_default_database() {
    start();
    QVERIFY(QDir(m_home->filePath("data")).exists());
    QVERIFY(QDir(m_home->filePath("loghld")).exists());
    const QString log = data_file("log.mdb");
    // Byte equality with the template shows the default database is created as a plain copy of it.
    QCOMPARE(file_bytes(log), file_bytes(m_home->filePath("Log.org")));
    QCOMPARE(m_state.setting_rec.history[0], log);
    QCOMPARE(m_state.current_db_index, 0);
    QCOMPARE(region<DataControl>(*m_log).database_name(), log);
    // A database in the data folder appears in the caption by its name without extension, inside
    // brackets and with a trailing space.
    QCOMPARE(caption(), QStringLiteral("Tobrin [ log ] "));
    QCOMPARE(region<RecordView>(*m_log).count_text()->text(), QStringLiteral("0/0"));
    QCOMPARE(m_log->window_state().record_count(), qint64(0));
    const QComboBox* combo = region<RecordView>(*m_log).combo1();
    // The combo holds an empty first entry and then the results-list entry, exactly two.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QString());
    QCOMPARE(combo->itemText(1), QStringLiteral("検索結果一覧"));
    QCOMPARE(m_prompts.texts(), QStringList());
}

// History entries are tried from slot 0 onward; each one that cannot be used raises one prompt and
// is dropped until one opens.
void DatabaseSessionTest::unopenable_history_entries_are_dropped_until_one_opens() {
    QVERIFY(QDir(m_home->path()).mkpath("data"));
    const QString garbage = data_file("garbage.mdb");
    const QString missing = data_file("missing.mdb");
    const QString foreign = data_file("foreign.mdb");
    const QString good = data_file("good.mdb");
    // Thirty-one bytes of text repeated twenty times give a 620-byte file that is not SQLite.
    write_file(garbage, QByteArray("this is not a database at all\r\n").repeated(20));
    // Opens as SQLite and has the log tables, but ログ lacks BBS, so it is refused as not a log
    // database rather than as unopenable.
    exec_sql(foreign, log_without_bbs);
    QVERIFY(QFile::copy(m_home->filePath("Log.org"), good));
    // Contents are taken before start so the test can show both refused files are left unchanged.
    const QByteArray garbage_bytes = file_bytes(garbage);
    const QByteArray foreign_bytes = file_bytes(foreign);

    start([&] {
        History& history = m_state.setting_rec.history;
        // A default-constructed History empties every slot, so only the four entries set here are
        // tried.
        history = History();
        history[0] = garbage;
        history[1] = missing;
        history[2] = foreign;
        history[3] = good;
    });

    // One prompt per refused entry in slot order; the missing file gets the same message as the
    // garbage file, and the good file raises none.
    QCOMPARE(m_prompts.texts(),
             QStringList({cannot_open(garbage), cannot_open(missing), not_tobrin(foreign)}));
    // The good file ends up in slot 0 with slot 1 empty, so the refused entries were removed from
    // the history, not just passed over.
    QCOMPARE(m_state.setting_rec.history[0], good);
    QVERIFY(m_state.setting_rec.history[1].isEmpty());
    QCOMPARE(m_state.current_db_index, 0);
    QCOMPARE(caption(), QStringLiteral("Tobrin [ good ] "));
    QCOMPARE(file_bytes(garbage), garbage_bytes);
    QCOMPARE(file_bytes(foreign), foreign_bytes);
    // Starting does not create a missing history entry, unlike switching, which does.
    QVERIFY(!QFile::exists(missing));
}

void DatabaseSessionTest::history_head_not_directly_in_the_data_folder_is_not_reopened_data() {
    // Both rows point at a valid log database that is not directly inside the data folder.
    QTest::addColumn<QString>("head");  // relative to the application folder
    QTest::newRow("subfolder of the data folder") << "data/sub/old.mdb";
    QTest::newRow("outside the data folder") << "elsewhere/old.mdb";
}

void DatabaseSessionTest::history_head_not_directly_in_the_data_folder_is_not_reopened() {
    QFETCH(QString, head);
    const QString head_path = m_home->filePath(head);
    // QFile::copy does not create folders, so the parent is made first.
    QVERIFY(QDir().mkpath(QFileInfo(head_path).path()));
    QVERIFY(QFile::copy(m_home->filePath("Log.org"), head_path));
    QVERIFY(QDir(m_home->path()).mkpath("data"));
    const QString other = data_file("other.mdb");
    QVERIFY(QFile::copy(m_home->filePath("Log.org"), other));

    start([&] {
        m_state.setting_rec.history = History();
        m_state.setting_rec.history[0] = head_path;
        m_state.setting_rec.history[1] = other;
    });

    // Instead of the head or the valid other.mdb in slot 1, the default log.mdb is opened and put
    // in front; other.mdb keeps slot 1 and no prompt is shown.
    QCOMPARE(region<DataControl>(*m_log).database_name(), data_file("log.mdb"));
    QCOMPARE(m_state.setting_rec.history[0], data_file("log.mdb"));
    QCOMPARE(m_state.setting_rec.history[1], other);
    QVERIFY(!in_history(m_state.setting_rec.history, head_path));
    QCOMPARE(m_prompts.texts(), QStringList());
}

void DatabaseSessionTest::missing_folders_and_template_leave_the_window_without_a_database() {
    // Without the template there is nothing to create the default database from.
    QVERIFY(QFile::remove(m_home->filePath("Log.org")));
    // The options dialog opens after the folder message; its close box stores nothing.
    int options_opened = 0;
    // Handler for the next modal options dialog: counts it and closes it by its close box.
    const ModalAnswer closed = answer_next_modal<OptionsetDialog>(QStringLiteral("オプション"),
                                                                  [&](OptionsetDialog* dialog) {
                                                                      ++options_opened;
                                                                      dialog->close();
                                                                  });
    // Set after the settings are read, so the folder check at load sees a transfer folder that
    // does not exist.
    start([&] { m_state.setting_rec.TensouHld = m_home->filePath("no/such/loghld/"); });
    QCOMPARE(options_opened, 1);
    // The setting is unchanged, so closing the dialog stored nothing.
    QCOMPARE(m_state.setting_rec.TensouHld, m_home->filePath("no/such/loghld/"));
    const QStringList texts = m_prompts.texts();
    // Exactly two prompts: the folder message first, then the missing-template message, of which
    // only the start is fixed here.
    QCOMPARE(texts.size(), 2);
    QCOMPARE(texts[0], QStringLiteral("転送ホルダ のドライブが存在しません。確認してください。"));
    QVERIFY(texts[1].startsWith(QStringLiteral("Log.org　がありません。\r")));
    // An index of -1 and an empty slot 0 mean no database is open.
    QCOMPARE(m_state.current_db_index, -1);
    QVERIFY(m_state.setting_rec.history[0].isEmpty());
    QVERIFY(region<DataControl>(*m_log).database_name().isEmpty());
    QVERIFY(!m_log->session().is_open());
    // With no database open the caption has no bracketed name.
    QCOMPARE(caption(), QStringLiteral("Tobrin"));
}

void DatabaseSessionTest::switch_refuses_files_that_are_not_log_databases_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("foreign");  // a database of another program, not a broken file
    QTest::newRow("not a database") << "garbage" << false;
    QTest::newRow("empty file") << "empty" << false;
    // A foreign SQLite file without the log tables counts as unopenable, not as foreign; only the
    // row with a ログ table lacking BBS expects the not-a-log-database message.
    QTest::newRow("SQLite file of another program") << "other tables" << false;
    QTest::newRow("log table without BBS") << "no BBS" << true;
}

void DatabaseSessionTest::switch_refuses_files_that_are_not_log_databases() {
    QFETCH(QString, kind);
    QFETCH(bool, foreign);
    start();
    const QString path = data_file("refused.mdb");
    if (kind == "garbage") write_file(path, QByteArray("PK\x03\x04 some archive, not SQLite"));
    if (kind == "empty") write_file(path, QByteArray());
    if (kind == "other tables")
        exec_sql(path, "CREATE TABLE t (a, b); INSERT INTO t VALUES (1, 2);");
    if (kind == "no BBS") exec_sql(path, log_without_bbs);
    // Contents before the switch, to show the refused file is left unchanged.
    const QByteArray before = file_bytes(path);

    // A separate variable is passed to switch_database, leaving path as written for the
    // comparisons below.
    QString chosen = path;
    m_log->switch_database(chosen);

    QCOMPARE(m_prompts.texts(), QStringList(foreign ? not_tobrin(path) : cannot_open(path)));
    QCOMPARE(file_bytes(path), before);
    QVERIFY(!in_history(m_state.setting_rec.history, path));
    // The database open before is open again, and no empty slot is left in front.
    QCOMPARE(region<DataControl>(*m_log).database_name(), data_file("log.mdb"));
    QCOMPARE(m_state.current_db_index, 0);
    QCOMPARE(m_state.setting_rec.history[0], data_file("log.mdb"));
    QVERIFY(m_state.setting_rec.history[1].isEmpty());
    QCOMPARE(caption(), QStringLiteral("Tobrin [ log ] "));
}

void DatabaseSessionTest::switch_refuses_a_wrong_extension() {
    start();
    QString chosen = data_file("notes.txt");
    m_log->switch_database(chosen);
    QCOMPARE(m_prompts.texts(),
             QStringList(data_file("notes.txt") +
                         QStringLiteral("\r拡張子が違います。データファイルではありません｡")));
    // The extension is checked before anything else: a missing .txt is not created, and the
    // previous database stays open.
    QVERIFY(!QFile::exists(data_file("notes.txt")));
    QCOMPARE(region<DataControl>(*m_log).database_name(), data_file("log.mdb"));
    QVERIFY(m_log->session().is_open());
}

void DatabaseSessionTest::switch_creates_a_missing_file_and_names_it_in_the_caption_data() {
    QTest::addColumn<QString>("file");  // relative to the application folder
    QTest::addColumn<bool>("in_data_folder");
    // The capital-extension row shows the .mdb check ignores case.
    QTest::newRow("capital extension") << "data/NEW.MDB" << true;
    QTest::newRow("outside the data folder") << "elsewhere/far.mdb" << false;
}

void DatabaseSessionTest::switch_creates_a_missing_file_and_names_it_in_the_caption() {
    QFETCH(QString, file);
    QFETCH(bool, in_data_folder);
    start();
    const QString path = m_home->filePath(file);
    // The test makes the parent folder; switch_database then creates the missing file itself.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QString chosen = path;
    m_log->switch_database(chosen);

    QCOMPARE(m_prompts.texts(), QStringList());
    // The new file is a copy of the template and goes to slot 0, pushing the previous database to
    // slot 1.
    QCOMPARE(file_bytes(path), file_bytes(m_home->filePath("Log.org")));
    QCOMPARE(m_state.setting_rec.history[0], path);
    QCOMPARE(m_state.setting_rec.history[1], data_file("log.mdb"));
    QCOMPARE(m_state.current_db_index, 0);
    QCOMPARE(region<DataControl>(*m_log).database_name(), path);
    // Inside the data folder the caption shows the complete base name, e.g. data/NEW.MDB gives
    // NEW; outside it shows the full path without its last four characters, e.g.
    // …/elsewhere/far.mdb gives …/elsewhere/far.
    const QString name = in_data_folder ? QFileInfo(path).completeBaseName() : path.chopped(4);
    QCOMPARE(caption(), QStringLiteral("Tobrin [ ") + name + QStringLiteral(" ] "));
    QCOMPARE(region<RecordView>(*m_log).count_text()->text(), QStringLiteral("0/0"));
}

void DatabaseSessionTest::log_table_without_indexes_gets_them() {
    start();
    const QString path = data_file("bare.mdb");
    // ID is a plain INTEGER, not a primary key, and the table has no index at all.
    exec_sql(path,
             "CREATE TABLE \"ログ\" (\"ID\" INTEGER, \"BBS\" SMALLINT, \"番号\" VARCHAR(50),"
             " \"題名\" VARCHAR(255), \"投稿者\" VARCHAR(255), \"フロム\" VARCHAR(255),"
             " \"投稿日\" DATETIME, \"内容\" LONGTEXT, \"Flg\" BOOLEAN NOT NULL DEFAULT 0);"
             "INSERT INTO \"ログ\" (\"ID\", \"投稿日\") VALUES (1, '1999-05-12 10:00:00'),"
             " (2, '1999-05-12 10:00:00');"
             "CREATE TABLE \"format\" (\"ID\" INTEGER PRIMARY KEY, \"name\" VARCHAR(50));"
             "CREATE TABLE \"名称\" (\"id\" SMALLINT, \"名称\" VARCHAR(50));");
    QString chosen = path;
    m_log->switch_database(chosen);
    QCOMPARE(m_prompts.texts(), QStringList());
    QCOMPARE(caption(), QStringLiteral("Tobrin [ bare ] "));
    // Two records with the first one current show as 1/2.
    QCOMPARE(region<RecordView>(*m_log).count_text()->text(), QStringLiteral("1/2"));

    // Closed first so the indexes are read from the file through a separate connection.
    m_log->close_database();
    const std::unique_ptr<Database> db = Database::open(path);
    QStringList found;
    for (const IndexInfo& index : db->indexes(QStringLiteral("ログ")))
        found << QStringLiteral("%1(%2)%3")
                     .arg(index.name, index.fields.join(','),
                          index.primary || index.unique ? "!" : "");
    // Sorted so the comparison does not depend on the order in which indexes are listed.
    found.sort();
    // Switching added exactly two indexes: a unique one on ID and a plain one on 投稿日.
    QCOMPARE(found, QStringList({"ID(ID)!", "投稿日(投稿日)"}));
}

void DatabaseSessionTest::activate_hands_back_the_format_editors_text_once() {
    start();
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    // Text handed back from the format editor, waiting for the next Activate.
    m_state.returned_clipboard_text = QStringLiteral("見本のテキスト");
    m_log->activate();
    QCOMPARE(clipboard->text(), QStringLiteral("見本のテキスト"));
    // Activate puts the text on the clipboard and empties the field, so a later Activate leaves
    // the clipboard alone.
    QVERIFY(m_state.returned_clipboard_text.isEmpty());
    clipboard->setText(QStringLiteral("after"));
    m_log->activate();
    QCOMPARE(clipboard->text(), QStringLiteral("after"));
}

// Activate runs when the Log window becomes the active child again: after another child
// and after a modal dialog, not after a message box or when the application gets the focus
// back from another program. The open panel, closed by the user, stays closed meanwhile.
void DatabaseSessionTest::activate_runs_when_the_window_becomes_active_again() {
    // Built like start, but the main window is shown and made active before the Log window exists,
    // which is then opened through show_log_window.
    auto store = std::make_unique<QSettings>(m_home->filePath("store.ini"), QSettings::IniFormat);
    m_main = std::make_unique<MainWindow>(m_state, std::move(store), app_folders());
    m_main->load();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    m_log = show_log_window(*m_main);
    m_log->set_prompts(&m_prompts);
    QMdiArea* area = m_main->mdi_area();
    // Right after show_log_window the Log window is the active child.
    QMdiSubWindow* log_child = area->activeSubWindow();
    QCOMPARE(log_child->widget(), m_log);
    // Another child, shown and activated as every child of the application is.
    QMdiSubWindow* other_child = m_main->add_child_window(new QWidget);
    other_child->show();
    // Switching away and back before the spy exists, so these activations are not counted.
    area->setActiveSubWindow(other_child);
    area->setActiveSubWindow(log_child);
    // Each emission of column_widths_requested is counted as one run of Activate.
    QSignalSpy activations(m_log, &LogWindow::column_widths_requested);
    QWidget* panel = region<OpenPanel>(*m_log).sspanel4();
    // With no database open, the open panel is hidden here; the checks below show when Activate
    // brings it back.
    m_log->close_database();
    QVERIFY(!panel->isVisible());

    // The application loses the focus to another program and gets it back, as the
    // desktop tells it.
    QApplication::setActiveWindow(nullptr);
    // Sent directly to the application to imitate the desktop taking the focus away and giving it
    // back.
    QEvent away(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &away);
    QApplication::processEvents();
    QEvent back(QEvent::ApplicationActivate);
    QCoreApplication::sendEvent(qApp, &back);
    QApplication::setActiveWindow(m_main.get());
    QApplication::processEvents();
    QCOMPARE(activations.count(), 0);
    QVERIFY(!panel->isVisible());

    // A message box asked for by the window.
    QMessageBox box(m_main.get());
    // A zero-delay timer accepts the box once its event loop runs, so exec returns without input.
    QTimer::singleShot(0, &box, &QMessageBox::accept);
    box.exec();
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    QCOMPARE(activations.count(), 0);

    // Another child, then the Log window again: Activate offers the open panel.
    area->setActiveSubWindow(other_child);
    // Leaving the Log window does not run Activate.
    QCOMPARE(activations.count(), 0);
    area->setActiveSubWindow(log_child);
    QCOMPARE(activations.count(), 1);
    QVERIFY(panel->isVisible());
    // Closed by its STOP button: the focus stays in the Log window.
    QTest::mouseClick(region<OpenPanel>(*m_log).command1(1), Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QCOMPARE(area->activeSubWindow(), log_child);

    // A modal dialog of the application, closed: the window is active again.
    QDialog dialog(m_main.get());
    // The dialog is accepted only after it has become active, so the main window really loses
    // activation, unlike with the message box.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.accept();
    });
    dialog.exec();
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    // Activation arrives through queued events after the main window is active again, so the count
    // is polled until it reaches 2.
    QTRY_COMPARE(activations.count(), 2);
    QVERIFY(panel->isVisible());
}

void DatabaseSessionTest::close_database_releases_everything() {
    start();
    m_log->close_database();
    QVERIFY(!m_log->session().is_open());
    // All three recordsets are released as well as the session.
    QVERIFY(!m_log->session().log_rs && !m_log->session().format_rs && !m_log->session().name_rs);
    QVERIFY(region<DataControl>(*m_log).database_name().isEmpty());
    QCOMPARE(region<DataControl>(*m_log).recordset(), nullptr);
    // A closed database is one file that can be renamed and deleted.
    QVERIFY(QFile::rename(data_file("log.mdb"), data_file("moved.mdb")));
    QVERIFY(QFile::remove(data_file("moved.mdb")));
}

QTEST_MAIN(DatabaseSessionTest)
#include "database_session_test.moc"
