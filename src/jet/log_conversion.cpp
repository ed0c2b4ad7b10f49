/*
 * Converts an old Jet log database into a new file copied from the template, reading the old file
 * only through JetReader. convert_log_database checks the layout with missing_log_layout, refuses
 * an existing target, copies the template and opens it; then fill copies the tables inside one
 * transaction that is committed only at the end. One Converter serves every table, so its row
 * position runs on across 名称, format and ログ against the total the progress panel was opened with.
 * Rows our fields refuse are listed in the result instead of ending the run, and a stop or a
 * failure removes the target file.
 */
#include "jet/log_conversion.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>

#include "db/db_files.h"
#include "db/log_schema.h"
#include "platform/engine_error.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_insert.h"
#include "platform/storage/row_scan.h"
#include "platform/storage/transaction.h"

namespace tobrin::jet {

using namespace log_schema;

namespace {

// The nine ログ fields; copy finds the ID, subject, poster and flag by name in this list, not by
// position.
QStringList log_fields() {
    return {field_id(),   field_board(), field_number(), field_subject(), field_poster(),
            field_from(), field_date(),  field_body(),   field_flag()};
}

// Nineteen fields: the ID, the names and the address, the eight delimiters 0 to 7 and the seven
// piece names 1 to 7. fill relies on the ID being first when it drops it for the kept template
// rows.
QStringList format_fields() {
    QStringList fields{format_id(), format_name(), format_name_frm(), format_address()};
    for (int n = 0; n <= 7; ++n) fields << format_delimiter(n);
    for (int n = 1; n <= 7; ++n) fields << format_piece_name(n);
    return fields;
}

QStringList name_fields() { return {name_id(), name_text()}; }

// What of `fields` the old table lacks, or holds in a form no field of ours takes.
QStringList missing_columns(const std::vector<JetColumn>& columns, const QStringList& fields) {
    QStringList missing;
    for (const QString& field : fields) {
        // A column stored as JetType::Other counts as missing, so such a file is rejected before
        // any row is read.
        const int at = find_column(columns, field);
        if (at < 0 || columns[static_cast<size_t>(at)].type == JetType::Other) missing << field;
    }
    return missing;
}

// A stored value as our fields take it. Binary values never get here: a column of ours
// held in a binary form makes the file unconvertible (missing_columns).
Value to_value(const JetValue& value) {
    // Currency becomes a double of whole units, so 12345 ten-thousandths gives 1.2345; integers of
    // every width arrive as int64_t and stay 64-bit.
    struct Visitor {
        Value operator()(std::monostate) const { return Value(); }
        Value operator()(bool v) const { return v; }
        Value operator()(int64_t v) const { return qint64{v}; }
        Value operator()(double v) const { return v; }
        Value operator()(JetCurrency v) const { return v.ten_thousandths / 10000.0; }
        Value operator()(const QDateTime& v) const { return v; }
        Value operator()(const QString& v) const { return v; }
        Value operator()(const QByteArray&) const { return Value(); }
    };
    return std::visit(Visitor{}, value);
}

// The old table's columns, in the order of `fields`.
std::vector<int> source_columns(const JetReader& source, const QString& table,
                                const QStringList& fields) {
    const std::vector<JetColumn> columns = source.columns(table);
    std::vector<int> at;
    // An absent column gives -1. copy indexes rows with these positions, so it relies on
    // missing_log_layout having found every field first.
    for (const QString& field : fields) at.push_back(find_column(columns, field));
    return at;
}

// A column of the old table that ours does not have, told once.
void note_extra_columns(const JetReader& source, const QString& table, const QStringList& fields,
                        QStringList& notes) {
    // Extra columns are matched without regard to case and reported in one note per table; their
    // values are never read.
    QStringList extra;
    for (const JetColumn& column : source.columns(table))
        if (!fields.contains(column.name, Qt::CaseInsensitive)) extra << column.name;
    if (!extra.isEmpty())
        notes << QStringLiteral("%1 : 新しい形式にない列は変換しません: %2")
                     .arg(table, extra.join(QStringLiteral(", ")));
}

// Copies old rows into our tables through RowInsert one at a time, records refused rows in the
// shared ConversionResult, and drives the progress bar with a position that carries over from one
// copy call to the next.
class Converter {
  public:
    Converter(JetReader& source, Database& db, Progress& progress, ConversionResult& result)
        : m_source(source), m_db(db), m_progress(progress), m_result(result) {}

    // Copies the rows of table into ours; returns the number written, or nothing when the
    // user stopped. The rules of ログ apply when `log_rules` is set.
    std::optional<int64_t> copy(const QString& table, const QStringList& fields, bool log_rules) {
        const std::vector<int> at = source_columns(m_source, table, fields);
        RowInsert insert(m_db, table, fields, storage::SizeCheck::Ignore);
        // A field that is not in the list gives -1, and undoubled stays empty when the ログ rules
        // are off.
        const int id = static_cast<int>(fields.indexOf(field_id()));
        std::vector<int> undoubled;
        if (log_rules)
            undoubled = {static_cast<int>(fields.indexOf(field_subject())),
                         static_cast<int>(fields.indexOf(field_poster()))};
        const int flag = log_rules ? static_cast<int>(fields.indexOf(field_flag())) : -1;

        // One buffer is reused for every row; each slot is overwritten before use, since at has
        // one entry per field.
        std::vector<Value> values(fields.size());
        int64_t written = 0;
        bool stopped = false;
        m_source.read_rows(table, [&](const std::vector<JetValue>& row) {
            for (size_t i = 0; i < at.size(); ++i) values[i] = to_value(row[at[i]]);
            // In the subject and the poster, each doubled quote becomes a single one, so it''s is
            // stored as it's.
            for (int i : undoubled)
                if (values[i].typeId() == QMetaType::QString)
                    values[i] =
                        values[i].toString().replace(QStringLiteral("''"), QStringLiteral("'"));
            // A Null flag becomes false, so every converted log row carries a flag value.
            if (flag >= 0 && values[flag].isNull()) values[flag] = false;
            // A Null ID is refused before any insert is tried; otherwise the first text longer
            // than its field, if any, is the problem.
            const QString problem = id >= 0 && values[id].isNull()
                                        ? QStringLiteral("ID が Null です。")
                                        : too_long(insert, values);
            if (problem.isEmpty()) {
                try {
                    insert.insert(values);
                    ++written;
                } catch (const EngineError& e) {
                    refuse(table, values, id, e.description());
                }
            } else {
                refuse(table, values, id, problem);
            }
            // The position counts every row read, written or refused, so the bar moves toward the
            // sum of the row counts of the three tables.
            m_progress.dsp_ProgressBar(++m_position, 0);
            m_progress.process_events();
            // The stop flag is cleared at once so a later run does not see it; returning false
            // ends read_rows, and copy then returns nullopt.
            if (m_progress.stop_flag()) {
                m_progress.clear_stop_flag();
                stopped = true;
                return false;
            }
            return true;
        });
        if (stopped) return std::nullopt;
        return written;
    }

  private:
    // Texts are measured as the old engine measured them, in characters.
    static QString too_long(const RowInsert& insert, const std::vector<Value>& values) {
        // Only Text fields that hold strings are measured, by QString length: a 51-character value
        // in a field of size 50 gives a problem naming that field, 51 and 50.
        for (size_t i = 0; i < values.size(); ++i) {
            const FieldInfo& field = insert.field(static_cast<int>(i));
            if (field.type != FieldType::Text || values[i].typeId() != QMetaType::QString) continue;
            const qsizetype length = values[i].toString().size();
            if (length > field.size)
                return QStringLiteral("%1 が長すぎます (%2 文字、最大 %3 文字)。")
                    .arg(field.name)
                    .arg(length)
                    .arg(field.size);
        }
        return QString();
    }

    void refuse(const QString& table, const std::vector<Value>& values, int id,
                const QString& why) {
        // The row is named by its ID when it has one, giving the table name, then ID 42, then the
        // reason; otherwise it is named by ID なし.
        const QString key = id >= 0 && !values[id].isNull()
                                ? QStringLiteral("ID %1").arg(values[id].toString())
                                : QStringLiteral("ID なし");
        m_result.refused << QStringLiteral("%1 %2: %3").arg(table, key, why);
    }

    JetReader& m_source;
    Database& m_db;
    Progress& m_progress;
    ConversionResult& m_result;
    int64_t m_position = 0;
};

// The rows of a table as sorted lines, to compare two tables' contents.
QStringList name_lines_of_template(Database& db) {
    QStringList lines;
    RowScan scan(db, name_table(), name_fields());
    while (scan.next())
        lines << scan.value(0).toString() + QLatin1Char('\t') + scan.value(1).toString();
    lines.sort();
    return lines;
}

QStringList name_lines_of_source(JetReader& source) {
    const std::vector<int> at = source_columns(source, name_table(), name_fields());
    QStringList lines;
    // Values are taken at the old table's column positions, so the order of its columns does not
    // matter.
    source.read_rows(name_table(), [&](const std::vector<JetValue>& row) {
        lines << to_value(row[at[0]]).toString() + QLatin1Char('\t') +
                     to_value(row[at[1]]).toString();
        return true;
    });
    lines.sort();
    return lines;
}

void delete_all(Database& db, const QString& table) {
    // Empties the table row by row through a recordset; the table itself remains.
    const std::unique_ptr<Recordset> set = db.open_recordset(table);
    delete_rows(*set);
}

// The template's format rows but for their IDs, to be added again after the old ones when the
// old file has no format of that name (検索結果一覧 reads back the result list).
std::vector<std::vector<Value>> template_formats(Database& db, const QStringList& fields) {
    std::vector<std::vector<Value>> rows;
    RowScan scan(db, format_table(), fields);
    while (scan.next()) {
        std::vector<Value> row;
        // Values are read in the order of fields, so row[0] is the format name once the ID has
        // been left out.
        for (int i = 0; i < fields.size(); ++i) row.push_back(scan.value(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool has_format_named(JetReader& source, const QString& name) {
    const int at = find_column(source.columns(format_table()), format_name());
    bool found = false;
    // Reading stops at the first row with that exact name; this comparison is case-sensitive,
    // unlike the table and column lookups.
    source.read_rows(format_table(), [&](const std::vector<JetValue>& row) {
        found = to_value(row[at]).toString() == name;
        return !found;
    });
    return found;
}

void fill(JetReader& source, Database& db, Progress& progress, ConversionResult& result) {
    // Nothing reaches the file unless the commit at the end runs: each early return and any
    // exception roll the transaction back.
    Transaction transaction(db, OnExit::Rollback);
    Converter converter(source, db, progress, result);

    // 名称 is replaced only when the old file has that table and its sorted rows differ from the
    // template's; otherwise the template's rows stay.
    if (find_name(source.table_names(), name_table()) >= 0 &&
        name_lines_of_source(source) != name_lines_of_template(db)) {
        delete_all(db, name_table());
        if (!converter.copy(name_table(), name_fields(), false)) {
            result.stopped = true;
            return;
        }
        result.notes << QStringLiteral(
            "名称 : テンプレートと異なるため、旧ファイルの内容にしました。");
        note_extra_columns(source, name_table(), name_fields(), result.notes);
    }

    QStringList kept_fields = format_fields();
    kept_fields.removeFirst();  // the ID: a kept format is numbered after the old ones
    // The template's formats must be read before the table is emptied; those whose name the old
    // file also has are dropped, so the old format takes that name's place.
    std::vector<std::vector<Value>> kept = template_formats(db, kept_fields);
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&](const std::vector<Value>& row) {
                                  return has_format_named(source, row[0].toString());
                              }),
               kept.end());
    // The old formats are copied with their own IDs, and the remaining template formats are added
    // after them.
    delete_all(db, format_table());
    const std::optional<int64_t> formats = converter.copy(format_table(), format_fields(), false);
    if (!formats) {
        result.stopped = true;
        return;
    }
    RowInsert kept_insert(db, format_table(), kept_fields);
    for (const std::vector<Value>& row : kept) kept_insert.insert(row);
    // format_rows counts only the copied old formats, not the template formats added after them.
    result.format_rows = *formats;

    const std::optional<int64_t> messages = converter.copy(log_table(), log_fields(), true);
    if (!messages) {
        result.stopped = true;
        return;
    }
    result.log_rows = *messages;
    note_extra_columns(source, format_table(), format_fields(), result.notes);
    note_extra_columns(source, log_table(), log_fields(), result.notes);
    transaction.commit();
}

}  // namespace

QString missing_log_layout(const JetReader& source) {
    const QStringList tables = source.table_names();
    QStringList missing;
    // A missing required table is reported and an absent optional one is passed over, but any
    // table that is present must hold every field.
    const auto check = [&](const QString& table, const QStringList& fields, bool required) {
        if (find_name(tables, table) < 0) {
            if (required) missing << QStringLiteral("テーブル %1").arg(table);
            return;
        }
        const QStringList columns = missing_columns(source.columns(table), fields);
        if (!columns.isEmpty())
            missing << QStringLiteral("%1 の列 %2").arg(table, columns.join(QStringLiteral(", ")));
    };
    check(log_table(), log_fields(), true);
    check(format_table(), format_fields(), true);
    check(name_table(), name_fields(), false);
    // An empty string means the layout fits; otherwise each gap is listed as テーブル X or as X の列 Y,
    // Z, joined by 、.
    if (missing.isEmpty()) return QString();
    return QStringLiteral("旧形式のログのデータベースではありません。ありません: ") +
           missing.join(QStringLiteral("、"));
}

ConversionResult convert_log_database(JetReader& source, const QString& target, Prompts& prompts,
                                      Progress& progress) {
    ConversionResult result;
    result.failure = missing_log_layout(source);
    if (!result.failure.isEmpty()) return result;
    // An existing file is left untouched, since this return comes before any removal.
    if (QFile::exists(target)) {
        result.failure = QStringLiteral("ファイルがすでにあります。上書きはしません: ") +
                         QDir::toNativeSeparators(target);
        return result;
    }
    if (copy_template(target, prompts).isEmpty()) {
        result.failure =
            QStringLiteral("データベースを作成できません: ") + QDir::toNativeSeparators(target);
        return result;
    }
    try {
        const std::unique_ptr<Database> db = Database::open(target);
        db->use_rollback_journal();
        int64_t rows = 0;
        // The panel total is the sum of the recorded row counts of the three converted tables,
        // with names matched without regard to case.
        for (const QString& table : source.table_names())
            if (table.compare(log_table(), Qt::CaseInsensitive) == 0 ||
                table.compare(format_table(), Qt::CaseInsensitive) == 0 ||
                table.compare(name_table(), Qt::CaseInsensitive) == 0)
                rows += source.row_count(table);
        const PanelOpen panel(progress, rows);
        fill(source, *db, progress, result);
        if (!result.stopped) progress.dsp_ProgressBar(progress_code::complete, 0);
    } catch (const EngineError& e) {
        // An engine error becomes the failure text, and the file is removed below; any other
        // exception removes the file here and is thrown on.
        result.failure = QStringLiteral("エラー %1: %2").arg(e.number()).arg(e.description());
    } catch (...) {
        QFile::remove(target);  // never a half-made database under the name the user gave
        throw;
    }
    // A stop counts as a failure: the file is removed and both row counts are set back to 0.
    if (result.stopped) result.failure = QStringLiteral("変換を中止しました。");
    if (!result.failure.isEmpty()) {
        QFile::remove(target);
        result.log_rows = result.format_rows = 0;
    }
    return result;
}

QString conversion_summary(const ConversionResult& result) {
    return QStringLiteral("ログ : %1　format : %2").arg(result.log_rows).arg(result.format_rows);
}

}  // namespace tobrin::jet
