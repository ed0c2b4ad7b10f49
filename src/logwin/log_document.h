#pragma once
// What the Log window shows and edits, without its widgets: the open database, the
// displayed set and its current record, the edits not yet stored (header boxes, body box,
// an open cell of the data sheet), the sort, the board chosen for a search, the rows the
// user selected, and whether a long operation holds the window.
//
// Every move of the current record and every replacement of the displayed set goes through
// here, and stores the pending edits first into the record they were typed into. A command
// that walks the displayed set on its own does so through walk_displayed, which stores the
// edits before and shows the same record after. The window's regions follow the signals.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "db/log_session.h"
#include "logwin/log_window_state.h"
#include "platform/bound_record.h"
#include "platform/storage/recordset.h"

namespace tobrin {

struct AppState;
class Progress;
class Prompts;

class LogDocument : public QObject {
    Q_OBJECT
  public:
    LogDocument(AppState& state, Prompts& prompts, QObject* parent = nullptr);
    ~LogDocument() override;

    AppState& app_state() const { return m_app_state; }
    Prompts& prompts() const { return m_prompts; }
    // The window's progress panel; every long operation reports to it.
    Progress& progress() const { return *m_progress; }
    void set_progress(Progress& progress) { m_progress = &progress; }

    // The open database and its record sets; all empty when none is open.
    LogSession& session() { return m_session; }
    // The displayed set and its current record (the navigation control Data1 holds it).
    BoundRecord& displayed() { return m_displayed; }
    Recordset* displayed_set() const { return m_displayed.recordset(); }
    // The sort, the view toggles and the counted size.
    LogWindowState& window_state() { return m_window_state; }
    const LogWindowState& window_state() const { return m_window_state; }

    // The caption of the sort key Option2(index) (0 = ID … 5 = フロム, 9 = 内容); "" for
    // other indexes. The sort of the displayed set is by this field.
    static QString sort_key(int index);
    // The key of the sort in force.
    QString current_sort_key() const { return sort_key(m_window_state.sort_field()); }

    // The boards of format_rs as the board selector lists them: the empty entry, then the
    // names in sorted order (re-read by load_formats).
    const QStringList& board_names() const { return m_board_names; }
    void load_formats();
    // The board chosen in the search dialog ("" = every board).
    const QString& chosen_board() const { return m_chosen_board; }
    void set_chosen_board(const QString& board) { m_chosen_board = board; }

    // The rows the user selected in the data sheet, as bookmarks in the order of the
    // selection; the sheet tells how to read them.
    std::vector<Bookmark> selected_bookmarks() const;
    void set_selection_reader(std::function<std::vector<Bookmark>()> reader) {
        m_selection_reader = std::move(reader);
    }

    // The user changed the body box of the shown record: `typed` reads the box's text in its
    // stored form when it is to be stored, nothing when it is back to what was loaded. Read
    // then, not at every key press.
    using TypedBody = std::function<std::optional<QString>()>;
    void set_body_edit(TypedBody typed);
    void drop_body_edit() { m_body_edit.reset(); }
    bool has_body_edit() const { return m_body_edit.has_value(); }
    // Stores a pending body into the record it was typed into; a refusal is told, and the
    // text stays pending until the next record is shown. True when nothing was refused.
    bool store_body_edit();
    // Stores every pending edit: an open cell of the sheet, the body, the header boxes. False
    // (the refusal told) when one could not be stored: the command that asked does not run.
    bool store_edits();
    // 内容 of the shown record replaced and stored at once (the line-width change): the body
    // box and the sheet show it. False when the record refused it (told).
    bool store_body(const QString& stored_text);

    // Runs `walk` over the displayed set, which it may move freely: the pending edits are
    // stored first (nothing runs when they are refused), and afterwards the shown record is
    // current again. EngineErrors of `walk` pass on to the caller after that.
    bool walk_displayed(const std::function<void(Recordset&)>& walk);
    // A new displayed set, then the counter counted.
    void show_set(std::unique_ptr<Recordset> displayed);
    // log_rs.open_recordset() into the displayed set (a sort or a search changed it).
    void show_displayed_set();
    // After log creation: a fresh base set (a search filter is dropped) sorted by
    // current_sort, its last record shown when ascending, then the count.
    void refresh_displayed_set();
    // Counts the displayed set on a copy of the base set; counter_changed tells the result.
    void update_record_count();
    // Closes the open database: windows that borrow its record sets hear database_closing
    // and let them go, the pending edits are stored, then the set and the database close.
    void close_database();
    // The engine's description in a message box; then the displayed set read afresh from
    // log_rs, so that nothing shows records the failure left behind.
    void report_failure(const QString& description);

    // A long operation holds the window for the life of the object: every other command
    // that touches the displayed set or the database is refused meanwhile.
    class Busy {
      public:
        explicit Busy(LogDocument& document);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        LogDocument& m_document;
    };
    bool is_busy() const { return m_busy > 0; }

  signals:
    // The open database is about to close (a switch, compaction, shutdown): windows that
    // borrow its record sets write what they hold and let them go.
    void database_closing();
    // The counter's text: the 1-based position ("0" for none) and the count.
    void counter_changed(int64_t position, int64_t count);
    // The body typed into the box was stored: the box holds what the record holds.
    void body_stored();
    // The shown record was written outside the boxes (its body replaced): views reload it.
    void shown_record_written();
    // An open cell editor of the sheet is to be written now, before the record or the set
    // changes.
    void committing_cell_edit();
    void busy_changed(bool busy);
    // The board list was read again.
    void board_names_changed(const QStringList& names);

  private:
    struct BodyEdit {
        Bookmark record = -1;
        TypedBody typed;
    };
    bool write_body(Bookmark record, const QString& stored_text, QString& problem);

    AppState& m_app_state;
    Prompts& m_prompts;
    Progress* m_progress = nullptr;
    LogSession m_session;
    BoundRecord m_displayed;
    LogWindowState m_window_state;
    QStringList m_board_names;
    QString m_chosen_board;
    std::function<std::vector<Bookmark>()> m_selection_reader;
    std::optional<BodyEdit> m_body_edit;
    int m_busy = 0;
};

}  // namespace tobrin
