/*
 * Opens a file as a log database into LogSession, keeping the old session until the new one is
 * fully set up, and turns failures into user messages. open checks the file before anything is
 * written, adds missing indexes, then swaps the new database and record sets in. close and
 * reopen_log_rs swallow engine errors on closing. open_log_database ties open to Prompts.
 */
#include "db/log_session.h"

#include "db/log_schema.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/storage/database_file.h"
#include "platform/storage/transaction.h"
#include "platform/text_compare.h"

namespace tobrin {

using namespace log_schema;

namespace {

bool has_field(const std::vector<FieldInfo>& fields, const QString& name) {
    for (const FieldInfo& field : fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

OpenResult failure(const EngineError& error, const QString& path) {
    OpenResult result;
    result.outcome = OpenOutcome::CannotOpen;
    result.error_number = error.number();
    result.error_description = error.description();
    // Only a locked file, or a not-a-database error on a file of the old format, gets a reason
    // shown to the user. Other errors carry only the number and description.
    if (error.number() == error_number::locked ||
        (error.number() == error_number::not_a_database && storage::is_old_format_file(path)))
        result.reason = error.description();
    return result;
}

// The two indexes a log table is given when it has none, made together or not at all.
void create_log_indexes(Database& db) {
    // Rollback on exit means an exception from either create_index leaves neither index behind.
    Transaction transaction(db, OnExit::Rollback);
    db.create_index(log_table(), IndexInfo{index_id(), {field_id()}, true, true});
    db.create_index(log_table(), IndexInfo{index_date(), {field_date()}, false, false});
    transaction.commit();
}

}  // namespace

OpenResult LogSession::open(const QString& path) {
    OpenResult result;
    try {
        std::unique_ptr<Database> db = Database::open(path);
        // Everything that decides whether this is a log database is read before anything
        // is written, so a foreign file is left exactly as it was.
        if (!has_field(db->fields(log_table()), field_board())) {
            result.outcome = OpenOutcome::NotLogDatabase;
            return result;
        }
        // Opening these record sets is part of the test: a missing format or 名称 table throws, so
        // the file is reported as CannotOpen and is left unwritten.
        std::unique_ptr<Recordset> formats = db->open_recordset(format_table());
        std::unique_ptr<Recordset> names = db->open_recordset(name_table());
        // The journal mode is set only after every check has passed.
        db->use_rollback_journal();
        if (db->indexes(log_table()).empty()) {
            create_log_indexes(*db);
            result.indexes_created = true;
        }
        std::unique_ptr<Recordset> log = db->open_recordset(log_table());

        // The old session is closed only at this point, where nothing below can throw, so any
        // earlier failure leaves it intact.
        close();
        log_db = std::move(db);
        log_rs = std::move(log);
        format_rs = std::move(formats);
        name_rs = std::move(names);
        result.outcome = OpenOutcome::Opened;
        return result;
    } catch (const EngineError& error) {
        return failure(error, path);
    }
}

void LogSession::close() {
    // One generic lambda serves both Database and Recordset pointers. An error on closing is
    // dropped, and the pointer is reset regardless.
    const auto close_quietly = [](auto& object) {
        if (!object) return;
        try {
            object->close();
        } catch (const EngineError&) {
        }
        object.reset();
    };
    // Record sets are closed before the database they belong to.
    close_quietly(name_rs);
    close_quietly(format_rs);
    close_quietly(log_rs);
    close_quietly(log_db);
}

QString LogSession::path() const { return log_db ? log_db->path() : QString(); }

void LogSession::reopen_log_rs(const QString& sort) {
    // The new set is opened and sorted before the old one is closed, so a throw here leaves log_rs
    // in place.
    std::unique_ptr<Recordset> fresh = log_db->open_recordset(log_table());
    if (!sort.isEmpty()) fresh->set_sort(sort);
    if (log_rs) {
        try {
            log_rs->close();
        } catch (const EngineError&) {
        }
    }
    log_rs = std::move(fresh);
}

QStringList LogSession::reload_format_names() {
    QStringList names;
    if (!log_db) return names;
    try {
        if (format_rs) format_rs->close();
        format_rs = log_db->open_recordset(format_table());
        // record_count is checked first so that an empty set is not moved.
        if (format_rs->record_count() > 0) format_rs->move_first();
        while (!format_rs->eof()) {
            const Value name = format_rs->value(format_name());
            // Null names become a single blank so that each row keeps its position in the list.
            names << (name.isNull() ? QStringLiteral(" ") : name.toString());
            format_rs->move_next();
        }
    } catch (const EngineError&) {
        // The list keeps what could be read.
    }
    return names;
}

QString cannot_open_message(const QString& path, const QString& reason) {
    QString text = path + QStringLiteral("　を開くことができません。") + QChar(13) +
                   QStringLiteral("確認して下さい。");
    if (!reason.isEmpty()) text += QChar(13) + reason;
    return text;
}

QString not_log_database_message(const QString& path) {
    return path + QStringLiteral("　はＴｏｂｒｉｎファイルではありません。") + QChar(13) +
           QStringLiteral("確認して下さい。");
}

int open_log_database(LogSession& session, QString& path, Prompts& prompts) {
    const OpenResult result = session.open(path);
    switch (result.outcome) {
        case OpenOutcome::Opened:
            return 0;
        case OpenOutcome::NotLogDatabase:
            prompts.message_box(not_log_database_message(path));
            // Only this case empties path; a file that cannot be opened keeps its entry.
            path.clear();
            return 1;
        case OpenOutcome::CannotOpen:
            break;
    }
    prompts.message_box(cannot_open_message(path, result.reason));
    return 1;
}

}  // namespace tobrin
