#pragma once
// The duplicate test of thread posts: by board, thread and post number, never by name and
// time (a busy thread has many posts of the same name in the same second). Each stored post
// is recorded with its message's ID; a record counts only while that message is still in
// ログ with the same board and number, so a message deleted (or moved, or edited by any
// tool) is stored again when its thread is read again.
#include <QString>
#include <cstdint>
#include <unordered_set>

#include "platform/storage/key_lookup.h"
#include "platform/storage/row_insert.h"

namespace tobrin {

class Database;

class ThreadPostIndex {
  public:
    // Makes the table of records when the database has none.
    explicit ThreadPostIndex(Database& db);

    // The numbers of the posts of `thread` of board fid that are stored.
    std::unordered_set<int64_t> stored_numbers(int fid, const QString& thread);

    // Post `number` of `thread` of board fid was stored as message `message_id`.
    void record(int fid, const QString& thread, int64_t number, int64_t message_id);

  private:
    KeyLookup m_records;   // the records of a thread
    KeyLookup m_messages;  // ログ by ID: board and number
    RowInsert m_insert;
};

}  // namespace tobrin
