#pragma once
// The archive at a glance: how many messages each board holds, from when to when, and how
// many it received in each month between the archive's first and last month. Read from
// the open file in one grouped count; built without a window so the CLI prints the same.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/storage/month_counts.h"

namespace tobrin {

class Database;

struct BoardSummary {
    // The format's ID the messages carry in BBS; nothing for messages without one.
    std::optional<int64_t> id;
    QString name;  // the format's name, or a caption for messages no format names
    bool has_format = true;
    int64_t count = 0;  // every message of the board, those without a date included
    QDateTime first;    // the earliest and latest posting dates (invalid when none)
    QDateTime last;
    std::vector<int64_t> per_month;  // by index into ArchiveOverview::months
};

struct ArchiveOverview {
    // Every format in name order (text comparison), then the BBS values no format has.
    std::vector<BoardSummary> boards;
    // "YYYY-MM" of every month from the first to the last month that has a message, gaps
    // included; empty when no message has a date.
    QStringList months;
    int64_t total = 0;
};

struct FormatEntry {
    int64_t id = 0;
    QString name;
};

// Puts the grouped counts together with the formats (their ID and name).
ArchiveOverview build_overview(const std::vector<FormatEntry>& formats,
                               const std::vector<MonthCount>& counts);

// Reads the formats and counts the messages of a log database. EngineError as the
// engine reports it.
ArchiveOverview read_archive_overview(Database& db);

// The months from first to last ("YYYY-MM"), both included; empty when first > last.
QStringList month_range(const QString& first, const QString& last);

}  // namespace tobrin
