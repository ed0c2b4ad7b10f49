// The Log window driven by a random user: clicks, shift- and ctrl-clicks on the data sheet,
// cells edited with F2, typing in the header boxes and the body box, the navigation arrows,
// sorting, searching, the sheet's copy / move / delete, new records, the line width, other
// databases and the window closed and opened again. A model of what every stored message
// must hold is compared with both databases after every step, so an edit that lands in
// another message or goes missing fails the run; the failing run is then replayed on fresh
// windows and shortened to the fewest steps that still fail.
//
// MONKEY_SEED and MONKEY_STEPS run one seed instead of the fixed ones; MONKEY_REPLAY=file
// replays the steps of a file (one step a line, as the report prints them);
// MONKEY_STEPS_FILE=file writes each step there before it runs, so a run that crashes can be
// replayed; MONKEY_CRASH_SHRINK=file shortens the steps of a crashed run, replaying them in
// child processes; MONKEY_SHRINK_RUNS bounds the replays of the shortening (0: none);
// MONKEY_TRACE=1 prints every step; MONKEY_WITHOUT leaves kinds of steps out;
// MONKEY_KEEP_GOING=1 runs on past the first difference.
#include "log_window_monkey.h"

#include <sqlite3.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <cstdio>
#include <memory>

#include "log_window_fixture.h"
#include "maint/ui/maint_commands.h"
#include "search/ui/search_commands.h"
#include "support/sql_fixture.h"

using namespace tobrin;
using namespace tobrin::test;
using namespace tobrin::test::monkey;

namespace {

// The data sheet's columns.
constexpr int id_column = 0;
// Maps a step's field key to the sheet column that a click or the Home-and-Right keys reach. Only
// "subject" and "number" are named here, so "poster" and any other key fall to column 4. Column 0
// is where row_id reads a row's ID.
int sheet_column(const QString& field) {
    if (field == "subject") return 2;
    if (field == "number") return 3;
    return 4;  // poster
}

// Header boxes Text2(i) by field.
int header_box(Field field) {
    // Gives i for the header box Text2(i) that a field is typed into. Text2(0) is the box shown_id
    // reads the ID from, and every field not listed here goes to box 5.
    switch (field) {
        case number:
            return 1;
        case date:
            return 2;
        case subject:
            return 3;
        case poster:
            return 4;
        default:
            return 5;
    }
}

// These names double as the stems of the "<name>.mdb" files add_database creates, the texts of the
// tree nodes switch_db clicks, and the targets a move is sent to.
const QString main_db = QStringLiteral("log");
const QString other_db = QStringLiteral("other");

// Every row of ログ, read with SQLite directly so the engine cannot agree with itself.
std::map<int64_t, Row> read_rows(const QString& path, QString* error) {
    std::map<int64_t, Row> rows;
    sqlite3* db = nullptr;
    // The file is opened read-only, so the comparison never writes to a file the window also
    // holds. SQLite may still hand back a handle on failure, and sqlite3_close takes it. The
    // caller then gets an empty map with the error set.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        *error = QStringLiteral("cannot open ") + path;
        sqlite3_close(db);
        return rows;
    }
    // A read waits up to 5000 ms for a lock held by the window's own connection, instead of
    // failing with SQLITE_BUSY at once.
    sqlite3_busy_timeout(db, 5000);
    const char* sql =
        "SELECT ID, BBS, \"番号\", \"題名\", \"投稿者\", \"フロム\", \"投稿日\", \"内容\" "
        "FROM \"ログ\"";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return rows;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        // Column f + 1 fills field f, because ID is column 0. The SELECT's column order after ID
        // must therefore follow the Field numbering, or one field's stored text would be compared
        // with another's.
        for (int f = 0; f < field_count; ++f) {
            // A NULL column is skipped rather than read as text, so that field keeps a null
            // string, unlike an empty stored text. The move plan tells a message without a board
            // from one with a board by that null.
            if (sqlite3_column_type(statement, f + 1) == SQLITE_NULL) continue;
            row[f] = QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, f + 1)));
        }
        rows[sqlite3_column_int64(statement, 0)] = row;
    }
    // When stepping stops on an error, the rows read so far are still returned next to the
    // message, so a caller must look at the error before trusting the map.
    if (rc != SQLITE_DONE) *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The stored form of the dates the steps type ("y/m/d h:mm").
QString stored_date(const QString& typed) {
    // Turns a typed date into the form the database holds, padding month, day and hour to two
    // digits: "2003/4/7 9:05" becomes "2003-04-07 09:05:00". Text not in that form gives an empty
    // string, which type_header reports instead of offering it.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2}) (\\d{1,2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(typed);
    if (!m.hasMatch()) return QString();
    return QStringLiteral("%1-%2-%3 %4:%5:00")
        .arg(m.captured(1))
        .arg(m.captured(2).toInt(), 2, 10, QChar(u'0'))
        .arg(m.captured(3).toInt(), 2, 10, QChar(u'0'))
        .arg(m.captured(4).toInt(), 2, 10, QChar(u'0'))
        .arg(m.captured(5));
}

// A body as stored: the box gives single line breaks.
QString stored_body_of(QString shown) { return shown.replace(u'\n', QStringLiteral("\r\n")); }

// Lets the posted work of the last input run, as the event loop does between a user's actions.
void settle() {
    // Three rounds let work posted while handling the previous round run as well. Deletions
    // requested with deleteLater are not performed by processEvents at this level, so they are
    // sent explicitly, and a last round handles whatever those deletions posted.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// A user clicks a window before working in it: the window manager activates it.
void bring_forward(QWidget* widget) {
    // Returns at once when the window is already active. Activation is awaited for up to five
    // seconds; when it does not come, only a warning is printed and the step goes on.
    QWidget* top = widget->window();
    if (QApplication::activeWindow() == top) return;
    top->activateWindow();
    if (!QTest::qWaitForWindowActive(top, 5000))
        qWarning("monkey: %s did not become active", qPrintable(top->objectName()));
}

// Closes every visible modal window; true when there was one (a step left it open).
bool close_open_modals() {
    // Loops because closing one modal can uncover another beneath it. A dialog is ended with
    // done(Rejected), which also ends its exec loop. Other widgets get close(), and one that
    // ignores the close is hidden so the loop moves on. An active modal that is already hidden
    // ends the loop.
    bool closed = false;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!modal->isVisible()) break;
        closed = true;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        if (modal->isVisible()) modal->hide();
    }
    return closed;
}

// Answers the first modal dialog that runs its own loop while this object lives.
class AnyModalAnswer {
  public:
    // The loop level at construction marks the caller's own loop. Every 10 ms the timer looks for
    // a visible modal QDialog, but answers only when the loop level is deeper than that mark. At
    // that point the dialog's exec is running and the timer fires from inside it, because the code
    // that opened the dialog is blocked there. The answer runs once, and the timer stops with it
    // or with the object.
    explicit AnyModalAnswer(std::function<void(QDialog*)> answer)
        : m_answer(std::move(answer)), m_level(QThread::currentThread()->loopLevel()) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (m_done || !dialog || !dialog->isVisible() ||
                QThread::currentThread()->loopLevel() <= m_level)
                return;
            m_done = true;
            m_timer.stop();
            m_answer(dialog);
        });
        m_timer.start();
    }
    bool answered() const { return m_done; }

  private:
    std::function<void(QDialog*)> m_answer;
    int m_level;
    bool m_done = false;
    QTimer m_timer;
};

// One simulated user on a fresh application folder: two databases, the Log window, the
// model of both databases.
class Session {
  public:
    // The two databases differ in size, in the letters of their subjects and posters, and in the
    // year of their dates, so a copied or moved message shows where it came from. Both are filled
    // before the window opens, and m_open starts at the log database.
    Session() {
        add_database(main_db, 12, 's', 'p', 2000);
        add_database(other_db, 4, 't', 'q', 2001);
        open_window();
    }
    // The window is closed as a user closes it before it is destroyed, so its close handling runs.
    // The final settle delivers deferred deletions before the session's members go.
    ~Session() {
        if (m_fixture.window) m_fixture.window->close();
        m_fixture.window.reset();
        settle();
    }

    // Runs a step as the user does it; false when it does not apply now (nothing was done).
    bool run(const Step& step, QString* note);
    // Compares both databases with the model; settles what the model allowed.
    std::vector<Difference> check();
    // A step for the window as it is now.
    Step generate(Rng& rng);
    // generate draws through this function and drops the kinds MONKEY_WITHOUT names.
    Step generate_any(Rng& rng);
    // The texts of the message boxes since the last call.
    QStringList new_prompts() {
        // Input prompts are marked "input: ", and carriage returns become spaces so each box fits
        // on one trace line. Clearing the fixture's list makes the next call return only the boxes
        // of the next step.
        QStringList texts;
        QList<RecordedPrompt>& all = m_fixture.prompts.prompts;
        for (const RecordedPrompt& p : all)
            texts << (p.input ? QStringLiteral("input: ") : QString()) +
                         QString(p.text).replace(QChar(13), u' ');
        all.clear();
        return texts;
    }
    // What the window shows: the ID in Text2(0) and the counter.
    QString shown() {
        auto* counter = find<QLineEdit>("CountText");
        const std::optional<int64_t> id = shown_id();
        return QStringLiteral("shows %1, counter %2")
            .arg(id ? QString::number(*id) : QStringLiteral("no record"),
                 counter ? counter->text() : QString());
    }

  private:
    LogWindow& log() { return *m_fixture.window; }
    template <typename T>
    T* find(const char* name) {
        // With no window, as between the close and the reopening in a reopen step, every lookup
        // gives null instead of failing.
        return m_fixture.window ? m_fixture.window->findChild<T*>(QString::fromUtf8(name))
                                : nullptr;
    }
    QTableView* grid() { return find<QTableView>("DBGrid1"); }
    // grid() is dereferenced unchecked here, so callers test sheet_shown first.
    QAbstractItemModel* sheet() { return grid()->model(); }
    bool sheet_shown() { return grid() && grid()->isVisible(); }
    // A hidden sheet counts as empty. generate_any then offers no row click, cell edit or pop-up
    // menu, and those steps refuse to run.
    int sheet_rows() { return sheet_shown() ? sheet()->rowCount() : 0; }
    LogFile& open_db() { return m_dbs[m_open]; }

    // The window opened as the application opens it, with the commands other subsystems
    // hook into it: the one place that installs them.
    void open_window() {
        // The search and maintenance commands are installed on every window this opens, the first
        // and each reopened one alike, so a reopen step gives the same menus as the start.
        m_fixture.open();
        install_search_commands(*m_fixture.window);
        install_maint_commands(*m_fixture.window);
        settle();
    }

    // Creates the file through the fixture and looks up the ID of board_name in format, so the
    // rows belong to that board. It then inserts count messages with IDs 1 to count. The model is
    // read back from the file afterwards rather than built from the SQL, so it starts from what
    // was actually stored.
    void add_database(const QString& name, int count, char subject, char poster, int year) {
        LogFile db;
        db.name = name;
        db.path = m_fixture.make_database(name + QStringLiteral(".mdb"));
        db.board_id = query_number(
            db.path, QStringLiteral("SELECT ID FROM format WHERE name = '%1'").arg(board_name));
        // Dates out of ID order, so that sorting by date moves the rows. (QString::arg would
        // take printf's "%02d" for its own markers.)
        const QString sql =
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < @count) "
                "INSERT INTO \"ログ\" (ID, BBS, \"番号\", \"題名\", \"投稿者\", \"フロム\", "
                "\"投稿日\", \"内容\", Flg) "
                "SELECT i, @board, i, '@subject' || i, '@poster' || (i % 5), NULL, "
                "printf('%04d-%02d-%02d 10:00:00', @year, 1 + i % 3, 1 + (i * 7) % 25), "
                "'body ' || i || char(13, 10) || 'second line', 0 FROM n")
                .replace("@count", QString::number(count))
                .replace("@board", QString::number(db.board_id))
                .replace("@subject", QString(QChar(subject)))
                .replace("@poster", QString(QChar(poster)))
                .replace("@year", QString::number(year));
        // For i = 1 in the log database the row is ID 1, subject "s1", poster "p1" and date
        // 2000-02-08 10:00:00 (month 1 + 1 % 3, day 1 + 7 % 25). For i = 3 the date is 2000-01-22,
        // earlier than i = 1, so a date sort reorders rows. フロム stays NULL, and each body has two
        // lines joined by CR LF.
        exec_sql(db.path, sql);
        // As with AUTOINCREMENT, the next stored row takes one more than the larger of the table's
        // largest ID and its recorded sequence. next_id predicts that ID, and the model hands out
        // the same IDs for new records, copies and moves.
        db.next_id = 1 + std::max(query_number(db.path, "SELECT max(ID) FROM ログ"),
                                  query_number(db.path,
                                               "SELECT seq FROM sqlite_sequence "
                                               "WHERE name = 'ログ'"));
        QString error;
        // The read error is not looked at here. An unreadable file leaves the model empty, and the
        // first check reports the error through its own read.
        for (const auto& [id, row] : read_rows(db.path, &error)) db.messages[id] = message_of(row);
        m_dbs[name] = db;
    }

    // A box that is missing, empty or holds anything but a number gives no ID, so typing into a
    // blank record offers nothing to the model.
    std::optional<int64_t> shown_id() {
        auto* box = find<QLineEdit>("Text2(0)");
        bool ok = false;
        const int64_t id = box ? box->text().toLongLong(&ok) : 0;
        if (!ok) return std::nullopt;
        return id;
    }
    // The ID is parsed from the text in column 0. A row that shows none yields nullopt, which
    // edit_cell and pop report as "blank-row".
    std::optional<int64_t> row_id(int row) {
        bool ok = false;
        const int64_t id = sheet()->index(row, id_column).data().toString().toLongLong(&ok);
        if (!ok) return std::nullopt;
        return id;
    }
    // The rows the user selected, as the sheet's commands take them: range by range.
    QList<int> selected_rows() {
        // A selection holds one range per block of selected cells, so a row can occur in more than
        // one range; it is listed once, at its first place. Ranges are read in the selection's own
        // order and each from top to bottom. This is the order the move plan and the copies of a
        // pop step follow.
        QList<int> rows;
        for (const QItemSelectionRange& range : grid()->selectionModel()->selection())
            for (int row = range.top(); row <= range.bottom(); ++row)
                if (!rows.contains(row)) rows.append(row);
        return rows;
    }
    // The centre of a cell, scrolled into view as the user scrolls to it.
    QPoint cell_centre(int row, int column) {
        // scrollTo comes first because visualRect of an off-screen row lies outside the viewport,
        // and a click there would hit nothing.
        const QModelIndex index = sheet()->index(row, column);
        grid()->scrollTo(index);
        return grid()->visualRect(index).center();
    }
    // offer is used for text typed into the header and body boxes, which the window stores at a
    // moment the step cannot see. set, below, is used for a sheet cell committed with Enter. An ID
    // the model does not hold becomes an "unknown-message" difference, and no model entry is made.
    void offer(int64_t id, Field field, const QString& value) {
        auto it = open_db().messages.find(id);
        if (it == open_db().messages.end()) {
            m_problems.push_back(
                {"unknown-message",
                 QStringLiteral("the window shows message %1, which %2 does not hold")
                     .arg(id)
                     .arg(m_open)});
            return;
        }
        it->second.fields[field].offer(value);
    }
    void set(int64_t id, Field field, const QString& value) {
        auto it = open_db().messages.find(id);
        if (it == open_db().messages.end()) {
            m_problems.push_back(
                {"unknown-message",
                 QStringLiteral("the sheet edits message %1, which %2 does not hold")
                     .arg(id)
                     .arg(m_open)});
            return;
        }
        it->second.fields[field].set(value);
    }

    bool click_row(const Step& s);
    bool edit_cell(const Step& s, QString* note);
    bool type_header(const Step& s, QString* note);
    bool type_body(const Step& s);
    bool search(const Step& s);
    bool search_clear(const Step& s);
    bool pop(const Step& s, QString* note);
    void move_selected(const std::vector<int64_t>& chosen, const QString& target_name,
                       const std::function<void()>& act, QString* note);
    bool switch_db(const Step& s);

    WindowFixture m_fixture;
    // Keyed by database name: each file's model together with its path, board ID and next ID.
    std::map<QString, LogFile> m_dbs;
    // The database the model takes the window to show; only switch_db changes it.
    QString m_open = main_db;
    bool m_left_everything = false;      // the step closed the database: every record was left
    std::vector<Difference> m_problems;  // found while running the step
};

// Each branch first checks that its control exists and is visible or enabled, and returns false
// otherwise without sending any input. A step recorded as not done therefore changed nothing, and
// the shortening can drop it. With the window gone, no step applies.
bool Session::run(const Step& s, QString* note) {
    if (!m_fixture.window) return false;
    switch (s.act) {
        case Act::click_row:
            return click_row(s);
        case Act::edit_cell:
            return edit_cell(s, note);
        case Act::type_header:
            return type_header(s, note);
        case Act::type_body:
            return type_body(s);
        case Act::arrow: {
            // The arrow buttons are children of Data1 named after the step's how: first, previous,
            // next or last.
            auto* data1 = find<QWidget>("Data1");
            auto* button = data1 ? data1->findChild<QToolButton*>(s.how) : nullptr;
            if (!button || !button->isVisible()) return false;
            bring_forward(button);
            QTest::mouseClick(button, Qt::LeftButton);
            settle();
            return true;
        }
        case Act::sort_key: {
            // Option2(0) to Option2(4), drawn by generate_any below 5, pick the sort key.
            auto* option =
                find<QRadioButton>(qPrintable(QStringLiteral("Option2(%1)").arg(s.index)));
            if (!option || !option->isVisible()) return false;
            bring_forward(option);
            QTest::mouseClick(option, Qt::LeftButton);
            settle();
            return true;
        }
        case Act::sort_direction: {
            // The direction items are triggered directly rather than through a menu. Any how other
            // than "desc" sorts ascending.
            auto* item = find<QAction>(s.how == "desc" ? "menu_sort_des" : "menu_sort_ase");
            if (!item || !item->isEnabled()) return false;
            item->trigger();
            settle();
            return true;
        }
        case Act::sheet: {
            auto* item = find<QAction>("menu_list");
            if (!item || !item->isEnabled()) return false;
            bring_forward(grid());
            item->trigger();
            settle();
            return true;
        }
        case Act::search:
            return search(s);
        case Act::search_clear:
            return search_clear(s);
        case Act::pop:
            return pop(s, note);
        case Act::new_record: {
            auto* item = find<QAction>("menu_new_rec");
            if (!item || !item->isEnabled()) return false;
            bring_forward(grid());
            item->trigger();
            settle();
            // The model gets an empty message under next_id, the ID the database is expected to
            // give it. next_id then moves on, so later copies and moves take the IDs after it.
            LogFile& db = open_db();
            db.messages[db.next_id++] = message_of(Row{});
            return true;
        }
        case Act::reflow: {
            auto* item = find<QAction>("menu_mojisu");
            auto* body_box = find<QTextEdit>("RichTextBox1");
            if (!item || !item->isEnabled() || !body_box) return false;
            bring_forward(body_box);
            // The width, 8 to 40 from generate_any, is queued before the item is triggered,
            // because the command asks for it in an input box while it runs.
            m_fixture.prompts.input_answers.enqueue(QString::number(s.index));
            item->trigger();
            settle();
            // The rewrapped text is put into the body box: an edit of the shown record.
            if (const std::optional<int64_t> id = shown_id())
                offer(*id, body, stored_body_of(body_box->toPlainText()));
            return true;
        }
        case Act::switch_db:
            return switch_db(s);
        case Act::reopen:
            // Close and then destroy, each followed by settle, so the close's own work and the
            // deletions finish before a new window opens on the same files. m_left_everything
            // makes the next check strict for every message, the shown one included.
            log().close();
            settle();
            m_fixture.window.reset();
            settle();
            open_window();
            m_left_everything = true;
            return true;
    }
    return false;
}

// Clicks land in the subject column. "shift" and "ctrl" add their modifier, and any other how
// clicks plainly. A row past the sheet's current end makes the step not apply.
bool Session::click_row(const Step& s) {
    if (!sheet_shown() || s.row < 0 || s.row >= sheet_rows()) return false;
    bring_forward(grid());
    const Qt::KeyboardModifiers modifier = s.how == "shift"  ? Qt::ShiftModifier
                                           : s.how == "ctrl" ? Qt::ControlModifier
                                                             : Qt::NoModifier;
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, modifier,
                      cell_centre(s.row, sheet_column("subject")));
    settle();
    return true;
}

// The sheet's cell editor is created inside its viewport, and the first visible line edit there is
// taken as the open editor.
QLineEdit* open_line_editor(QTableView* grid) {
    for (QLineEdit* editor : grid->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) return editor;
    return nullptr;
}

// A row of -1 edits the current row by keys. Home goes to the first column of that row and each
// Right moves one column, so "number" takes three presses and "poster" four.
bool Session::edit_cell(const Step& s, QString* note) {
    if (!sheet_shown()) return false;
    const int column = sheet_column(s.field);
    bring_forward(grid());
    if (s.row >= 0) {
        if (s.row >= sheet_rows()) return false;
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell_centre(s.row, column));
    } else {
        // The current cell's row: Home, then right to the column.
        if (sheet_rows() == 0) return false;
        QTest::keyClick(grid(), Qt::Key_Home);
        for (int k = 0; k < column; ++k) QTest::keyClick(grid(), Qt::Key_Right);
    }
    settle();
    const QModelIndex current = grid()->currentIndex();
    // The click or the keys moved the current record already: the step was done, though the
    // current cell may have left the column (the sheet starts afresh when its row count
    // changed behind it).
    if (!current.isValid() || current.column() != column) {
        *note = QStringLiteral("no current cell in the column");
        return true;
    }
    const std::optional<int64_t> id = row_id(current.row());
    // The ID was read before F2 and the commit, so the model edit goes to the message this row
    // showed when editing began, even if the sheet reorders its rows after Enter.
    QTest::keyClick(grid(), Qt::Key_F2);
    settle();
    QLineEdit* editor = open_line_editor(grid());
    if (!editor) {
        *note = QStringLiteral("F2 opened no editor");
        return true;
    }
    // "replace" selects the whole text so typing overwrites it; otherwise End puts the caret after
    // the text.
    if (s.how == "replace")
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(editor, Qt::Key_End);
    // 番号 holds 50 bytes: a long text is typed over, not lengthened.
    if (editor->text().size() + s.text.size() > 40)
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // With 38 characters shown and 5 to type, 43 > 40, so everything was selected and the 5 typed
    // characters replace it.
    QTest::keyClicks(editor, s.text);
    // The editor's text is read before Enter or Escape, while the editor still exists; it is the
    // value Enter commits.
    const QString value = editor->text();
    const bool enter = s.end == "enter";
    QTest::keyClick(editor, enter ? Qt::Key_Return : Qt::Key_Escape);
    settle();
    *note = QStringLiteral("row %1 shows ID %2")
                .arg(current.row())
                .arg(id ? QString::number(*id) : "none");
    // Escape drops the edit in the editor, so the model is left alone; only Enter records a value.
    if (!enter) return true;
    if (!id) {
        m_problems.push_back(
            {"blank-row", QStringLiteral("the edited row %1 shows no ID").arg(current.row())});
        return true;
    }
    set(*id, *field_of_key(s.field), value);
    return true;
}

// A field key that field_of_key does not know makes the step not apply, as does a box that is
// hidden or read-only.
bool Session::type_header(const Step& s, QString* note) {
    const std::optional<Field> field = field_of_key(s.field);
    if (!field) return false;
    auto* box = find<QLineEdit>(qPrintable(QStringLiteral("Text2(%1)").arg(header_box(*field))));
    if (!box || !box->isVisible() || box->isReadOnly()) return false;
    bring_forward(box);
    // The click at the box's right end, halfway down, gives it focus with the caret after its
    // text.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    settle();
    // A date is always typed over whole and is exempt from the 40-character limit, since the box
    // must hold one complete date for stored_date to read.
    if (s.how == "replace" || *field == date)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(box, Qt::Key_End);
    if (*field != date && box->text().size() + s.text.size() > 40)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, s.text);
    settle();
    // With no record shown, the typing still counts as done, but no message is offered the value.
    const std::optional<int64_t> id = shown_id();
    if (!id) return true;
    QString value = box->text();
    // The date is offered in its stored form, taken from what the box shows after typing rather
    // than from the step's text.
    if (*field == date) {
        value = stored_date(box->text());
        if (value.isEmpty()) {
            *note = QStringLiteral("the date box holds \"%1\"").arg(box->text());
            m_problems.push_back({"harness", *note});
            return true;
        }
    }
    offer(*id, *field, value);
    return true;
}

bool Session::type_body(const Step& s) {
    auto* box = find<QTextEdit>("RichTextBox1");
    if (!box || !box->isVisible()) return false;
    bring_forward(box);
    // A click near the top left of the text area gives the box focus; the keys that follow, not
    // the click, place the caret.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(8, 8));
    settle();
    // Ctrl+A replaces the body, as it also does for any body longer than 200 characters, which
    // keeps bodies short over a long run. Otherwise Ctrl+End moves to the end of the document.
    if (s.how == "replace" || box->toPlainText().size() > 200)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    // Each "|" in the step's text is typed as Return. Appending "ab|c" to "x" leaves "xab", a new
    // line, then "c", which stored_body_of offers as "xab\r\nc".
    for (const QChar c : s.text) {
        if (c == u'|')
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::keyClicks(box, QString(c));
    }
    settle();
    if (const std::optional<int64_t> id = shown_id())
        offer(*id, body, stored_body_of(box->toPlainText()));
    return true;
}

// A search only changes which records the window shows, so the model is left as it is. The next
// check compares against the same model, with a possibly different shown record.
bool Session::search(const Step& s) {
    auto* open = find<QAction>("menu_kenskau");
    if (!open || !open->isEnabled()) return false;
    bring_forward(grid());
    open->trigger();
    settle();
    // If the dialog does not appear, the step counts as not done, even though the menu item was
    // already triggered.
    auto* dialog = find<QWidget>("KensakuFrm");
    if (!dialog || !dialog->isVisible()) return false;
    bring_forward(dialog);
    // Text1(1) is 題名, Text1(2) 投稿者.
    auto* box = dialog->findChild<QLineEdit*>(s.field == "subject" ? "Text1(1)" : "Text1(2)");
    auto* other = dialog->findChild<QLineEdit*>(s.field == "subject" ? "Text1(2)" : "Text1(1)");
    if (!box || !other) return false;
    // The other box is emptied first, so only the chosen field restricts the search.
    if (!other->text().isEmpty()) {
        QTest::mouseClick(other, Qt::LeftButton);
        settle();
        QTest::keyClick(other, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(other, Qt::Key_Delete);
    }
    QTest::mouseClick(box, Qt::LeftButton);
    settle();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, s.text);
    // "or" uses Option1(1), "eq" Option1(2), and "and" or any other how Option1(0). A missing
    // option button leaves the mode as the dialog has it.
    const int mode = s.how == "or" ? 1 : s.how == "eq" ? 2 : 0;
    if (auto* option = dialog->findChild<QRadioButton*>(QStringLiteral("Option1(%1)").arg(mode)))
        QTest::mouseClick(option, Qt::LeftButton);
    // "enter" ends with Return in the box, and any other end clicks SSCommand1. If that button is
    // missing, the search is never started, yet the step still counts as done.
    if (s.end == "enter")
        QTest::keyClick(box, Qt::Key_Return);
    else if (auto* start = dialog->findChild<QPushButton*>("SSCommand1"))
        QTest::mouseClick(start, Qt::LeftButton);
    settle();
    return true;
}

bool Session::search_clear(const Step& s) {
    // "menu" clears through menu_serch_cls; any other how opens the search dialog and clicks its
    // SSCommand7.
    if (s.how == "menu") {
        auto* item = find<QAction>("menu_serch_cls");
        if (!item || !item->isEnabled()) return false;
        item->trigger();
        settle();
        return true;
    }
    auto* open = find<QAction>("menu_kenskau");
    if (!open || !open->isEnabled()) return false;
    open->trigger();
    settle();
    auto* dialog = find<QWidget>("KensakuFrm");
    auto* clear = dialog ? dialog->findChild<QPushButton*>("SSCommand7") : nullptr;
    if (!clear) return false;
    bring_forward(dialog);
    QTest::mouseClick(clear, Qt::LeftButton);
    settle();
    return true;
}

bool Session::pop(const Step& s, QString* note) {
    // The right button selects nothing: any row will do, and the step stays possible when
    // the sheet has fewer rows than when it was drawn.
    if (!sheet_shown() || sheet_rows() == 0) return false;
    // The row is held within the sheet's present rows: row 9 on a sheet of 4 rows right-clicks row
    // 3.
    const int right_clicked = std::clamp(s.row, 0, sheet_rows() - 1);
    bring_forward(grid());
    // The selection is read before the right click, from the rows as the sheet shows them. A
    // selected row without an ID ends the step with a "blank-row" difference before any menu
    // opens.
    std::vector<int64_t> chosen;
    for (int row : selected_rows()) {
        const std::optional<int64_t> id = row_id(row);
        if (!id) {
            m_problems.push_back(
                {"blank-row", QStringLiteral("the selected row %1 shows no ID").arg(row)});
            return true;
        }
        chosen.push_back(*id);
    }
    auto* menu = find<QMenu>("menu_pop");
    const QPoint at = cell_centre(right_clicked, sheet_column("subject"));
    QTest::mouseClick(grid()->viewport(), Qt::RightButton, {}, at);
    // Without a visible menu the step counts as not done, although the right click was already
    // sent.
    if (!menu || !menu->isVisible()) {
        *note = QStringLiteral("no menu: no row selected");
        return false;
    }
    QStringList ids;
    for (int64_t id : chosen) ids << QString::number(id);
    *note = QStringLiteral("selected %1").arg(ids.join(u','));
    // "copy" picks the copy item, any how starting with "delete" the delete item, and the rest,
    // the three move kinds, the move item.
    const char* name = s.how == "copy"              ? "menu_pop_cpy"
                       : s.how.startsWith("delete") ? "menu_pop_del"
                                                    : "menu_pop_mov";
    auto* item = find<QAction>(name);
    // The item is chosen by clicking its centre in the open menu, as a user does, not by
    // triggering the action.
    const auto choose = [menu, item] {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        settle();
    };
    LogFile& db = open_db();
    // Each selected message still in the model gets a copy under the next ID, in selection order.
    // Copying 4 and then 2 while next_id is 13 expects 4's copy as 13 and 2's copy as 14.
    if (s.how == "copy") {
        choose();
        for (int64_t id : chosen) {
            auto it = db.messages.find(id);
            if (it != db.messages.end()) db.messages[db.next_id++] = copy_of(it->second);
        }
    } else if (s.how.startsWith("delete")) {
        // The answer to the confirmation box is queued before the item is chosen, because the box
        // is asked while the command runs. Only a yes takes the selected messages out of the
        // model.
        const bool yes = s.how == "delete-yes";
        m_fixture.prompts.box_answers.enqueue(yes ? box_answer::yes : box_answer::no);
        choose();
        if (yes)
            for (int64_t id : chosen) db.messages.erase(id);
    } else {
        // "move-other" targets whichever database is not open, "move-same" the open one, and
        // "move-cancel" an empty name, which cancels the file chooser.
        const QString target = s.how == "move-other"  ? (m_open == main_db ? other_db : main_db)
                               : s.how == "move-same" ? m_open
                                                      : QString();
        move_selected(chosen, target, choose, note);
    }
    // Unused queued answers are dropped, so a delete whose box never came cannot answer a box in a
    // later step. The menu is hidden if the choice left it open.
    m_fixture.prompts.box_answers.clear();
    if (menu->isVisible()) menu->hide();
    return true;
}

// 移動 into target ("" : the chooser is cancelled). Which messages a move stores depends on
// their dates, subjects and posters; an edit still pending in a header box may or may not be
// stored first, so both outcomes are allowed.
void Session::move_selected(const std::vector<int64_t>& chosen, const QString& target_name,
                            const std::function<void()>& act, QString* note) {
    // The answer lambda captures these locals by reference. answer is declared after them, so it
    // is destroyed, and its timer stopped, before they are.
    const QString target_file = target_name.isEmpty() ? QString() : target_name + ".mdb";
    bool wrong_dialog = false;
    AnyModalAnswer answer([&](QDialog* dialog) {
        // Any modal other than the SelectFile chooser is rejected and marked, so the step reports
        // a harness difference instead of waiting inside that dialog.
        if (dialog->objectName() != "SelectFile") {
            wrong_dialog = true;
            dialog->reject();
            return;
        }
        // For a cancel, the chooser's redo action is triggered if it has one, and the dialog is
        // rejected if it is still open after that.
        if (target_file.isEmpty()) {
            if (auto* redo = dialog->findChild<QAction*>("redo")) redo->trigger();
            if (dialog->isVisible()) dialog->reject();
            return;
        }
        auto* files = dialog->findChild<QListWidget*>("File1");
        QListWidgetItem* item =
            files ? files->findItems(target_file, Qt::MatchExactly).value(0) : nullptr;
        // The target file must be listed under its exact name, and the dialog must be exposed so
        // the item's rectangle is real before the click.
        if (!item || !QTest::qWaitForWindowExposed(dialog)) {
            wrong_dialog = true;
            dialog->reject();
            return;
        }
        // A double click on the file chooses it and closes the chooser.
        const QPoint at = files->visualItemRect(item).center();
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
        if (dialog->isVisible()) dialog->reject();
    });

    LogFile& source = open_db();
    // A cancel moves nothing, so the model is left as it is; only a chooser that never came is
    // reported.
    if (target_name.isEmpty()) {
        act();
        if (!answer.answered()) m_problems.push_back({"harness", "移動 showed no file chooser"});
        return;
    }
    LogFile& target = m_dbs[target_name];
    // The messages stored, in the order of the selection, with the fields as read: the
    // values the records held before the step, or the newest typed ones.
    const auto plan = [&](bool newest) {
        std::vector<Row> in_target;
        for (const auto& [id, m] : target.messages) {
            Row row;
            for (int f = 0; f < field_count; ++f)
                row[f] = newest ? m.fields[f].newest() : m.fields[f].values.front();
            in_target.push_back(row);
        }
        std::vector<int64_t> moved;
        for (int64_t id : chosen) {
            auto it = source.messages.find(id);
            if (it == source.messages.end()) continue;
            Row row;
            for (int f = 0; f < field_count; ++f)
                row[f] =
                    newest ? it->second.fields[f].newest() : it->second.fields[f].values.front();
            std::optional<QString> board;
            if (!row[bbs].isNull()) {
                // A board unknown to the source's formats is not moved.
                if (row[bbs] != QString::number(source.board_id)) continue;
                board = QString::number(target.board_id);
            }
            if (move_fate(row, board, in_target) != MoveFate::moved) continue;
            row[bbs] = board.value_or(QString());
            in_target.push_back(row);
            moved.push_back(id);
        }
        return moved;
    };
    // There are two plans: one from the values the records held before the step, and one from the
    // newest typed values. A pending header edit may or may not be stored before the move reads
    // the records.
    const std::vector<int64_t> as_read = plan(false);
    const std::vector<int64_t> as_typed = plan(true);
    act();
    if (wrong_dialog || !answer.answered()) {
        m_problems.push_back({"harness", "the file chooser did not offer " + target_file});
        return;
    }
    QString error;
    const std::map<int64_t, Row> left = read_rows(source.path, &error);
    std::vector<int64_t> moved;
    // What moved is what left the source file: a selected ID that the model held and the file no
    // longer has.
    for (int64_t id : chosen)
        if (source.messages.count(id) && !left.count(id)) moved.push_back(id);
    // Either plan is accepted. On a mismatch, the report gives the as-read plan as expected, and
    // the model is left unchanged.
    if (moved != as_read && moved != as_typed) {
        const auto list = [](const std::vector<int64_t>& ids) {
            QStringList texts;
            for (int64_t id : ids) texts << QString::number(id);
            return texts.isEmpty() ? QStringLiteral("none") : texts.join(u',');
        };
        m_problems.push_back(
            {"wrong-move", QStringLiteral("移動 into %1 took %2 from %3; expected %4")
                               .arg(target_name, list(moved), m_open, list(as_read))});
        return;
    }
    *note += QStringLiteral("; %1 moved").arg(moved.size());
    // Moved messages enter the target under next_id in selection order. A message that had a board
    // gets the target's board ID, one without keeps its null board, and each leaves the source.
    for (int64_t id : moved) {
        Message copy = copy_of(source.messages[id]);
        const bool boarded = !copy.fields[bbs].values.front().isNull();
        copy.fields[bbs].set(boarded ? QString::number(target.board_id) : QString());
        source.messages.erase(id);
        target.messages[target.next_id++] = copy;
    }
}

// The database nodes are the children of the tree's first top-level item, found by their text. A
// name not among them makes the step not apply.
bool Session::switch_db(const Step& s) {
    auto* tree = find<QTreeWidget>("TreeView1");
    if (!tree || !tree->isVisible() || !tree->topLevelItem(0)) return false;
    QTreeWidgetItem* root = tree->topLevelItem(0);
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->text(0) == s.how) node = root->child(i);
    if (!node) return false;
    bring_forward(tree);
    tree->scrollToItem(node);
    const QRect rect = tree->visualItemRect(node);
    // The click lands 6 pixels in from the item's left edge, at its vertical middle.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(rect.left() + 6, rect.center().y()));
    settle();
    // m_open follows the step even if the tree's current item did not change, and that case
    // becomes a "switch" difference. Either way the records were left, so the next check is strict
    // for all of them.
    m_open = s.how;
    m_left_everything = true;
    if (tree->currentItem() != node)
        m_problems.push_back({"switch", QStringLiteral("%1 was not opened").arg(s.how)});
    return true;
}

std::vector<Difference> Session::check() {
    // Differences found while the step ran come first. m_problems is cleared after the move
    // because a moved-from vector is valid but not known to be empty.
    std::vector<Difference> found = std::move(m_problems);
    m_problems.clear();
    // A pop-up or modal still open is closed here, so the next step starts from the window alone,
    // and each one is reported as a harness difference.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        found.push_back({"harness", "a pop-up menu stayed open"});
    }
    if (close_open_modals()) found.push_back({"harness", "a modal window stayed open"});
    // The shown ID is read once, before the databases, and names the one message that may still
    // hold an unstored edit.
    const std::optional<int64_t> shown = m_fixture.window ? shown_id() : std::nullopt;
    for (auto& [name, db] : m_dbs) {
        QString error;
        const std::map<int64_t, Row> rows = read_rows(db.path, &error);
        if (!error.isEmpty()) {
            found.push_back({"harness", name + ": " + error});
            continue;
        }
        const QString db_name = name;
        // strict is false only for the message the window shows in the open database, whose typed
        // edit may not be stored yet, and not even then if the step left every record. With ID 5
        // shown in log, strict(5) is false for log and true for other.
        const auto strict = [&](int64_t id) {
            return m_left_everything || db_name != m_open || !shown || *shown != id;
        };
        for (Difference& d : compare(db, rows, strict)) found.push_back(std::move(d));
    }
    // The relaxation after closing or switching lasts for this one check only.
    m_left_everything = false;
    return found;
}

// The list is read once per process, and generation draws again until a step passes it.
Step Session::generate(Rng& rng) {
    // MONKEY_WITHOUT leaves out steps by name or kind ("copy,reopen"), to look past a fault
    // that every run meets first.
    static const QStringList without =
        qEnvironmentVariable("MONKEY_WITHOUT").split(u',', Qt::SkipEmptyParts);
    for (;;) {
        Step s = generate_any(rng);
        // A step is dropped when its first word or its how is listed: "copy" drops copying pop
        // steps and "reopen" drops reopen steps.
        if (!without.contains(step_words(step_text(s)).value(0)) && !without.contains(s.how))
            return s;
    }
}

// Row steps are weighted in only when the sheet shows rows, and body typing only when the body box
// is visible, so a drawn step usually applies.
Step Session::generate_any(Rng& rng) {
    const int rows = sheet_rows();
    auto* body_box = find<QTextEdit>("RichTextBox1");
    const bool body_shown = body_box && body_box->isVisible();
    // The base weights sum to 40. Rows add 30 and a visible body box adds 6, for 76 at most.
    std::vector<std::pair<Act, int>> weights = {
        {Act::type_header, 10},   {Act::arrow, 10},     {Act::sort_key, 3},
        {Act::sort_direction, 2}, {Act::sheet, 5},      {Act::search, 2},
        {Act::search_clear, 2},   {Act::new_record, 2}, {Act::reflow, 2},
        {Act::switch_db, 1},      {Act::reopen, 1},
    };
    if (rows > 0) {
        weights.push_back({Act::click_row, 14});
        weights.push_back({Act::edit_cell, 8});
        weights.push_back({Act::pop, 8});
    }
    if (body_shown) weights.push_back({Act::type_body, 6});
    int total = 0;
    for (const auto& [act, weight] : weights) total += weight;
    // The roll walks the list, subtracting weights as it goes. With a roll of 22, type_header
    // leaves 12, arrow leaves 2, and 2 < 3 picks sort_key.
    int roll = rng.below(total);
    Step s;
    for (const auto& [act, weight] : weights) {
        if (roll < weight) {
            s.act = act;
            break;
        }
        roll -= weight;
    }
    switch (s.act) {
        case Act::click_row:
            s.row = rng.below(rows);
            s.how = rng.pick<QString>({"plain", "plain", "shift", "ctrl"});
            break;
        case Act::edit_cell:
            // A quarter of cell edits use row -1, which edits the current row by keys instead of
            // clicking a row.
            s.row = rng.chance(25) ? -1 : rng.below(rows);
            s.field = rng.pick<QString>({"subject", "poster", "number"});
            s.how = rng.chance(30) ? "replace" : "append";
            s.text = rng.word(1, 5);
            s.end = rng.chance(15) ? "escape" : "enter";
            break;
        case Act::type_header:
            s.field = rng.pick<QString>(
                {"number", "date", "subject", "subject", "poster", "poster", "from"});
            // Dates are typed over whole, in the "y/m/d h:mm" form stored_date reads. Years run
            // 1995 to 2004, days up to 28, and minutes are padded to two digits, as in "1999/3/17
            // 4:07".
            if (s.field == "date") {
                s.how = "replace";
                s.text = QStringLiteral("%1/%2/%3 %4:%5")
                             .arg(1995 + rng.below(10))
                             .arg(1 + rng.below(12))
                             .arg(1 + rng.below(28))
                             .arg(rng.below(24))
                             .arg(rng.below(60), 2, 10, QChar(u'0'));
            } else {
                s.how = rng.chance(25) ? "replace" : "append";
                s.text = rng.word(1, 5);
            }
            break;
        case Act::type_body:
            s.how = rng.chance(20) ? "replace" : "append";
            s.text = rng.word(1, 8);
            // The "|" is put after at least one character, and type_body types it as Return.
            if (rng.chance(30)) s.text.insert(rng.below(s.text.size()) + 1, u'|');
            break;
        case Act::arrow:
            s.how = rng.pick<QString>({"first", "previous", "previous", "next", "next", "last"});
            break;
        case Act::sort_key:
            s.index = rng.below(5);
            break;
        case Act::sort_direction:
            s.how = rng.pick<QString>({"asc", "desc"});
            break;
        case Act::search: {
            s.field = rng.pick<QString>({"subject", "poster"});
            s.how = rng.pick<QString>({"and", "and", "or", "eq"});
            s.end = rng.pick<QString>({"button", "enter"});
            // A stored word, or its start.
            std::vector<QString> words;
            // Words come from the first values of that field in the open database's model, so a
            // search mostly matches a stored message. Half the time only its first one or two
            // characters are kept. An empty model gives "s1", and a word trimmed to nothing
            // becomes "s".
            const Field f = *field_of_key(s.field);
            for (const auto& [id, m] : open_db().messages)
                if (!m.fields[f].values.front().isEmpty())
                    words.push_back(m.fields[f].values.front());
            QString word = words.empty() ? QStringLiteral("s1") : rng.pick(words);
            if (rng.chance(50)) word = word.left(1 + rng.below(2)).trimmed();
            s.text = word.isEmpty() ? QStringLiteral("s") : word;
            break;
        }
        case Act::search_clear:
            s.how = rng.pick<QString>({"menu", "button"});
            break;
        case Act::pop:
            s.row = rng.below(rows);
            s.how =
                rng.pick<QString>({"copy", "copy", "copy", "move-other", "move-other", "move-same",
                                   "move-cancel", "delete-yes", "delete-yes", "delete-no"});
            break;
        case Act::reflow:
            // Line widths from 8 to 40.
            s.index = 8 + rng.below(33);
            break;
        case Act::switch_db:
            // Four in five switches go to the other database; the rest click the open one again.
            s.how = rng.chance(80) ? (m_open == main_db ? other_db : main_db) : m_open;
            break;
        case Act::sheet:
        case Act::new_record:
        case Act::reopen:
            break;
    }
    return s;
}

struct RunResult {
    bool failed = false;
    int failed_step = -1;
    QString kind;  // the kind of the first difference
    QStringList differences;
    std::vector<Step> steps;  // the steps taken, the failing one last
    // Holds one entry per step, false where the step did not apply; the shortening drops those
    // first.
    std::vector<bool> done;   // whether each step applied (a step that did not did nothing)
    QStringList trace;        // each step with what it did and what the window showed
};

// An unset variable or one that does not parse as a number reads as 0 and counts as off.
bool env_flag(const char* name) { return qEnvironmentVariableIntValue(name) != 0; }

// Runs the given steps, or `count` generated ones from seed, on a fresh window; stops at the
// first step after which the databases differ from the model.
RunResult run(const std::vector<Step>* given, uint64_t seed, int count, bool print) {
    RunResult result;
    // A long run that goes on past its first difference (the model follows the databases
    // from there) reaches what a crash or a sanitizer finds further on.
    const bool keep_going = !given && env_flag("MONKEY_KEEP_GOING");
    QFile steps_file(qEnvironmentVariable("MONKEY_STEPS_FILE"));
    // The file is truncated, and each step is written and flushed before it runs, so a run that
    // crashes leaves every step up to the crashing one.
    if (!given && !steps_file.fileName().isEmpty())
        steps_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    Session session;
    Rng rng(seed);
    const int total = given ? static_cast<int>(given->size()) : count;
    for (int i = 0; i < total; ++i) {
        // A given run never draws from rng, so its seed plays no part.
        const Step step = given ? (*given)[static_cast<size_t>(i)] : session.generate(rng);
        result.steps.push_back(step);
        if (steps_file.isOpen()) {
            steps_file.write((step_text(step) + u'\n').toUtf8());
            steps_file.flush();
        }
        QString note;
        const bool done = session.run(step, &note);
        result.done.push_back(done);
        // The check follows every step, applied or not, and the boxes shown during the step are
        // collected for its trace line.
        const std::vector<Difference> differences = session.check();
        const QStringList prompts = session.new_prompts();
        const QString line =
            QStringLiteral("%1. %2  -> %3%4%5%6")
                .arg(i + 1)
                .arg(step_text(step), done ? QString() : QStringLiteral("(not done) "),
                     session.shown(), note.isEmpty() ? QString() : QStringLiteral("; ") + note,
                     prompts.isEmpty() ? QString()
                                       : QStringLiteral("; boxes: ") + prompts.join(" / "));
        result.trace << line;
        // Not through the test log, which stops after a few thousand messages.
        if (print) std::fprintf(stdout, "%s\n", qPrintable(line));
        if (print)
            for (const Difference& d : differences)
                std::fprintf(stdout, "    => %s: %s\n", qPrintable(d.kind), qPrintable(d.text));
        // A step fails when the check found a difference or a QTest assertion failed during it;
        // the latter counts as "test-failure". Past the first failure, only keep_going lets the
        // loop go on, and later failures change nothing in the result.
        if (result.failed || (differences.empty() && !QTest::currentTestFailed())) continue;
        result.failed = true;
        result.failed_step = i;
        result.kind = differences.empty() ? QStringLiteral("test-failure") : differences[0].kind;
        for (const Difference& d : differences) result.differences << d.kind + ": " + d.text;
        if (!keep_going) break;
    }
    // A run that kept going is cut back to its failing step in steps, done and trace, so
    // shortening and reports see only what led to the first failure.
    if (result.failed) {
        // What came after the first failure (MONKEY_KEEP_GOING) is not part of it.
        result.steps.resize(static_cast<size_t>(result.failed_step) + 1);
        result.done.resize(result.steps.size());
        result.trace = result.trace.mid(0, result.failed_step + 1);
    }
    return result;
}

// An unreadable file gives no steps.
std::vector<Step> read_steps(const QString& path) {
    std::vector<Step> steps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return steps;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A report's line ("12. click-row 3 shift  -> …") or a bare step.
        QString text = QString::fromUtf8(line).section(QStringLiteral("  ->"), 0, 0).trimmed();
        // The report's step number, as in "12. ", is removed. A line that parse_step rejects is
        // skipped.
        text.remove(QRegularExpression(QStringLiteral("^\\d+\\.\\s*")));
        if (const std::optional<Step> step = parse_step(text)) steps.push_back(*step);
    }
    return steps;
}

QString steps_report(const RunResult& shortened) {
    QString text;
    for (const QString& line : shortened.trace) text += QStringLiteral("    ") + line + u'\n';
    for (const QString& d : shortened.differences) text += QStringLiteral("    => ") + d + u'\n';
    return text;
}

// A crashed run's steps, shortened by replaying subsets in child processes (a crash cannot be
// survived in this one).
QString shorten_crash(const QString& path) {
    // A subset counts as crashing when replaying it in a child process of this test binary,
    // running only the monkey function, ends abnormally.
    const std::vector<Step> steps = read_steps(path);
    const auto crashes = [](const std::vector<Step>& subset) {
        QTemporaryFile file;
        if (!file.open()) return false;
        for (const Step& s : subset) file.write((step_text(s) + u'\n').toUtf8());
        file.flush();
        QProcess child;
        // The child must neither shorten again nor overwrite the steps file, so those variables
        // are removed. MONKEY_REPLAY points at the subset, and a budget of 0 stops the child from
        // shortening its own failure.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("MONKEY_CRASH_SHRINK");
        env.remove("MONKEY_STEPS_FILE");
        env.insert("MONKEY_REPLAY", file.fileName());
        env.insert("MONKEY_SHRINK_RUNS", "0");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"monkey"});
        child.waitForFinished(-1);
        // A crash is an abnormal exit or an exit code of 128 or more; a child that only reports a
        // difference ends normally with a lower code.
        return child.exitStatus() == QProcess::CrashExit || child.exitCode() >= 128;
    };
    // Steps that do not crash when replayed are reported as such rather than shortened.
    if (!crashes(steps))
        return QStringLiteral("the steps of %1 do not crash when replayed").arg(path);
    // Without MONKEY_SHRINK_RUNS the shortening may spend up to 300 child replays.
    const std::vector<Step> shortened =
        shorten(steps, crashes,
                qEnvironmentVariableIsSet("MONKEY_SHRINK_RUNS")
                    ? qEnvironmentVariableIntValue("MONKEY_SHRINK_RUNS")
                    : 300);
    QString text = QStringLiteral("crash after %1 steps, shortened to %2:\n")
                       .arg(steps.size())
                       .arg(shortened.size());
    for (const Step& s : shortened) text += QStringLiteral("    ") + step_text(s) + u'\n';
    return text;
}

}  // namespace

// The offscreen platform's regrets at every dialog and pop-up menu would fill the test log.
QtMessageHandler test_log_handler = nullptr;
// Drops only messages that begin with the plugin's "does not support" text. Every other message
// goes on to the handler that was installed before, which initTestCase saved.
void drop_platform_noise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    test_log_handler(type, context, text);
}

// shortened_runs replays fixed step lists; monkey generates, replays or shortens steps as the
// environment variables ask.
class LogWindowMonkeyTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { test_log_handler = qInstallMessageHandler(drop_platform_noise); }
    void monkey_data();
    void monkey();
    // Runs the monkey once shortened to the fewest steps that showed a fault: each stays
    // as a case of its own, named after the fault.
    void shortened_runs_data();
    void shortened_runs();
};

// Each row replays a fixed list of steps, one per line as the report prints them, on fresh
// windows. A row passes when no step leaves the databases differing from the model.
void LogWindowMonkeyTest::shortened_runs_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("a subject typed after a copy goes into the shown message, not the last copied")
        << QStringList{"sheet",
                       "click-row 2 plain",
                       "click-row 0 shift",
                       "pop 0 copy",
                       R"(type-header subject append "x")",
                       "arrow next"};
    QTest::newRow("an edit pending while selected rows are deleted is stored")
        << QStringList{"sheet",
                       "click-row 11 plain",
                       "arrow first",
                       R"(type-header subject append "w5c")",
                       "pop 4 delete-yes",
                       "arrow next"};
    QTest::newRow("a rewrapped body pending while selected rows are deleted is stored")
        << QStringList{"sheet",     "click-row 4 plain", "arrow next",
                       "reflow 11", "pop 8 delete-yes",  "arrow next"};
    QTest::newRow("an edit pending while selected rows are moved is stored")
        << QStringList{"sheet", "click-row 3 plain", "arrow next",
                       R"(type-header number append "t 8q")", "pop 7 move-other"};
    QTest::newRow("an edit pending while a message that cannot be moved is moved stays its own")
        << QStringList{"new-record",
                       "sheet",
                       "click-row 12 plain",
                       "arrow first",
                       R"(type-header subject append "x")",
                       "pop 0 move-other"};
}

void LogWindowMonkeyTest::shortened_runs() {
    QFETCH(QStringList, steps);
    std::vector<Step> given;
    for (const QString& line : steps) {
        const std::optional<Step> step = parse_step(line);
        QVERIFY2(step, qPrintable(line));
        given.push_back(*step);
    }
    // Seed and count do not matter for given steps. Nothing is printed, and a passing run ends the
    // case quietly.
    const RunResult result = run(&given, 0, 0, false);
    if (!result.failed) return;
    QFAIL(qPrintable(QStringLiteral("the databases differ from the model after step %1:\n")
                         .arg(result.failed_step + 1) +
                     steps_report(result)));
}

void LogWindowMonkeyTest::monkey_data() {
    QTest::addColumn<quint64>("seed");
    QTest::addColumn<int>("steps");
    // A replay or crash shortening takes a single row. Its seed and count go unused, since the
    // steps come from the file.
    if (qEnvironmentVariableIsSet("MONKEY_REPLAY") ||
        qEnvironmentVariableIsSet("MONKEY_CRASH_SHRINK")) {
        QTest::newRow("replay") << quint64(0) << 0;
        return;
    }
    // When only one of the two variables is set, the other takes its default: seed 1 or 2000
    // steps.
    if (qEnvironmentVariableIsSet("MONKEY_SEED") || qEnvironmentVariableIsSet("MONKEY_STEPS")) {
        const quint64 seed = qEnvironmentVariable("MONKEY_SEED", "1").toULongLong();
        const int steps = qEnvironmentVariable("MONKEY_STEPS", "2000").toInt();
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << steps;
        return;
    }
    // Fixed seeds: the same steps on every run.
    for (const quint64 seed : {1, 2, 3})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << 700;
}

void LogWindowMonkeyTest::monkey() {
    QFETCH(quint64, seed);
    QFETCH(int, steps);
    // The crash shortening always ends the case as failed, carrying its report as the message.
    if (qEnvironmentVariableIsSet("MONKEY_CRASH_SHRINK")) {
        QFAIL(qPrintable(shorten_crash(qEnvironmentVariable("MONKEY_CRASH_SHRINK"))));
        return;
    }
    std::vector<Step> given;
    const bool replay = qEnvironmentVariableIsSet("MONKEY_REPLAY");
    if (replay) given = read_steps(qEnvironmentVariable("MONKEY_REPLAY"));
    // Replays always print their trace; generated runs print it only under MONKEY_TRACE.
    const RunResult result =
        run(replay ? &given : nullptr, seed, steps, replay || env_flag("MONKEY_TRACE"));
    if (!result.failed) return;

    const int budget = qEnvironmentVariableIsSet("MONKEY_SHRINK_RUNS")
                           ? qEnvironmentVariableIntValue("MONKEY_SHRINK_RUNS")
                           : 60;
    // A subset counts as failing only if it fails with the same first difference kind. Its length
    // is taken up to that failure, so a subset that fails earlier is cut there.
    const auto failing_length =
        [&result](const std::vector<Step>& subset) -> std::optional<size_t> {
        const RunResult again = run(&subset, 0, 0, false);
        if (!again.failed || again.kind != result.kind) return std::nullopt;
        return again.steps.size();
    };
    std::vector<Step> shortened = result.steps;
    if (budget > 0) {
        // Steps that did not apply did nothing: the run without them is tried first.
        std::vector<Step> applied;
        // Steps that did not apply are dropped, but the last, failing step is always kept. If the
        // shorter list still fails the same way, it is cut at its failure and becomes the start
        // for shorten.
        for (size_t i = 0; i < result.steps.size(); ++i)
            if (result.done[i] || i + 1 == result.steps.size()) applied.push_back(result.steps[i]);
        if (applied.size() < shortened.size())
            if (const std::optional<size_t> length = failing_length(applied)) {
                applied.resize(*length);
                shortened = applied;
            }
        // Without MONKEY_SHRINK_RUNS the shortening may spend up to 60 replays; a budget of 0
        // keeps the run as it failed.
        shortened = shorten(shortened, failing_length, budget);
    }
    // The shortened steps run once more to give their trace. If that run passes, the report says
    // the shortened steps no longer fail.
    const RunResult final_run = run(&shortened, 0, 0, false);
    // The report names the original run's failing step and differences, then the shortened steps
    // with their own trace.
    QString report = replay ? QStringLiteral("replay") : QStringLiteral("seed %1").arg(seed);
    report += QStringLiteral(": the databases differ from the model after step %1 (%2)\n")
                  .arg(result.failed_step + 1)
                  .arg(step_text(result.steps.back()));
    for (const QString& d : result.differences) report += QStringLiteral("    ") + d + u'\n';
    report += QStringLiteral("shortened to %1 steps:\n").arg(shortened.size());
    report += final_run.failed ? steps_report(final_run)
                               : QStringLiteral("    (the shortened steps no longer fail)\n");
    QFAIL(qPrintable(report));
}

QTEST_MAIN(LogWindowMonkeyTest)
#include "log_window_monkey_test.moc"
