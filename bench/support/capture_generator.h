#pragma once
// Generated captured logs of one board, with the rows an import must store from them:
// deterministic (seeded), written in code page 932, any size (streamed to the file).
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace tobrin::bench {

// The board layout the generated captures follow: the values of a row of table format.
struct CaptureFormat {
    QString name;
    std::array<QString, 8> delimiters;  // 区切り0 … 区切り7
    std::array<int, 7> names;           // 名称1 … 名称7 (ids of table 名称 in the template)
};

// A row as the import stores it (the date in the storage form "YYYY-MM-DD HH:MM:SS").
struct CaptureRow {
    QString number, subject, poster, from, date, body;
};

struct CaptureOptions {
    int64_t messages = 100'000;
    int message_bytes = 500;  // about this many code page 932 bytes per message
    uint32_t seed = 1;
};

CaptureFormat capture_format();

// Writes the capture to path in code page 932; fills *rows (when given) with the rows in
// the order of the text. Returns the bytes written, or -1 when the file cannot be written.
int64_t write_capture(const QString& path, const CaptureOptions& options,
                      std::vector<CaptureRow>* rows = nullptr);

}  // namespace tobrin::bench
