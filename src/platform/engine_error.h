#pragma once
// The one error type of the storage engine and the run-time conversions. It carries the
// number users of the old engine knew and a Japanese description that windows show.
#include <QString>
#include <stdexcept>

namespace tobrin {

namespace error_number {
constexpr int invalid_argument = 5;
constexpr int overflow = 6;
constexpr int type_mismatch = 13;  // a text that is not a date
constexpr int generic = 3000;
constexpr int update_without_edit = 3020;
constexpr int no_current_record = 3021;
constexpr int duplicate_key = 3022;
constexpr int file_not_found = 3024;
constexpr int disk_full = 3026;
constexpr int commit_without_begin = 3034;
constexpr int disk_error = 3043;
constexpr int not_a_database = 3049;  // not a database, or damaged
constexpr int cannot_open = 3051;
constexpr int unknown_field_name = 3070;
constexpr int syntax_error = 3075;
constexpr int cannot_evaluate = 3077;  // a key or criteria value that cannot be evaluated
constexpr int table_not_found = 3078;
constexpr int invalid_bookmark = 3159;
constexpr int value_too_long = 3163;
constexpr int field_not_updatable = 3164;
constexpr int database_exists = 3204;
constexpr int operation_not_supported = 3251;
constexpr int locked = 3260;
constexpr int no_such_item = 3265;
constexpr int index_exists = 3284;
constexpr int value_required = 3314;
constexpr int object_closed = 3420;
constexpr int conversion_failed = 3421;
}  // namespace error_number

// The Japanese description of a known number (a generic one for an unknown number).
QString error_description(int number);

class EngineError : public std::runtime_error {
  public:
    explicit EngineError(int number);                     // standard description
    EngineError(int number, const QString& description);  // specific description
    int number() const { return m_number; }
    const QString& description() const { return m_description; }

  private:
    int m_number;
    QString m_description;
};

}  // namespace tobrin
