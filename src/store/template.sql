-- The store file a fresh install starts with: the schema, four default categories, no items,
-- and the item counter at 283 so that the first item gets id 284.
PRAGMA page_size = 4096;
PRAGMA encoding = 'UTF-8';
BEGIN;
CREATE TABLE menuList (id INT, className CHAR (255));
CREATE TABLE itemList (id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE NOT NULL, name TEXT, param TEXT, route TEXT, exec TEXT, className TEXT, execNum TEXT, icon TEXT, webpage TEXT);
INSERT INTO menuList (id, className) VALUES (2, '通用工具');
INSERT INTO menuList (id, className) VALUES (4, '学习软件');
INSERT INTO menuList (id, className) VALUES (3, '网络应用');
INSERT INTO menuList (id, className) VALUES (1, '本地游戏');
INSERT INTO sqlite_sequence (name, seq) VALUES ('itemList', 283);
COMMIT;
