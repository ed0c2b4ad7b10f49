/*
 * Implements BoundRecord around a record set owned through a unique_ptr, the bookmark of the
 * record last shown (m_shown, −1 for none) and the pending field edits keyed by field name. Every
 * move goes through navigate: it emits leaving_record, writes the edits with update_record, runs
 * the move, then calls reposition to refresh m_shown and emit Reposition. Edits are written by
 * write_into against the shown bookmark, which moves the cursor to that record and back. Engine
 * errors from moves and edit writes become Error or move_failed signals instead of escaping.
 */
#include "platform/bound_record.h"

#include <algorithm>

#include "platform/engine_error.h"
#include "platform/value_text.h"

namespace tobrin {

namespace {

// A null set counts as off any record. A bookmark is read only when the set is neither before the
// first nor after the last record and reports a non-negative position.
bool is_on_record(const Recordset* recordset) {
    return recordset && !recordset->eof() && !recordset->bof() &&
           recordset->absolute_position() >= 0;
}

}  // namespace

BoundRecord::~BoundRecord() = default;

bool BoundRecord::has_current_record() const { return is_on_record(m_recordset.get()); }

void BoundRecord::set_recordset(std::unique_ptr<Recordset> recordset) {
    // Listeners hear of the replacement before the old set's pending edits are gathered and
    // written. Whatever update_record returns, the edits are cleared once the new set is taken.
    if (m_recordset) emit replacing_recordset();
    if (m_shown >= 0) {
        emit leaving_record();
        update_record();
    }
    m_recordset = std::move(recordset);
    m_edits.clear();
    emit recordset_changed();
    // Finds the new set's current record, if it has one, and emits Reposition after
    // recordset_changed.
    reposition();
}

QString BoundRecord::text(const QString& field) const {
    // The value is read at the set's cursor, which is the shown record as long as nothing has
    // moved the cursor since the last reposition.
    if (m_shown < 0 || !has_current_record()) return QString();
    try {
        return value_text(m_recordset->value(field));
    } catch (const EngineError&) {
        // A field the set does not have shows nothing, as an unbound box.
        return QString();
    }
}

void BoundRecord::set_edit(const QString& field, const QString& text) {
    // An edit typed while no record is shown is discarded, so m_edits only ever belongs to
    // m_shown.
    if (m_shown < 0) return;
    m_edits[field] = text;
}

bool BoundRecord::update_record() {
    if (m_edits.empty()) return true;
    // Edits with no record to receive them are dropped and count as written, so they never block a
    // move.
    if (m_shown < 0 || !m_recordset) {
        m_edits.clear();
        return true;
    }
    try {
        // On failure the edits stay in m_edits, so the move that called this can refuse to leave
        // the record and the write can be tried again.
        write_into(m_shown, m_edits);
    } catch (const EngineError& error) {
        emit Error(error.number(), error.description());
        return false;
    }
    m_edits.clear();
    return true;
}

void BoundRecord::write_into(Bookmark record, const std::map<QString, QString>& values) {
    if (!m_recordset) throw EngineError(error_number::no_current_record);
    Recordset& rs = *m_recordset;
    // The cursor's bookmark is kept only when it sits on a record; −1 means there is nothing to
    // return to.
    const Bookmark cursor = is_on_record(&rs) ? rs.bookmark() : -1;
    const auto back_to_cursor = [&rs, cursor, record] {
        try {
            // The cursor is restored only when it was on another record; writing the cursor's own
            // record leaves it in place.
            if (cursor >= 0 && cursor != record) rs.set_bookmark(cursor);
        } catch (const EngineError&) {
            // The cursor's record went meanwhile: the caller moves on from the written one.
        }
    };
    try {
        if (cursor != record) rs.set_bookmark(record);
        rs.edit();
        for (const auto& [field, text] : values) rs.set_value(field, text);
        rs.update();
    } catch (const EngineError&) {
        try {
            // A record left in edit mode would carry the half-made change into the next edit, so a
            // failed write cancels it before the error goes on.
            if (rs.edit_mode() != EditMode::None) rs.cancel_update();
        } catch (const EngineError&) {
        }
        back_to_cursor();
        throw;
    }
    back_to_cursor();
}

template <typename Move>
bool BoundRecord::navigate(Move move) {
    // With no set there is nothing to move and nothing to refuse, so the move counts as done.
    if (!m_recordset) return true;
    if (m_shown >= 0) {
        emit leaving_record();
        // A failed write stops the move before the cursor is touched, so the record and its edits
        // stay shown.
        if (!update_record()) return false;
    }
    try {
        move(*m_recordset);
    } catch (const EngineError& error) {
        // A failed move is reported but still ends in reposition, because the cursor may already
        // have left the record.
        emit move_failed(error.number(), error.description());
    }
    reposition();
    return true;
}

bool BoundRecord::move_first() {
    return navigate([](Recordset& rs) {
        if (rs.record_count() > 0) rs.move_first();
    });
}

bool BoundRecord::move_last() {
    return navigate([](Recordset& rs) {
        if (rs.record_count() > 0) rs.move_last();
    });
}

bool BoundRecord::move_previous() {
    return navigate([](Recordset& rs) {
        // From after the end the set lands on the last record and from before the start on the
        // first. A step back off the first record returns to it, so the set never rests before the
        // start.
        if (rs.record_count() == 0) return;
        if (rs.eof()) {
            rs.move_last();
        } else if (rs.bof()) {
            rs.move_first();
        } else {
            rs.move_previous();
            if (rs.bof()) rs.move_first();
        }
    });
}

bool BoundRecord::move_next() {
    return navigate([](Recordset& rs) {
        // Mirrors move_previous: a step past the last record goes back to it, so the set never
        // rests after the end.
        if (rs.record_count() == 0) return;
        if (rs.bof()) {
            rs.move_first();
        } else if (rs.eof()) {
            rs.move_last();
        } else {
            rs.move_next();
            if (rs.eof()) rs.move_last();
        }
    });
}

bool BoundRecord::move_from_first(int64_t rows) {
    return navigate([rows](Recordset& rs) {
        // Example: with 5 records and rows 8, the clamp gives 5, and five steps from the first
        // record reach one past the last, so there is no current record. With rows −3 the clamp
        // gives −1, one before the first.
        const int64_t count = rs.record_count();
        if (count == 0) return;
        rs.move_first();
        // One step past either end is as far as a move can usefully go.
        rs.move(std::clamp<int64_t>(rows, -1, count));
    });
}

bool BoundRecord::move_with(const std::function<void(Recordset&)>& action) {
    // The std::function becomes the Move argument, so it runs under the same rules as the buttons:
    // edits written first, reposition after.
    return navigate(action);
}

void BoundRecord::return_to_shown() {
    if (m_recordset && m_shown >= 0) {
        try {
            // Only the cursor goes back here; m_shown itself is recomputed by reposition below.
            m_recordset->set_bookmark(m_shown);
        } catch (const EngineError&) {
            // The shown record is gone: the set shows no record until the next move.
            try {
                // Moving to the last record and then one past it leaves the cursor after the end,
                // so reposition finds no current record.
                if (m_recordset->record_count() > 0) {
                    m_recordset->move_last();
                    m_recordset->move_next();
                }
            } catch (const EngineError&) {
            }
        }
    }
    // The edits belonged to the record that was shown, and they are dropped whether or not that
    // record could be found again.
    m_edits.clear();
    reposition();
}

void BoundRecord::show_current() {
    m_edits.clear();
    reposition();
}

void BoundRecord::reposition() {
    // m_shown is reset first, so an engine error while reading the bookmark leaves no record shown
    // instead of a stale one.
    m_shown = -1;
    try {
        if (is_on_record(m_recordset.get())) m_shown = m_recordset->bookmark();
    } catch (const EngineError&) {
    }
    emit Reposition();
}

}  // namespace tobrin
