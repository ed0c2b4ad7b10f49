#pragma once
// The duplicate test and the writing of one message into table ログ.
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logmake/piece_processing.h"
#include "platform/storage/key_lookup.h"
#include "platform/storage/row_insert.h"
#include "platform/utf8_buffer.h"

namespace tobrin {

class Database;
class Progress;

// The duplicate test over table ログ of a database, for a run of many messages: one lookup
// prepared once reads only the board, subject and poster of the rows of a message's date.
class DuplicateTest {
  public:
    explicit DuplicateTest(Database& log_db);

    // 1 when no stored row of board fid (of no board: BBS Null, when fid is empty) has the date
    // of keys.date and, for each of keys.subject and keys.poster that is not empty, the same
    // subject and poster (stored values compared with blanks trimmed); 0 otherwise.
    // EngineError 3077 when the date key cannot be evaluated, other engine failures as they
    // come.
    int is_new_record(const DupKeys& keys, std::optional<int64_t> fid);

    // A message with these keys was just stored: later tests need not read the table to know
    // that its date is stored.
    void stored(const DupKeys& keys);

  private:
    // A subject or poster key as the UTF-8 SQLite holds, made when a stored row is first
    // compared with it and kept for the rows after.
    class Utf8Key {
      public:
        void set(const QString& text);
        // The UTF-8 to compare stored bytes with; nothing when the key must be compared as
        // a text.
        std::optional<QByteArrayView> bytes();

      private:
        const QString* m_key = nullptr;
        Utf8Buffer m_utf8;
        QByteArrayView m_bytes;  // in m_utf8, once made
        bool m_ready = false;
        bool m_bytewise = false;
    };

    const std::optional<std::string>& quick_key(const QString& date);

    KeyLookup m_rows;
    bool m_date_key;  // the key field is a date: a normalised key is read quickly
    Utf8Key m_subject;
    Utf8Key m_poster;
    QString m_key_text;                // the date text of the last key read
    std::optional<std::string> m_key;  // its stored form
};

// The writing of a run's messages into table ログ of a database: one INSERT, prepared once,
// of BBS and the fields that the piece table's slots route pieces to.
class MessageWriter {
  public:
    MessageWriter(Database& log_db, const PieceTable& table);

    // Adds a row holding the pieces of the table (the one given when made, pieces routed to
    // the same field joined in slot order; text fields cut to their size in code page 932
    // bytes, never in the middle of a character) and BBS = fid. Returns 1 when written, 0
    // when stop_flag was set (nothing is written). Engine failures propagate, with the
    // pending row dropped and *failed_slot set to the slot being written (-1 for BBS or the
    // writing itself).
    int store_record(const PieceTable& table, int fid, const Progress& progress,
                     int* failed_slot = nullptr);

    // The ID of the row the last store_record wrote.
    int64_t last_id() const { return m_rows.last_row_id(); }

  private:
    struct Layout {
        std::array<int, piece_slots> column{};
        QStringList fields;
    };
    static Layout layout_of(Database& log_db, const PieceTable& table);
    MessageWriter(Database& log_db, const Layout& layout);

    static storage::SqlValue stored_value(const QString& text, const FieldInfo& field);

    RowInsert m_rows;
    // Per slot: its field among those written (BBS is field 0); -1 for no field, -2 for one
    // the table lacks.
    std::array<int, piece_slots> m_column{};
    std::vector<FieldInfo> m_fields;       // of the fields written
    std::vector<storage::SqlValue> m_row;  // the row being built, in its stored form
    std::vector<QString> m_joined;         // per field of several slots, its text so far
    std::vector<int> m_first_slot;         // per field, the first slot routed to it
    std::vector<bool> m_joined_fields;     // per field, whether several slots are
};

}  // namespace tobrin
