#pragma once
// The tables, fields and indexes of a log database, as the template Log.org spells them.
// Users' archives are read by these names, so they never change.
#include <QString>

namespace tobrin::log_schema {

// The messages.
inline const QString log_table = QStringLiteral("ログ");
inline const QString field_id = QStringLiteral("ID");      // counter
inline const QString field_board = QStringLiteral("BBS");  // ID of the format of the board
inline const QString field_number = QStringLiteral("番号");
inline const QString field_subject = QStringLiteral("題名");
inline const QString field_poster = QStringLiteral("投稿者");
inline const QString field_from = QStringLiteral("フロム");
inline const QString field_date = QStringLiteral("投稿日");
inline const QString field_body = QStringLiteral("内容");
inline const QString field_flag = QStringLiteral("Flg");
inline const QString index_id = QStringLiteral("ID");
inline const QString index_date = QStringLiteral("投稿日");

// The formats, one row per board.
inline const QString format_table = QStringLiteral("format");
inline const QString format_id = QStringLiteral("ID");
inline const QString format_name = QStringLiteral("name");
inline const QString format_name_frm = QStringLiteral("nameFRM");
inline const QString format_address = QStringLiteral("adress");  // the file's own spelling
inline QString format_delimiter(int n) { return QStringLiteral("区切り%1").arg(n); }  // 0 … 7
inline QString format_piece_name(int n) { return QStringLiteral("名称%1").arg(n); }   // 1 … 7

// The choices a format's piece can be stored in: id 1 "－" (not stored), then field names.
inline const QString name_table = QStringLiteral("名称");
inline const QString name_id = QStringLiteral("id");
inline const QString name_text = QStringLiteral("名称");

}  // namespace tobrin::log_schema
