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

// The stored form ("YYYY-MM-DD HH:MM:SS") of a date key as the normalisation writes it,
// "yyyy/m/d h:n:s" with a four-digit year, read here without the general conversion: each
// message needs it for its lookup and for its row. nullopt for any other text, which the
// conversion decides.
std::optional<std::string> quick_stored_date(const QString& text) {
    int parts[6] = {};
    static constexpr char16_t after[6] = {u'/', u'/', u' ', u':', u':', 0};
    qsizetype i = 0;
    for (int k = 0; k < 6; ++k) {
        const qsizetype start = i;
        while (i < text.size() && i - start < 4 && text[i] >= u'0' && text[i] <= u'9')
            parts[k] = parts[k] * 10 + (text[i++].unicode() - u'0');
        const qsizetype digits = i - start;
        if (digits == 0 || (k == 0 ? digits != 4 : digits > 2)) return std::nullopt;
        if (after[k] != 0 && (i >= text.size() || text[i++] != after[k])) return std::nullopt;
    }
    const DateParts date{parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]};
    if (i != text.size() || date.year < 1000 || !QDate::isValid(date.year, date.month, date.day) ||
        date.hour > 23 || date.minute > 59 || date.second > 59)
        return std::nullopt;
    return storage_date_text(date).toStdString();
}

bool is_blank_byte(const char* p) { return static_cast<unsigned char>(*p) <= 0x20; }
bool is_ideographic_space(const char* p, const char* end) {
    return end - p >= 3 && p[0] == '\xE3' && p[1] == '\x80' && p[2] == '\x80';
}

}  // namespace

void DuplicateTest::Utf8Key::set(const QString& text) {
    m_key = &text;
    m_ready = false;
}

std::optional<QByteArrayView> DuplicateTest::Utf8Key::bytes() {
    if (!m_ready) {
        m_ready = true;
        bool exact = false;
        m_bytes = m_utf8.encode(*m_key, &exact);
        // Bytes that another text's bytes may equal (U+FFFD stands for any invalid bytes
        // stored; half a pair has no UTF-8 of its own): such a key is compared as a text.
        m_bytewise = exact && !m_key->contains(QChar(0xFFFD));
    }
    if (!m_bytewise) return std::nullopt;
    return m_bytes;
}

namespace {

// A stored text compared with the key, with its blanks trimmed as trim_blanks trims them;
// Null never differs. A text is compared where SQLite holds it, without a copy, byte for
// byte with the key's UTF-8 when it has one.
bool differs(const storage::StoredColumn& stored, const FieldInfo& field, const QString& key,
             std::optional<QByteArrayView> key_utf8) {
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
    if (key_utf8) return QByteArrayView(begin, end - begin) != *key_utf8;
    return !QAnyStringView::equal(QUtf8StringView(begin, end - begin), QStringView(key));
}

enum LookupField { board_column, subject_column, poster_column };
}  // namespace

DuplicateTest::DuplicateTest(Database& log_db)
    : m_rows(log_db, log_table(), field_date(), {field_board(), field_subject(), field_poster()}),
      m_date_key(m_rows.key_field().type == FieldType::Date) {}

int DuplicateTest::is_new_record(const DupKeys& keys, std::optional<int64_t> fid) {
    if (const std::optional<std::string>& key = quick_key(keys.date))
        m_rows.find_stored(*key);
    else
        m_rows.find(date_value(keys.date));
    m_subject.set(keys.subject);
    m_poster.set(keys.poster);
    while (m_rows.next()) {
        const Value board = read_stored(m_rows.stored(board_column), m_rows.field(board_column));
        if (fid ? board.toLongLong() != *fid : !board.isNull()) continue;
        if (!keys.subject.isEmpty() &&
            differs(m_rows.stored(subject_column), m_rows.field(subject_column), keys.subject,
                    m_subject.bytes()))
            continue;
        if (!keys.poster.isEmpty() &&
            differs(m_rows.stored(poster_column), m_rows.field(poster_column), keys.poster,
                    m_poster.bytes()))
            continue;
        m_rows.finish();
        return 0;
    }
    return 1;
}

// The date key's stored form when the quick reading applies (the key field is a date), kept
// for the stored() that follows a message's test.
const std::optional<std::string>& DuplicateTest::quick_key(const QString& date) {
    if (date != m_key_text || m_key_text.isNull()) {
        m_key_text = date;
        m_key = m_date_key ? quick_stored_date(date) : std::nullopt;
    }
    return m_key;
}

void DuplicateTest::stored(const DupKeys& keys) {
    if (const std::optional<std::string>& key = quick_key(keys.date))
        m_rows.added_stored(*key);
    else
        m_rows.added(date_value(keys.date));
}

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
    : m_rows(log_db, log_table(), layout.fields), m_column(layout.column) {
    for (int i = 0; i < layout.fields.size(); ++i) m_fields.push_back(m_rows.field(i));
    m_row.resize(m_fields.size());
    m_joined.resize(m_fields.size());
    m_first_slot.assign(m_fields.size(), -1);
    m_joined_fields.assign(m_fields.size(), false);
    for (int slot = 0; slot < piece_slots; ++slot) {
        if (m_column[slot] < 0) continue;
        const size_t column = static_cast<size_t>(m_column[slot]);
        if (m_first_slot[column] < 0)
            m_first_slot[column] = slot;
        else
            m_joined_fields[column] = true;
    }
}

// A piece's text in the stored form of its field, converted as a record set's update converts
// it, except that a text field's text is cut to its size instead of refused.
storage::SqlValue MessageWriter::stored_value(const QString& text, const FieldInfo& field) {
    switch (field.type) {
        case FieldType::Text:
            if (text.size() * 2 > field.size && cp932_length(text) > field.size)
                return cut_cp932(text, field.size);
            return text;
        case FieldType::Memo:
            return text;
        case FieldType::Date:
            if (std::optional<std::string> quick = quick_stored_date(text))
                return *std::move(quick);
            return storage::to_storage(storage::convert_for_field(date_value(text), field), field);
        default:
            return storage::to_storage(storage::convert_for_field(Value(text), field), field);
    }
}

int MessageWriter::store_record(const PieceTable& table, int fid, const Progress& progress,
                                int* failed_slot) {
    // Every field written gets its value from its slots below: nothing of the last row stays.
    int slot = -1;
    try {
        for (slot = 0; slot < piece_slots; ++slot) {
            const PieceSlot& s = table.entries[slot];
            const size_t column = static_cast<size_t>(m_column[slot]);
            if (m_column[slot] == no_field) continue;
            if (m_column[slot] == unknown_field) throw storage::no_such_field(s.field);
            // Converted here, so that a refused piece names its slot.
            if (m_first_slot[column] == slot && !m_joined_fields[column]) {
                m_row[column] = stored_value(s.piece, m_fields[column]);
                continue;
            }
            // A second piece for the same field follows the first one's text.
            QString& text = m_joined[column];
            text = m_first_slot[column] == slot || storage::is_null(m_row[column]) ? s.piece
                                                                                   : text + s.piece;
            m_row[column] = stored_value(text, m_fields[column]);
            if (const auto* cut = std::get_if<QString>(&m_row[column])) text = *cut;
        }
        slot = -1;
        m_row[board_field] = static_cast<int64_t>(fid);
        if (progress.stop_flag()) return 0;
        m_rows.insert_stored(m_row);
    } catch (const EngineError&) {
        if (failed_slot) *failed_slot = slot;
        throw;
    }
    return 1;
}

}  // namespace tobrin
