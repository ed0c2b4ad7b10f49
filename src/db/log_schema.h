#pragma once
// The tables, fields and indexes of a log database, as the template Log.org spells them.
// Users' archives are read by these names, so they never change. Functions rather than
// namespace-scope strings: other files' static lists are built from them before main.
#include <QString>

namespace tobrin::log_schema {

// The messages.
inline QString log_table() { return QStringLiteral("ログ"); }
inline QString field_id() { return QStringLiteral("ID"); }      // counter
inline QString field_board() { return QStringLiteral("BBS"); }  // ID of the format of the board
inline QString field_number() { return QStringLiteral("番号"); }
inline QString field_subject() { return QStringLiteral("題名"); }
inline QString field_poster() { return QStringLiteral("投稿者"); }
inline QString field_from() { return QStringLiteral("フロム"); }
inline QString field_date() { return QStringLiteral("投稿日"); }
inline QString field_body() { return QStringLiteral("内容"); }
inline QString field_flag() { return QStringLiteral("Flg"); }
inline QString index_id() { return QStringLiteral("ID"); }
inline QString index_date() { return QStringLiteral("投稿日"); }

// The formats, one row per board.
inline QString format_table() { return QStringLiteral("format"); }
inline QString format_id() { return QStringLiteral("ID"); }
inline QString format_name() { return QStringLiteral("name"); }
inline QString format_name_frm() { return QStringLiteral("nameFRM"); }
inline QString format_address() { return QStringLiteral("adress"); }  // the file's own spelling
inline QString format_delimiter(int n) { return QStringLiteral("区切り%1").arg(n); }  // 0 … 7
inline QString format_piece_name(int n) { return QStringLiteral("名称%1").arg(n); }   // 1 … 7

// The choices a format's piece can be stored in: id 1 "－" (not stored), then field names.
inline QString name_table() { return QStringLiteral("名称"); }
inline QString name_id() { return QStringLiteral("id"); }
inline QString name_text() { return QStringLiteral("名称"); }

// Which post of which thread each message brought in from a thread file is, so that a thread
// read again stores only its new posts. Made when the first thread file comes in.
inline QString thread_post_table() { return QStringLiteral("スレッド投稿"); }
inline QString thread_post_thread() { return QStringLiteral("スレッド"); }  // the file's key
inline QString thread_post_board() { return QStringLiteral("BBS"); }
inline QString thread_post_number() { return QStringLiteral("番号"); }
inline QString thread_post_message() { return QStringLiteral("ID"); }  // ID of the row of ログ

}  // namespace tobrin::log_schema
