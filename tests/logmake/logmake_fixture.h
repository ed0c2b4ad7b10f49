#pragma once
// What the log creation tests share: formats put into a template copy, a progress panel
// that records what it was told and can press STOP, and the stored rows read back.
#include <QDateTime>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/recording_progress.h"

namespace tobrin::test {

// Ids of table 名称 in the template.
namespace name_id {
constexpr int none = 1, number = 2, subject = 3, poster = 4, from = 5, date = 6, body = 7;
}

struct FormatRow {
    QString name;
    QString name_frm;
    QStringList delimiters;  // 区切り0 … 区切り7 ("" = Null)
    QList<int> names;        // 名称1 … 名称7 (0 = Null)
};

// The layout most tests use: "#number poster date(weekday) time" / "Subject: …" / body.
inline FormatRow board_format(const QString& name) {
    return {name,
            QString(),
            {QString(), QStringLiteral("#"), QStringLiteral(" "), QStringLiteral(" "),
             QStringLiteral("Subject: "), QStringLiteral("{ENTER}")},
            {name_id::number, name_id::poster, name_id::date, name_id::subject, name_id::body}};
}

// One message in that layout.
inline QString board_message(const QString& number, const QString& poster, const QString& date,
                             const QString& subject, const QString& body) {
    return QStringLiteral("#") + number + QLatin1Char(' ') + poster + QLatin1Char(' ') + date +
           QStringLiteral("\r\nSubject: ") + subject + QStringLiteral("\r\n") + body +
           QStringLiteral("\r\n");
}

inline int64_t add_format(Database& db, const FormatRow& format) {
    const auto rs = db.open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
    rs->add_new();
    if (!format.name.isNull()) rs->set_value(QStringLiteral("name"), format.name);
    if (!format.name_frm.isNull()) rs->set_value(QStringLiteral("nameFRM"), format.name_frm);
    for (int k = 0; k < format.delimiters.size(); ++k)
        if (!format.delimiters[k].isEmpty())
            rs->set_value(QStringLiteral("区切り%1").arg(k), format.delimiters[k]);
    for (int k = 0; k < format.names.size(); ++k)
        if (format.names[k] != 0)
            rs->set_value(QStringLiteral("名称%1").arg(k + 1), qint64(format.names[k]));
    rs->update();
    return rs->last_modified();
}

struct StoredRow {
    qint64 board = 0;
    QVariant number, subject, poster, from, date, body;
};

inline std::vector<StoredRow> stored_rows(Database& db) {
    std::vector<StoredRow> rows;
    const auto rs = db.open_recordset(QStringLiteral("ログ"), RecordsetType::Dynaset);
    rs->set_sort(QStringLiteral("[ID]"));
    const auto sorted = rs->open_recordset();
    if (sorted->record_count() == 0) return rows;
    for (sorted->move_first(); !sorted->eof(); sorted->move_next()) {
        StoredRow row;
        row.board = sorted->value(QStringLiteral("BBS")).toLongLong();
        row.number = sorted->value(QStringLiteral("番号"));
        row.subject = sorted->value(QStringLiteral("題名"));
        row.poster = sorted->value(QStringLiteral("投稿者"));
        row.from = sorted->value(QStringLiteral("フロム"));
        row.date = sorted->value(QStringLiteral("投稿日"));
        row.body = sorted->value(QStringLiteral("内容"));
        rows.push_back(row);
    }
    return rows;
}

inline QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

}  // namespace tobrin::test
