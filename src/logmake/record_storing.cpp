#include "logmake/record_storing.h"

#include <algorithm>

#include "db/log_schema.h"
#include "platform/cp932.h"
#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/progress.h"
#include "platform/storage/database.h"
#include "platform/storage/schema.h"
#include "platform/storage/value_conversion.h"

namespace tobrin {

using namespace log_schema;

namespace {

// A date text that carries its year ("yyyy/..."), as the normalised keys do, converted here:
// the engine would convert it the same way but look up today's date (for texts without a
// year) on every call, which costs a system call per message. Other texts go to the engine.
Value date_value(const QString& text) {
    const bool has_year = text.size() >= 10 && text[4] == QLatin1Char('/') && text[0].isDigit() &&
                          text[1].isDigit() && text[2].isDigit() && text[3].isDigit();
    if (has_year) {
        if (const std::optional<QDateTime> date = cdate(text, QDate(2000, 1, 1))) return *date;
    }
    return text;
}

bool is_blank_byte(const char* p) { return static_cast<unsigned char>(*p) <= 0x20; }
bool is_ideographic_space(const char* p, const char* end) {
    return end - p >= 3 && p[0] == '\xE3' && p[1] == '\x80' && p[2] == '\x80';
}

// A stored text compared with the key, with its blanks trimmed as trim_blanks trims them;
// Null never differs. A text is compared where SQLite holds it, without a copy.
bool differs(const storage::StoredColumn& stored, const FieldInfo& field, const QString& key) {
    if (stored.is_null()) return false;
    if (!stored.is_text()) return trim_blanks(read_stored(stored, field).toString(), 3) != key;
    const char* begin = stored.text;
    const char* end = stored.text + stored.bytes;
    for (;;) {
        if (begin < end && is_blank_byte(begin))
            ++begin;
        else if (is_ideographic_space(begin, end))
            begin += 3;
        else
            break;
    }
    for (;;) {
        if (end > begin && is_blank_byte(end - 1))
            --end;
        else if (end - begin >= 3 && is_ideographic_space(end - 3, end))
            end -= 3;
        else
            break;
    }
    return !QAnyStringView::equal(QUtf8StringView(begin, end - begin), QStringView(key));
}

enum LookupField { board_column, subject_column, poster_column };
}  // namespace

DuplicateTest::DuplicateTest(Database& log_db)
    : m_rows(log_db, log_table(), field_date(), {field_board(), field_subject(), field_poster()}) {}

int DuplicateTest::is_new_record(const DupKeys& keys, std::optional<int64_t> fid) {
    m_rows.find(date_value(keys.date));
    while (m_rows.next()) {
        const Value board = read_stored(m_rows.stored(board_column), m_rows.field(board_column));
        if (fid ? board.toLongLong() != *fid : !board.isNull()) continue;
        if (!keys.subject.isEmpty() &&
            differs(m_rows.stored(subject_column), m_rows.field(subject_column), keys.subject))
            continue;
        if (!keys.poster.isEmpty() &&
            differs(m_rows.stored(poster_column), m_rows.field(poster_column), keys.poster))
            continue;
        m_rows.finish();
        return 0;
    }
    return 1;
}

void DuplicateTest::stored(const DupKeys& keys) { m_rows.added(date_value(keys.date)); }

namespace {
constexpr int board_field = 0;
constexpr int no_field = -1;
constexpr int unknown_field = -2;
}  // namespace

// Where each slot's pieces go among the fields written (BBS first, then each field of the
// table that a slot names, once, in slot order), fields found by name as a record set finds
// them.
MessageWriter::Layout MessageWriter::layout_of(Database& db, const PieceTable& table) {
    const std::vector<FieldInfo> in_table = db.fields(log_table());
    Layout layout;
    layout.fields.append(field_board());
    for (int slot = 0; slot < piece_slots; ++slot) {
        const QString& name = table.entries[slot].field;
        int& column = layout.column[slot];
        if (name.isEmpty()) {
            column = no_field;
            continue;
        }
        const auto found = std::find_if(in_table.begin(), in_table.end(), [&](const FieldInfo& f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (found == in_table.end()) {
            column = unknown_field;
            continue;
        }
        column = static_cast<int>(layout.fields.indexOf(found->name));
        if (column < 0) {
            column = static_cast<int>(layout.fields.size());
            layout.fields.append(found->name);
        }
    }
    return layout;
}

MessageWriter::MessageWriter(Database& log_db, const PieceTable& table)
    : MessageWriter(log_db, layout_of(log_db, table)) {}

MessageWriter::MessageWriter(Database& log_db, const Layout& layout)
    // The values arrive converted, their sizes checked.
    : m_rows(log_db, log_table(), layout.fields, storage::SizeCheck::Ignore),
      m_column(layout.column) {
    for (int i = 0; i < layout.fields.size(); ++i) m_fields.push_back(m_rows.field(i));
}

int MessageWriter::store_record(const PieceTable& table, int fid, const Progress& progress,
                                int* failed_slot) {
    m_values.assign(m_fields.size(), Value());
    int slot = -1;
    try {
        for (slot = 0; slot < piece_slots; ++slot) {
            const PieceSlot& s = table.entries[slot];
            const int column = m_column[slot];
            if (column == no_field) continue;
            if (column == unknown_field) throw storage::no_such_field(s.field);
            Value& held = m_values[column];
            QString v = held.isNull() ? s.piece : held.toString() + s.piece;
            const FieldInfo& info = m_fields[column];
            if (info.type == FieldType::Text && v.size() * 2 > info.size &&
                cp932_length(v) > info.size)
                v = cut_cp932(v, info.size);
            // Converted here, so that a refused piece names its slot.
            held = storage::convert_for_field(
                info.type == FieldType::Date ? date_value(v) : Value(v), info);
        }
        slot = -1;
        m_values[board_field] = static_cast<qint64>(fid);
        if (progress.stop_flag()) return 0;
        m_rows.insert(m_values);
    } catch (const EngineError&) {
        if (failed_slot) *failed_slot = slot;
        throw;
    }
    return 1;
}

}  // namespace tobrin
