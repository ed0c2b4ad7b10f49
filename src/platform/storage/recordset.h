#pragma once
// A record set in the manner of the old engine.
//
// Dynaset: the row ids that passed the filter, in sort order, taken when opened or
// requeried (read at its first use: a set that only serves to open others never reads
// them); fields are read by row id on demand. Positions and bookmarks stay stable;
// rows added with add_new are appended at the end until the next requery; deleted rows
// are skipped.
// Table: all rows of a table; with an index set, in that index's key order, and seek
// finds a key by walking the index.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/storage/field_info.h"

namespace tobrin {

class Database;

using Bookmark = int64_t;  // the row id

enum class EditMode { None, Edit, AddNew };

class Recordset {
  public:
    virtual ~Recordset() = default;

    // Navigation. Moving past the ends sets eof/bof; moving from eof/bof further is 3021.
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual void move_first() = 0;
    virtual void move_last() = 0;
    virtual void move_next() = 0;
    virtual void move_previous() = 0;
    // Move rows from the current record, or from start when given.
    virtual void move(int64_t rows, std::optional<Bookmark> start = std::nullopt) = 0;
    virtual int64_t absolute_position() const = 0;  // 0-based; -1 with no current record
    virtual void set_absolute_position(int64_t position) = 0;
    virtual int64_t record_count() const = 0;
    virtual Bookmark bookmark() const = 0;  // 3021 with no current record
    virtual void set_bookmark(Bookmark bookmark) = 0;
    virtual Bookmark last_modified() const = 0;

    // Fields in table order; values by name, compared without regard to letter case.
    virtual const std::vector<FieldInfo>& fields() const = 0;
    virtual const FieldInfo& field(const QString& name) const = 0;  // 3265 when unknown
    virtual Value value(const QString& field) const = 0;            // 3021 with no current record
    // Assigns with the field's type: a text into a date field goes through cdate (13 when
    // it is not a date), a text longer than the field's size is 3163. Only while editing.
    virtual void set_value(const QString& field, const Value& value) = 0;

    // Editing.
    virtual void add_new() = 0;
    virtual void edit() = 0;
    virtual void update() = 0;
    virtual void cancel_update() = 0;
    virtual void delete_current() = 0;  // the position stays on the deleted row
    virtual EditMode edit_mode() const = 0;

    // Dynasets only (3251 on a table): filter and sort apply to record sets opened from
    // this one; requery reads this set's own rows again (its own criteria and order, as
    // it was opened), so a base set carrying a search filter still covers its table.
    virtual QString filter() const = 0;
    virtual void set_filter(const QString& criteria) = 0;  // 3070/3075/3077 when used
    virtual QString sort() const = 0;
    virtual void set_sort(const QString& order) = 0;
    virtual std::unique_ptr<Recordset> open_recordset() const = 0;  // same filter and sort
    virtual void requery() = 0;  // the first record becomes current
    // Searches this set's rows in its order; no match leaves the current record as it was.
    virtual bool find_first(const QString& criteria) = 0;  // false = no_match
    virtual bool find_next(const QString& criteria) = 0;
    virtual bool find_last(const QString& criteria) = 0;
    virtual bool find_previous(const QString& criteria) = 0;
    virtual bool no_match() const = 0;

    // Table record sets only (3251 on a dynaset).
    virtual void set_index(const QString& index_name) = 0;
    // comparison "=", ">=", ">", "<=", "<"; a key that cannot be converted is 3077.
    virtual void seek(const QString& comparison, const Value& key) = 0;

    virtual void close() = 0;
};

}  // namespace tobrin
