// tobrin-cli stats: the overview window's numbers for scripts and shells: per board the
// messages, the first and the last posting date; per month and board the messages. Reads
// the database and changes nothing in it.
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "cli/cli_command.h"
#include "overview/archive_overview.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"

namespace tobrin::cli {

namespace {

// Opens the database read-only, reads an ArchiveOverview, and writes it as indented JSON or as two
// tab-separated tables, in UTF-8 to standard output in one write. Both forms walk the months in
// order and, within each month, the boards in overview order, listing only pairs with at least one
// message. This indexing requires each board's per_month to hold an entry for every month in
// overview.months. Unknown options or extra arguments give exit_usage, and an engine error gives
// exit_failed.
const char* const usage_text =
    "stats DB [--json]   BBS ごとの件数・最初と最後の投稿日、月と BBS ごとの件数を表示します";

int usage_error(const QString& what) {
    print_error(QStringLiteral("tobrin-cli stats: ") + what);
    print_error(QStringLiteral("usage: tobrin-cli ") + QString::fromUtf8(usage_text));
    return exit_usage;
}

// The posting time as the board wrote it: a wall time of no known zone.
QJsonValue json_date(const QDateTime& date) {
    // Written without any zone suffix, e.g. '2004-03-01T12:00:00'; an invalid date becomes JSON
    // null.
    return date.isValid() ? QJsonValue(date.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")))
                          : QJsonValue();
}

// A board without an id gives "bbs": null.
QJsonValue json_id(const BoardSummary& board) {
    return board.id ? QJsonValue(static_cast<qint64>(*board.id)) : QJsonValue();
}

QByteArray as_json(const ArchiveOverview& overview) {
    QJsonArray boards;
    QJsonArray months;
    for (const BoardSummary& board : overview.boards) {
        boards.append(QJsonObject{{"bbs", json_id(board)},
                                  {"name", board.name},
                                  {"format", board.has_format},
                                  {"count", static_cast<qint64>(board.count)},
                                  {"first", json_date(board.first)},
                                  {"last", json_date(board.last)}});
    }
    for (qsizetype m = 0; m < overview.months.size(); ++m) {
        for (const BoardSummary& board : overview.boards) {
            // Month m is an index into both overview.months and the board's per_month.
            const int64_t count = board.per_month[static_cast<size_t>(m)];
            // Months with no messages for a board are left out, so the JSON has no zero counts.
            if (count == 0) continue;
            months.append(QJsonObject{{"month", overview.months[m]},
                                      {"bbs", json_id(board)},
                                      {"name", board.name},
                                      {"count", static_cast<qint64>(count)}});
        }
    }
    // The root object holds total, the boards array and the months array.
    const QJsonObject root{
        {"total", static_cast<qint64>(overview.total)}, {"boards", boards}, {"months", months}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QString date_text(const QDateTime& date) {
    // An invalid date prints as '-', so every board row keeps four columns.
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QStringLiteral("-");
}

// Two tab-separated tables: the boards, then the months that have messages.
QByteArray as_text(const ArchiveOverview& overview) {
    QString out = QStringLiteral("BBS\t件数\t最初の投稿日\t最後の投稿日\n");
    for (const BoardSummary& board : overview.boards)
        out += QStringLiteral("%1\t%2\t%3\t%4\n")
                   .arg(board.name)
                   .arg(board.count)
                   .arg(date_text(board.first), date_text(board.last));
    // The total row closes the first table, then a blank line separates it from the month table's
    // header.
    out += QStringLiteral("合計\t%1\n\n月\tBBS\t件数\n").arg(overview.total);
    for (qsizetype m = 0; m < overview.months.size(); ++m) {
        for (const BoardSummary& board : overview.boards) {
            const int64_t count = board.per_month[static_cast<size_t>(m)];
            if (count > 0)
                out +=
                    QStringLiteral("%1\t%2\t%3\n").arg(overview.months[m], board.name).arg(count);
        }
    }
    return out.toUtf8();
}

int run_stats_command(const QStringList& args) {
    QString database;
    bool json = false;
    // A lone '-' is taken as the database name, since only '--' prefixes are options; --json may
    // appear anywhere.
    for (const QString& arg : args) {
        if (arg == QLatin1String("--json"))
            json = true;
        else if (arg.startsWith(QLatin1String("--")))
            return usage_error(QStringLiteral("不明なオプションです: ") + arg);
        else if (database.isEmpty())
            database = arg;
        else
            return usage_error(QStringLiteral("余分な引数です: ") + arg);
    }
    if (database.isEmpty()) return usage_error(QStringLiteral("データベースを指定してください。"));
    ArchiveOverview overview;
    try {
        // Opened read-only, matching the overview's promise that the database is not changed.
        const std::unique_ptr<Database> db = Database::open_read_only(database);
        overview = read_archive_overview(*db);
    } catch (const EngineError& e) {
        print_error(QStringLiteral("エラー %1: %2: %3")
                        .arg(e.number())
                        .arg(e.description(), QDir::toNativeSeparators(database)));
        return exit_failed;
    }
    // Both forms come out as UTF-8 bytes and are written unchanged with fwrite.
    const QByteArray out = json ? as_json(overview) : as_text(overview);
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    std::fflush(stdout);
    return exit_ok;
}

const CliCommandRegistration registration({"stats", usage_text, run_stats_command});

}  // namespace

}  // namespace tobrin::cli
