#pragma once
// Generated log databases for the benchmarks: copies of the built template filled with
// realistic messages (Japanese subjects and bodies of about 500 bytes, posters, senders,
// several boards, dates not in row order), made once per scratch folder and reused. The
// body of every hundredth message (index 100, 200, …) begins "落雷でモデムが壊れました。".
#include <QString>
#include <cstdint>
#include <string>

namespace tobrin::bench {

struct LogDatabaseShape {
    int64_t messages = 1'000'000;
    int boards = 8;
    uint64_t seed = 1;
};

// One generated message; the same index and shape always give the same message.
struct GeneratedMessage {
    int bbs = 1;
    std::string number, subject, poster, from, date, body;  // UTF-8; date as stored
};
GeneratedMessage generated_message(int64_t index, const LogDatabaseShape& shape);

// Adds shape.messages messages to an existing log database (a template copy), in one
// transaction with the date index built at the end. IDs are 1 … messages.
void fill_log_database(const QString& path, const LogDatabaseShape& shape);

// A log database holding the shape's messages in folder: generated the first time (into a
// temporary name, renamed when complete), the cached file afterwards.
QString generated_log_database(const QString& folder, const LogDatabaseShape& shape = {});

}  // namespace tobrin::bench
