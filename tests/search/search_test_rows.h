#pragma once
// The messages the search tests look through, written with SQLite directly: words in
// several letter cases, widths and kana forms, two boards, two messages already marked.
namespace tobrin::test {

// Boards: ALPHA (format ID 11) and BETA (12). Flg is set on messages 2 and 4.
inline const char* const search_rows =
    "INSERT INTO \"format\" (\"ID\", \"name\") VALUES (11, 'ALPHA'), (12, 'BETA');"
    "INSERT INTO \"ログ\" (\"ID\", \"BBS\", \"番号\", \"題名\", \"投稿者\", \"投稿日\", \"内容\", "
    "\"Flg\") VALUES "
    "(1, 11, '1', 'abc def', 'ken', '1999-05-12 00:00:00', 'body one', 0),"
    "(2, 11, '2', 'def xyz abc', 'taro', '1999-05-12 10:00:00', 'ＡＢＣ full', 1),"
    "(3, 12, '3', 'abc only', 'KEN', '1999-05-13 00:00:00', 'かたかな body', 0),"
    "(4, 12, '4', 'ABC DEF', 'hanako', NULL, 'カタカナ', 1),"
    "(5, 11, '5', 'it''s', 'ｹﾝ', '1998-01-01 09:05:00', NULL, 0),"
    "(6, 12, '6', 'zzz', NULL, '2000-01-01 00:00:00', 'ﾊﾟｿｺﾝ', 0);";

}  // namespace tobrin::test
