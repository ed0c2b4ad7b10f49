#pragma once
// The record set behind a navigation control, without its widgets: the set, its current
// record, the moves of the four buttons, and the edits of the fields bound to boxes.
//
// An edit belongs to the record the boxes showed when it was typed (the record of the last
// Reposition), not to wherever the set's cursor is when it is written: a command that walks
// the set on its own (a copy of selected rows, say) cannot carry an edit into another record.
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

#include "platform/storage/recordset.h"

namespace tobrin {

class BoundRecord : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~BoundRecord() override;

    // The record set; null when none is held.
    Recordset* recordset() const { return m_recordset.get(); }
    // Takes a new record set (null for none). Edits still open on the old one are written
    // first (replacing_recordset, leaving_record, then the edits), then recordset_changed and
    // Reposition are emitted.
    void set_recordset(std::unique_ptr<Recordset> recordset);

    // The set has a current record.
    bool has_current_record() const;
    // The record the boxes show (the current record at the last Reposition); −1 for none.
    Bookmark shown_bookmark() const { return m_shown; }
    // The shown record's value of field as a box shows it; "" with no record or no such field.
    QString text(const QString& field) const;

    // An edit of field typed into the shown record; nothing when no record is shown.
    void set_edit(const QString& field, const QString& text);
    bool has_edits() const { return !m_edits.empty(); }
    // Forgets the edits: the boxes are about to show the record again.
    void drop_edits() { m_edits.clear(); }

    // Writes the edits into the shown record (Edit, values, Update), wherever the cursor is;
    // the cursor stays where it was. True when there was nothing to write or the write
    // succeeded; otherwise Error is emitted and the edits are kept.
    bool update_record();
    // Writes values into the record of the bookmark (Edit, values, Update) wherever the cursor
    // is; the cursor stays where it was. Throws the engine's EngineError, nothing half-written.
    void write_into(Bookmark record, const std::map<QString, QString>& values);

    // The buttons' moves. Past either end the set stays on the last or first record. False
    // when the edits could not be written: the set then stays on the record.
    bool move_first();
    bool move_previous();
    bool move_next();
    bool move_last();
    // The first record, then `rows` records on from it; past either end there is no current
    // record (the counter jump).
    bool move_from_first(int64_t rows);
    // Any other change of the current record (adding, deleting), run like a move: the edits
    // written first, Reposition after. An EngineError thrown by `action` goes to move_failed.
    bool move_with(const std::function<void(Recordset&)>& action);
    // The cursor goes back to the shown record (a command walked the set on its own), or to
    // no record when that one is gone; Reposition follows.
    void return_to_shown();
    // Reposition again on the record the cursor is on, the edits dropped (the boxes reload).
    void show_current();

  signals:
    // The current record changed, or a new record set came.
    void Reposition();
    // A new record set (or none) is about to replace the one held.
    void replacing_recordset();
    // A new record set was given (before the Reposition that follows).
    void recordset_changed();
    // The shown record is about to be left (a move or a new record set): whoever holds an
    // edit not yet given as set_edit gives it now.
    void leaving_record();
    // Writing the edits failed: the engine's number and description.
    void Error(int number, const QString& description);
    // Moving to another record failed: the engine's number and description.
    void move_failed(int number, const QString& description);

  private:
    template <typename Move>
    bool navigate(Move move);
    void reposition();

    std::unique_ptr<Recordset> m_recordset;
    std::map<QString, QString> m_edits;  // field → text, of the shown record
    Bookmark m_shown = -1;
};

}  // namespace tobrin
