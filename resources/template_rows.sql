INSERT INTO "名称" ("id", "名称") VALUES (1, '－'), (2, '番号'), (3, '題名'),
  (4, '投稿者'), (5, 'フロム'), (6, '投稿日'), (7, '内容');
-- Reads back the search result list written with the default display items: each
-- record opens with the separator line, then one labelled line per field.
INSERT INTO "format" ("ID", "name", "nameFRM", "adress", "区切り0",
  "区切り1", "区切り2", "区切り3", "区切り4", "区切り5", "区切り6", "区切り7",
  "名称1", "名称2", "名称3", "名称4", "名称5", "名称6", "名称7")
VALUES (1, '検索結果一覧', NULL, NULL, NULL,
  '-----------------------------------------------------------------',
  '題　名：', '番　号：', '投稿者：', 'フロム：', '投稿日：', '内　容：',
  1, 3, 2, 4, 5, 6, 7);
