#include "logmake/record_storing.h"

#include "db/log_schema.h"
#include "platform/cp932.h"
#include "platform/dates.h"
#include "platform/engine_error.h"
#include "platform/progress.h"
#include "platform/storage/recordset.h"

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

// A stored text compared with the key; Null never differs.
bool differs(const Value& stored, const QString& key) {
    if (stored.isNull()) return false;
    return trim_blanks(stored.toString(), 3) != key;
}
}  // namespace

int is_new_record(Recordset& log_table, const DupKeys& keys, std::optional<int64_t> fid) {
    const Value key = date_value(keys.date);
    log_table.seek(QStringLiteral("="), key);
    if (log_table.no_match()) return 1;
    // The seek found a row whose date equals the key, so the key stands for that date.
    const Value first_date =
        key.typeId() == QMetaType::QDateTime ? key : log_table.value(field_date());
    for (;;) {
        const Value board = log_table.value(field_board());
        if (fid ? board.toLongLong() == *fid : board.isNull()) {
            bool different = false;
            if (!keys.subject.isEmpty())
                different = differs(log_table.value(field_subject()), keys.subject);
            if (!different && !keys.poster.isEmpty())
                different = differs(log_table.value(field_poster()), keys.poster);
            if (!different) return 0;
        }
        log_table.move_next();
        if (log_table.eof()) return 1;
        if (log_table.value(field_date()) != first_date) return 1;  // that date's rows are done
    }
}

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
