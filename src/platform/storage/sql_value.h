#pragma once
// A value as SQLite stores it: the form the engine binds and reads, one step below Value.
#include <QString>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tobrin::storage {

// Null, integer, real, or text: UTF-8 as SQLite gives it back, or UTF-16 as the program
// holds it (made UTF-8 as it is bound, into a buffer the statement keeps).
using SqlValue = std::variant<std::monostate, int64_t, double, std::string, QString>;

inline bool is_null(const SqlValue& value) { return std::holds_alternative<std::monostate>(value); }

}  // namespace tobrin::storage
