#include "logmake/record_storing.h"

#include "db/log_schema.h"
#include "platform/cp932.h"
#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/progress.h"
#include "platform/storage/recordset.h"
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

int store_record(Recordset& log_table, const PieceTable& table, int fid, const Progress& progress,
                 int* failed_slot) {
    log_table.add_new();
    int slot = -1;
    try {
        for (slot = 0; slot < piece_slots; ++slot) {
            const PieceSlot& s = table.entries[slot];
            if (s.field.isEmpty()) continue;
            const Value held = log_table.value(s.field);
            QString v = held.isNull() ? s.piece : held.toString() + s.piece;
            const FieldInfo& info = log_table.field(s.field);
            if (info.type == FieldType::Text && v.size() * 2 > info.size &&
                cp932_length(v) > info.size)
                v = cut_cp932(v, info.size);
            log_table.set_value(s.field, info.type == FieldType::Date ? date_value(v) : Value(v));
        }
        slot = -1;
        log_table.set_value(field_board(), static_cast<qint64>(fid));
        if (progress.stop_flag()) {
            log_table.cancel_update();
            return 0;
        }
        log_table.update();
    } catch (const EngineError&) {
        if (failed_slot) *failed_slot = slot;
        try {
            if (log_table.edit_mode() != EditMode::None) log_table.cancel_update();
        } catch (const EngineError&) {
        }
        throw;
    }
    return 1;
}

}  // namespace tobrin
