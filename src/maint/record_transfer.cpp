/*
 * Moves or copies selected messages between log databases, with the texts of the move.
 * move_records opens the target through open_target, and for each bookmark maps its board to the
 * target's format ID with transfer_format, tests it with DuplicateTest, then adds the row. The
 * target's rows are committed and the target closed before the stored bookmarks are deleted from
 * the open database, so the two writes are ordered. copy_records reads every selected row into
 * values first and only then adds the copies.
 */
#include "maint/record_transfer.h"

#include <optional>

#include "db/log_schema.h"
#include "logmake/record_storing.h"
#include "platform/criteria.h"
#include "platform/engine_error.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"
#include "platform/storage/transaction.h"
#include "platform/text_compare.h"
#include "platform/value_text.h"

namespace tobrin {

using namespace log_schema;

namespace {

// Carriage return, joined between the lines of the two multi-line messages.
const QChar cr = QChar(13);

// Field names are compared with text_equal, not ==, so a name matches under that comparison.
bool has_field(const std::vector<FieldInfo>& fields, const QString& name) {
    for (const FieldInfo& f : fields)
        if (text_equal(f.name, name)) return true;
    return false;
}

// Assigns value to the field of the same name of the record being added; a field the
// record lacks or refuses is left as the table gives it.
void assign_if_taken(Recordset& rs, const QString& name, const Value& value) {
    if (!has_field(rs.fields(), name)) return;
    // An EngineError from a field that refuses the value is swallowed, so one field cannot stop
    // the row from being added.
    try {
        rs.set_value(name, value);
    } catch (const EngineError&) {
    }
}

// "[field] = 'value'" for a value that is neither Null nor empty; "" otherwise.
QString equality(const QString& field, const Value& value) {
    // For the field name and the value Foo, the result is [name] = 'Foo', with the text passed
    // through quote_criteria first.
    const QString text = value_text(value);
    if (text.isEmpty()) return QString();
    return QStringLiteral("[%1] = '").arg(field) + quote_criteria(text) + QStringLiteral("'");
}

// The open target: its messages by date (for the duplicate test) and its formats. A target
// with a damaged page is refused before anything is written into it.
struct Target {
    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> log_table;
    std::unique_ptr<Recordset> formats;
};

std::optional<Target> open_target(const QString& path) {
    try {
        Target target;
        target.db = Database::open(path);
        // A database that is not sound is refused before any recordset is opened on it.
        if (!target.db->is_sound()) return std::nullopt;
        target.log_table = target.db->open_recordset(log_table(), RecordsetType::Table);
        // Sets the date index on the target's log table.
        target.log_table->set_index(index_date());
        target.formats = target.db->open_recordset(format_table(), RecordsetType::Dynaset);
        // The count is not kept; any EngineError raised while counting the formats is caught below
        // and refuses the target.
        target.formats->record_count();
        return target;
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

}  // namespace

QString cannot_open_target_message() {
    return QStringLiteral("データを開くことができません。") + cr +
           QStringLiteral("Ｌｏｇデータでない可能性があります。") + cr +
           QStringLiteral("確認して下さい。");
}

QString not_tobrin_data_message() {
    return QStringLiteral("Ｔｏｂｒｉｎデータではありません。") + cr +
           QStringLiteral("確認して下さい。");
}

QString already_stored_message() {
    return QStringLiteral("データが登録されています｡移動できません｡");
}

QString add_format_question() {
    return QStringLiteral(
        "フォーマットがありません。追加しますか。\r\n"
        "追加しない場合はデータをコピーできません。");
}

int64_t transfer_format(Recordset& source_formats, int64_t bbs, Recordset& target_formats,
                        Prompts& prompts) {
    // -1 when the source holds no format with this ID; the caller then skips the message.
    if (!source_formats.find_first(QStringLiteral("[id] = %1").arg(bbs))) return -1;
    const QString by_name = equality(format_name(), source_formats.value(format_name()));
    const QString by_frm = equality(format_name_frm(), source_formats.value(format_name_frm()));
    QString criteria = by_name;
    // Name X with an empty nameFRM gives [name] = 'X'; both present give both equalities joined by
    // AND.
    if (!by_frm.isEmpty()) criteria += (criteria.isEmpty() ? "" : " AND ") + by_frm;
    // A format without either name would give no criteria at all: it is the target's format
    // without either.
    if (criteria.isEmpty())
        criteria = QStringLiteral(
            "([name] Is Null OR [name] = '') AND ([nameFRM] Is Null OR [nameFRM] = '')");
    // A match means the target already has the format, and its own ID is returned without asking.
    if (target_formats.find_first(criteria)) return target_formats.value(format_id()).toLongLong();

    if (prompts.message_box(add_format_question(), box_style::yes_no) != box_answer::yes) return -1;
    target_formats.add_new();
    for (const FieldInfo& field : source_formats.fields()) {
        if (text_equal(field.name, format_id())) continue;  // the target numbers its own
        assign_if_taken(target_formats, field.name, source_formats.value(field.name));
    }
    target_formats.update();
    // Makes the row just added current, so the ID read next is the one the target gave it.
    target_formats.move(0, target_formats.last_modified());
    return target_formats.value(format_id()).toLongLong();
}

QString move_summary(const MoveOutcome& outcome) {
    return QStringLiteral("登録 : %1　重複 : %2　エラー : %3")
        .arg(outcome.moved)
        .arg(outcome.duplicates)
        .arg(outcome.errors);
}

MoveOutcome move_records(MaintContext& context, Recordset& format_rs, Recordset& displayed,
                         const std::vector<Bookmark>& bookmarks, const QString& target_path,
                         const QString& current_sort) {
    // Each early return below leaves ran false and displayed null, with every count at zero.
    MoveOutcome outcome;
    Prompts& prompts = context.prompts;
    std::optional<Target> target = open_target(target_path);
    if (!target) {
        prompts.message_box(cannot_open_target_message());
        return outcome;
    }
    if (!has_field(displayed.fields(), field_poster())) {
        prompts.message_box(not_tobrin_data_message());
        return outcome;
    }
    // Set only after the target opened and the source proved to be log data.
    outcome.ran = true;

    // Every message is stored in the target and committed there before any leaves the open
    // database.
    std::vector<Bookmark> stored;
    Progress& progress = context.progress;
    // The panel's range is the number of bookmarks, one step each, whether a message is stored,
    // skipped or refused.
    PanelOpen panel(progress, static_cast<int64_t>(bookmarks.size()));
    {
        Recordset& t = *target->log_table;
        // Commit is reached only after the loop; leaving this block another way goes by
        // OnExit::Rollback.
        Transaction transaction(*target->db, OnExit::Rollback);
        DuplicateTest duplicates(*target->db);
        int64_t position = 0;
        for (const Bookmark bookmark : bookmarks) {
            progress.dsp_ProgressBar(++position, 0);
            displayed.set_bookmark(bookmark);
            const Value bbs = displayed.value(field_board());
            std::optional<int64_t> fid;
            // Without a board, fid stays empty and the message is tested and stored with a Null
            // board.
            if (!bbs.isNull()) {
                fid = transfer_format(format_rs, bbs.toLongLong(), *target->formats, prompts);
                // A message whose format is missing or declined is counted nowhere and stays in
                // the open database.
                if (*fid == -1) continue;
            }
            const DupKeys keys{value_text(displayed.value(field_date())),
                               value_text(displayed.value(field_subject())),
                               value_text(displayed.value(field_poster()))};
            try {
                // Any result other than 1 is taken as a duplicate: one message box, one count, and
                // the message stays where it was.
                if (duplicates.is_new_record(keys, fid) != 1) {
                    prompts.message_box(already_stored_message());
                    ++outcome.duplicates;
                    continue;
                }
                t.add_new();
                for (const FieldInfo& field : displayed.fields()) {
                    if (text_equal(field.name, field_id())) continue;
                    // The board field takes the target's format ID, not the source's, so the row
                    // points at the format the target holds.
                    const bool board = text_equal(field.name, field_board());
                    assign_if_taken(t, field.name,
                                    board ? (fid ? Value(qint64(*fid)) : Value())
                                          : displayed.value(field.name));
                }
                t.update();
                // Recording the keys makes a later bookmark with the same keys in this run a
                // duplicate as well.
                duplicates.stored(keys);
                stored.push_back(bookmark);
            } catch (const EngineError&) {
                // The pending add is cancelled when the row is still being edited; a message that
                // failed is never in stored, so it is not deleted.
                if (t.edit_mode() != EditMode::None) t.cancel_update();
                ++outcome.errors;
            }
        }
        transaction.commit();
    }
    // Closes the target database before the open one is changed.
    target.reset();

    {
        Transaction transaction(context.log_db, OnExit::Commit);
        // Only messages that reached the target are deleted; moved counts these deletions.
        for (const Bookmark bookmark : stored) {
            displayed.set_bookmark(bookmark);
            displayed.delete_current();
            ++outcome.moved;
            // Lets the window repaint during the deletions, whose progress bar is not advanced.
            progress.process_events();
        }
        transaction.commit();
    }

    Recordset& log_rs = context.log_rs;
    // An empty current_sort keeps log_rs's sort; the set returned is opened after the requery.
    if (!current_sort.isEmpty()) log_rs.set_sort(current_sort);
    log_rs.requery();
    outcome.displayed = log_rs.open_recordset();
    return outcome;
}

int64_t copy_records(MaintContext& context, Recordset& displayed,
                     const std::vector<Bookmark>& bookmarks) {
    // Values, not the records: the copies are added to the set the originals are read from.
    std::vector<std::vector<std::pair<QString, Value>>> rows;
    for (const Bookmark bookmark : bookmarks) {
        displayed.set_bookmark(bookmark);
        std::vector<std::pair<QString, Value>> row;
        for (const FieldInfo& field : displayed.fields())
            if (!text_equal(field.name, field_id()))
                row.emplace_back(field.name, displayed.value(field.name));
        rows.push_back(std::move(row));
    }
    // Every row was read before the first add, so the added copies are not among the records read.
    Transaction transaction(context.log_db, OnExit::Commit);
    int64_t copied = 0;
    for (const auto& row : rows) {
        displayed.add_new();
        // Unlike the move, set_value is not guarded here, so a field that refuses its value raises
        // out of the loop.
        for (const auto& [name, value] : row) displayed.set_value(name, value);
        displayed.update();
        ++copied;
    }
    transaction.commit();
    return copied;
}

}  // namespace tobrin
