#pragma once
// A value as SQLite stores it: the form the engine binds and reads, one step below Value.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tobrin::storage {

// Null, integer, real or UTF-8 text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

inline bool is_null(const SqlValue& value) { return std::holds_alternative<std::monostate>(value); }

}  // namespace tobrin::storage
