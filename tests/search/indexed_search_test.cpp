// The full-text index must not change a single answer: random searches in every mode over a
// generated archive give through the index exactly what a copy without it gives by reading
// every message, after each kind of write (imports, edits, moves, deletions, the sqlite3
// shell), both before the index has caught up and after.
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include "db/log_index.h"
#include "db/log_schema.h"
#include "maint/maint_context.h"
#include "maint/record_transfer.h"
#include "platform/silent_progress.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"
#include "search/mark_matches.h"
#include "search/matching_ids.h"
#include "search/word_candidates.h"
#include "support/capture_generator.h"
#include "support/cli_run.h"
#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Pieces of the generated texts: widths, kana forms, letter case, sound marks written
// separately (half-width and combining), line ends and blanks, so that folding matters.
const QStringList pieces = {
    QStringLiteral("モデム"), QStringLiteral("もでむ"),   QStringLiteral("ﾓﾃﾞﾑ"),
    QStringLiteral("ｶﾞｷﾞ"),   QStringLiteral("が"),       QStringLiteral("カ\u3099"),
    QStringLiteral("ABC"),    QStringLiteral("abc"),      QStringLiteral("Abc"),
    QStringLiteral("ＡＢＣ"), QStringLiteral("ａｂｃ"),   QStringLiteral("落雷"),
    QStringLiteral("漢字"),   QStringLiteral("\r\n"),     QStringLiteral("　"),
    QStringLiteral(" "),      QStringLiteral("x"),        QStringLiteral("パ"),
    QStringLiteral("ﾊﾟ"),     QStringLiteral("は\u309a"), QStringLiteral("'"),
    QStringLiteral("\""),     QStringLiteral("ヴ"),       QStringLiteral("ｳﾞ"),
    QStringLiteral("ﾞ"),      QStringLiteral("ﾟ"),        QStringLiteral("123"),
    QStringLiteral("１２３"), QStringLiteral("Ωω"),       QStringLiteral("😀"),
    QStringLiteral("です。"), QStringLiteral("カ"),       QStringLiteral("ハ"),
};

QString random_text(QRandomGenerator& r, int most) {
    QString text;
    const int count = 1 + r.bounded(most);
    for (int i = 0; i < count; ++i) text += pieces[r.bounded(pieces.size())];
    return text;
}

QString sql_text(const QString& text) {
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString insert_sql(QRandomGenerator& r, int rows) {
    QString sql;
    for (int i = 0; i < rows; ++i)
        sql += QStringLiteral(
                   "INSERT INTO \"ログ\" (\"BBS\", \"題名\", \"投稿者\", \"投稿日\", "
                   "\"内容\", \"Flg\") VALUES (%1, %2, %3, '199%4-0%5-1%6 1%7:00:00', "
                   "%8, 0);")
                   .arg(1 + r.bounded(3))
                   .arg(sql_text(random_text(r, 3)), sql_text(random_text(r, 2)))
                   .arg(r.bounded(10))
                   .arg(1 + r.bounded(9))
                   .arg(r.bounded(10))
                   .arg(r.bounded(10))
                   .arg(sql_text(random_text(r, 12)));
    return sql;
}

// Half-width ASCII as full-width and hiragana as katakana, and back: text comparison finds
// one with the other, exact comparison does not.
QString other_form(const QString& word, int how) {
    QString out = word;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (how == 0 && u > 0x20 && u < 0x7F) c = QChar(u - 0x21 + 0xFF01);
        if (how == 1 && u >= 0x3041 && u <= 0x3096) c = QChar(u + 0x60);
        if (how == 2 && u >= 0x30A1 && u <= 0x30F6) c = QChar(u - 0x60);
    }
    if (how == 3) return out.toUpper();
    if (how == 4) return out.toLower();
    return out;
}

struct Stored {
    std::vector<QString> texts;  // the fields searched, of every message
};

// Words as a user would type them: part of a stored field (which may run over a line end),
// in another form now and then, or a piece that may be stored nowhere.
QString random_word(QRandomGenerator& r, const Stored& stored) {
    if (stored.texts.empty() || r.bounded(5) == 0) return random_text(r, 2);
    const QString& source = stored.texts[r.bounded(int(stored.texts.size()))];
    if (source.isEmpty()) return QStringLiteral("ab");
    const int length = 1 + r.bounded(6);
    const int start = r.bounded(int(source.size()));
    QString word = source.mid(start, length).trimmed();
    if (word.isEmpty()) word = QStringLiteral("です");
    return r.bounded(3) == 0 ? other_form(word, r.bounded(5)) : word;
}

SearchConditions random_conditions(QRandomGenerator& r, const Stored& stored) {
    SearchConditions c;
    const int mode = r.bounded(7);
    c.mode = mode < 3 ? SearchMode::And : mode < 6 ? SearchMode::Or : SearchMode::Equal;
    c.case_sensitive = r.bounded(2) == 1;
    const int boxes = 1 + r.bounded(2);
    for (int b = 0; b < boxes; ++b) {
        // Mostly 内容, 題名 and 投稿者; now and then 投稿日, which the index does not hold.
        const int box = r.bounded(10) == 0 ? 3 : r.bounded(3);
        QString text = box == 3 ? QStringLiteral("/0%1").arg(1 + r.bounded(9)) : QString();
        const int words = box == 3 ? 0 : 1 + r.bounded(3);
        for (int w = 0; w < words; ++w) {
            if (!text.isEmpty()) text += r.bounded(2) ? QStringLiteral(" ") : QStringLiteral("　");
            text += random_word(r, stored);
        }
        c.boxes[box].text = text;
    }
    return c;
}

Stored stored_texts(const QString& path) {
    Stored stored;
    const auto db = Database::open(path);
    using namespace log_schema;
    RowScan rows(*db, log_table(), {field_subject(), field_poster(), field_body()});
    while (rows.next())
        for (int k = 0; k < 3; ++k) stored.texts.push_back(rows.value(k).toString());
    return stored;
}

// The file's Flg values as stored, type included: what a marking leaves behind.
QString stored_flags(const QString& path) {
    return query_text(path,
                      "SELECT group_concat(\"ID\" || ':' || quote(\"Flg\")) FROM (SELECT \"ID\", "
                      "\"Flg\" FROM \"ログ\" ORDER BY \"ID\")");
}

}  // namespace

class IndexedSearchTest : public QObject {
    Q_OBJECT

    TempFolder m_folder;
    QString m_path;
    QRandomGenerator m_random{20240611};
    int m_archives = 0;

    // A copy of the archive without its index: every search there reads every message.
    QString scan_copy() {
        const QString copy = m_folder.file(QStringLiteral("scan.mdb"));
        QFile::remove(copy);
        if (!QFile::copy(m_path, copy)) qFatal("cannot copy the archive");
        const auto db = Database::open(copy);
        FulltextIndex(*db, log_index_layout()).remove();
        return copy;
    }

    // Random searches on the archive and on its copy without the index give the same IDs in
    // the same order; most of them went through the index.
    void check_searches(const QString& stage) {
        const QString copy = scan_copy();
        const Stored stored = stored_texts(m_path);
        const auto indexed = Database::open(m_path);
        const auto scanned = Database::open(copy);
        int through_index = 0;
        const int searches = 150;
        for (int i = 0; i < searches; ++i) {
            const SearchConditions c = random_conditions(m_random, stored);
            std::optional<int64_t> board;
            if (m_random.bounded(4) == 0) board = 1 + m_random.bounded(3);
            const QString sort =
                m_random.bounded(4) == 0 ? QStringLiteral("[題名] Desc") : QString();
            // A "＝" date that is no date is refused alike: its error number stands for the IDs.
            auto ids = [&](Database& db) {
                std::vector<int64_t> out;
                const int error = error_number_of([&] { out = matching_ids(db, c, board, sort); });
                return error ? std::vector<int64_t>{-error} : out;
            };
            const std::vector<int64_t> expected = ids(*scanned);
            const std::vector<int64_t> found = ids(*indexed);
            if (found != expected) {
                QString words;
                for (const ConditionBox& box : c.boxes)
                    words += QLatin1Char('[') + box.text + QLatin1Char(']');
                QFAIL(
                    qPrintable(QStringLiteral("%1: mode %2 case %3 words %4: %5 found, %6 expected")
                                   .arg(stage)
                                   .arg(int(c.mode))
                                   .arg(c.case_sensitive)
                                   .arg(words)
                                   .arg(found.size())
                                   .arg(expected.size())));
            }
            if (c.mode != SearchMode::Equal &&
                word_candidates(*indexed, search_terms(c), c.mode == SearchMode::And,
                                c.mode == SearchMode::Or, c.case_sensitive))
                ++through_index;
        }
        // A check that never used the index would prove nothing.
        QVERIFY2(through_index > searches / 3, qPrintable(stage));
    }

    void catch_up() {
        const auto db = Database::open(m_path);
        QVERIFY(complete_log_index(*db, false));
        QVERIFY(FulltextIndex(*db, log_index_layout()).queued_rows().empty());
    }

    // Checks before the index catches up (the queued rows read as candidates), then after.
    void check_stage(const QString& stage) {
        check_searches(stage + QStringLiteral(" (queued)"));
        catch_up();
        check_searches(stage);
    }

  private slots:
    void init() {
        m_path = m_folder.copy_template(QStringLiteral("archive%1.mdb").arg(++m_archives));
        exec_sql(m_path, "INSERT INTO \"format\" (\"ID\", \"name\") VALUES (2, 'B'), (3, 'C');" +
                             insert_sql(m_random, 600));
        const auto db = Database::open(m_path);
        QVERIFY(complete_log_index(*db, false));
        QCOMPARE(FulltextIndex(*db, log_index_layout()).state(), IndexState::Ready);
    }

    void results_equal_the_scan_after_every_kind_of_write() {
        check_searches(QStringLiteral("built"));

        // An import through log creation's storing.
        const bench::CaptureFormat format = bench::capture_format();
        QString columns = QStringLiteral("\"name\"");
        QString values = sql_text(format.name);
        for (int k = 0; k < 8; ++k)
            if (!format.delimiters[k].isEmpty()) {
                columns += QStringLiteral(", \"区切り%1\"").arg(k);
                values += QStringLiteral(", ") + sql_text(format.delimiters[k]);
            }
        for (int k = 0; k < 7; ++k)
            if (format.names[k] > 0) {
                columns += QStringLiteral(", \"名称%1\"").arg(k + 1);
                values += QStringLiteral(", %1").arg(format.names[k]);
            }
        exec_sql(m_path,
                 QStringLiteral("INSERT INTO \"format\" (%1) VALUES (%2)").arg(columns, values));
        bench::CaptureOptions options;
        options.messages = 150;
        const QString capture = m_folder.file(QStringLiteral("capture.txt"));
        QVERIFY(bench::write_capture(capture, options) > 0);
        const CliRun import = run_cli({QStringLiteral("import"), m_path, capture});
        QVERIFY2(import.exit_code == 0, import.err.constData());
        check_stage(QStringLiteral("import"));

        // Edits of stored messages, twice over the same rows before the index catches up.
        {
            const auto db = Database::open(m_path);
            const auto rs = db->open_recordset(log_schema::log_table());
            for (int round = 0; round < 2; ++round)
                for (int i = 0; i < 40; ++i) {
                    rs->move_first();
                    rs->move(3 * i);
                    rs->edit();
                    rs->set_value(log_schema::field_body(), random_text(m_random, 10));
                    rs->set_value(log_schema::field_subject(), random_text(m_random, 3));
                    rs->update();
                }
        }
        check_stage(QStringLiteral("edits"));

        // A move of messages into another archive, which has an index of its own.
        const QString target = m_folder.copy_template(QStringLiteral("target.mdb"));
        exec_sql(target, "INSERT INTO \"format\" (\"ID\", \"name\") VALUES (2, 'B'), (3, 'C');");
        {
            const auto db = Database::open(target);
            QVERIFY(complete_log_index(*db, false));
        }
        {
            const auto db = Database::open(m_path);
            const auto log_rs = db->open_recordset(log_schema::log_table());
            const auto format_rs = db->open_recordset(log_schema::format_table());
            const auto displayed = log_rs->open_recordset();
            std::vector<Bookmark> bookmarks;
            for (int64_t id = 5; id < 400; id += 9) bookmarks.push_back(id);
            ScriptedPrompts prompts;
            SilentProgress progress;
            MaintContext context{*db, *log_rs, prompts, progress};
            const MoveOutcome moved =
                move_records(context, *format_rs, *displayed, bookmarks, target, QString());
            QVERIFY(moved.moved > 0);
        }
        check_stage(QStringLiteral("move"));
        const QString archive = m_path;
        m_path = target;
        check_stage(QStringLiteral("move target"));
        m_path = archive;

        // Deletions of every message of one board.
        {
            const auto db = Database::open(m_path);
            const auto log_rs = db->open_recordset(log_schema::log_table());
            log_rs->set_filter(QStringLiteral("[BBS] = 2"));
            QVERIFY(delete_rows(*log_rs->open_recordset()) > 0);
        }
        check_stage(QStringLiteral("deletions"));

        // The sqlite3 shell, which knows nothing of the index: rows changed, added (one with
        // an ID below the highest) and deleted.
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"),
                    {m_path, QStringLiteral("UPDATE \"ログ\" SET \"内容\" = \"内容\" || 'ﾓﾃﾞﾑ' "
                                            "WHERE \"ID\" % 7 = 0; DELETE FROM \"ログ\" WHERE "
                                            "\"ID\" % 11 = 0; INSERT INTO \"ログ\" (\"ID\", "
                                            "\"BBS\", \"内容\") VALUES (22, 1, 'もでむ落雷');") +
                                 insert_sql(m_random, 20)});
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.exitCode(), 0);
        check_stage(QStringLiteral("shell"));
    }

    // The marking of the window writes through the index exactly what the scan writes:
    // matches set, every other set Flg (whatever it was stored as) cleared.
    void marking_through_the_index_writes_what_the_scan_writes() {
        const Stored stored = stored_texts(m_path);
        for (int i = 0; i < 60; ++i) {
            exec_sql(m_path,
                     QStringLiteral("UPDATE \"ログ\" SET \"Flg\" = CASE abs(random()) % 5 WHEN 0 "
                                    "THEN 1 WHEN 1 THEN 'yes' WHEN 2 THEN 2 ELSE 0 END"));
            const QString copy = scan_copy();
            SearchConditions c = random_conditions(m_random, stored);
            if (c.mode == SearchMode::Equal) c.mode = SearchMode::And;
            const std::vector<SearchTerm> terms = search_terms(c);
            SilentProgress progress;
            for (const QString& path : {m_path, copy}) {
                const auto db = Database::open(path);
                mark_matches(*db, progress, terms, c.mode == SearchMode::And,
                             c.mode == SearchMode::Or, c.case_sensitive);
            }
            QCOMPARE(stored_flags(m_path), stored_flags(copy));
        }
    }

    // Words the index cannot look up leave the search to the scan; the others never do.
    void words_the_index_cannot_look_up_are_scanned_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("case_sensitive");
        QTest::addColumn<bool>("through_index");
        using namespace log_schema;
        QTest::newRow("two kanji") << field_body() << QStringLiteral("落雷") << false << true;
        QTest::newRow("one character") << field_body() << QStringLiteral("落") << false << false;
        QTest::newRow("ｶﾞ folds to one") << field_body() << QStringLiteral("ｶﾞ") << false << false;
        QTest::newRow("投稿日 not indexed")
            << field_date() << QStringLiteral("1995") << false << false;
        QTest::newRow("surrogate") << field_body() << QStringLiteral("😀a") << false << false;
        // Exactly: the last カ may be followed by a sound mark that joins it; what is left is
        // one character.
        QTest::newRow("exact モカ") << field_body() << QStringLiteral("モカ") << true << false;
        QTest::newRow("exact モデム") << field_body() << QStringLiteral("モデム") << true << true;
        QTest::newRow("exact ﾞab") << field_subject() << QStringLiteral("ﾞab") << true << true;
    }

    void words_the_index_cannot_look_up_are_scanned() {
        QFETCH(QString, field);
        QFETCH(QString, word);
        QFETCH(bool, case_sensitive);
        QFETCH(bool, through_index);
        const auto db = Database::open(m_path);
        const std::vector<SearchTerm> terms{{field, word}};
        QCOMPARE(word_candidates(*db, terms, true, false, case_sensitive).has_value(),
                 through_index);
        // In "OR" mode one word the index cannot look up means reading every message.
        const std::vector<SearchTerm> with_other{{log_schema::field_body(), QStringLiteral("落雷")},
                                                 {field, word}};
        QCOMPARE(word_candidates(*db, with_other, false, true, case_sensitive).has_value(),
                 through_index);
    }

    // An index whose triggers another tool dropped no longer tells what changed: it is not
    // used, and making it whole rebuilds it.
    void an_index_missing_a_trigger_is_not_used_until_rebuilt() {
        exec_sql(m_path,
                 "DROP TRIGGER \"ログ_索引_更新\"; UPDATE \"ログ\" SET \"内容\" = 'もでむ' WHERE "
                 "\"ID\" = 3");
        const auto db = Database::open(m_path);
        const std::vector<SearchTerm> terms{{log_schema::field_body(), QStringLiteral("モデム")}};
        QCOMPARE(FulltextIndex(*db, log_index_layout()).state(), IndexState::Broken);
        QVERIFY(!word_candidates(*db, terms, true, false, false));
        QVERIFY(complete_log_index(*db, false));
        const auto found = word_candidates(*db, terms, true, false, false);
        QVERIFY(found && std::binary_search(found->begin(), found->end(), 3));
    }

    // Removing the index leaves the archive as the template made it.
    void removing_the_index_leaves_only_the_archive() {
        const auto db = Database::open(m_path);
        FulltextIndex(*db, log_index_layout()).remove();
        QCOMPARE(
            query_text(m_path,
                       "SELECT group_concat(name) FROM sqlite_master WHERE name LIKE '%索引%'"),
            QString());
        QCOMPARE(FulltextIndex(*db, log_index_layout()).state(), IndexState::Absent);
    }
};

QTEST_GUILESS_MAIN(IndexedSearchTest)
#include "indexed_search_test.moc"
