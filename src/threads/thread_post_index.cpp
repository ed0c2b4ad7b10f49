#include "threads/thread_post_index.h"

#include "db/log_schema.h"
#include "platform/storage/database.h"

namespace tobrin {

using namespace log_schema;

namespace {

enum RecordColumn { record_board, record_number, record_message };
enum MessageColumn { message_board, message_number };

// The table, made before the lookups read its layout.
Database& with_index_table(Database& db) {
    const auto field = [](const QString& name, FieldType type, int size) {
        FieldInfo info;
        info.name = name;
        info.type = type;
        info.size = size;
        info.required = true;
        return info;
    };
    // Keyed by thread first: a thread's records are one range of the table.
    db.create_table_if_missing(
        thread_post_table(),
        {field(thread_post_thread(), FieldType::Memo, 0),
         field(thread_post_board(), FieldType::Integer, 2),
         field(thread_post_number(), FieldType::Long, 4),
         field(thread_post_message(), FieldType::Long, 4)},
        {thread_post_thread(), thread_post_board(), thread_post_number(), thread_post_message()});
    return db;
}

int64_t stored_whole(const storage::StoredColumn& stored, const FieldInfo& field) {
    const Value value = read_stored(stored, field);
    return value.isNull() ? -1 : value.toLongLong();
}

}  // namespace

ThreadPostIndex::ThreadPostIndex(Database& db)
    : m_records(with_index_table(db), thread_post_table(), thread_post_thread(),
                {thread_post_board(), thread_post_number(), thread_post_message()}),
      m_messages(db, log_table(), field_id(), {field_board(), field_number()}),
      m_insert(db, thread_post_table(),
               {thread_post_thread(), thread_post_board(), thread_post_number(),
                thread_post_message()}) {}

std::unordered_set<int64_t> ThreadPostIndex::stored_numbers(int fid, const QString& thread) {
    std::vector<std::pair<int64_t, int64_t>> recorded;  // number, message ID
    m_records.find_stored(thread.toStdString());
    while (m_records.next()) {
        if (stored_whole(m_records.stored(record_board), m_records.field(record_board)) != fid)
            continue;
        recorded.emplace_back(
            stored_whole(m_records.stored(record_number), m_records.field(record_number)),
            stored_whole(m_records.stored(record_message), m_records.field(record_message)));
    }
    std::unordered_set<int64_t> numbers;
    for (const auto& [number, message] : recorded) {
        m_messages.find_stored(message);
        if (!m_messages.next()) continue;
        const bool same =
            stored_whole(m_messages.stored(message_board), m_messages.field(message_board)) ==
                fid &&
            read_stored(m_messages.stored(message_number), m_messages.field(message_number))
                    .toString() == QString::number(number);
        m_messages.finish();
        if (same) numbers.insert(number);
    }
    return numbers;
}

void ThreadPostIndex::record(int fid, const QString& thread, int64_t number, int64_t message_id) {
    m_insert.insert_stored({thread, static_cast<int64_t>(fid), number, message_id});
}

}  // namespace tobrin
