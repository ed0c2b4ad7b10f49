// Converting a log database of the old engine, read from rows held in memory: IDs and
// counters, every field type and Null, long texts, far dates, refused rows, the formats and
// 名称 beside the template's, files that are not log databases, and a stop.
#include "jet/log_conversion.h"

#include <QtTest>

#include "db/log_session.h"
#include "jet/memory_jet_reader.h"
#include "jet/old_log_columns.h"
#include "platform/dates.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "support/recording_progress.h"
#include "support/scripted_prompts.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::jet;
using namespace tobrin::test;

namespace {

using Row = std::vector<JetValue>;

JetValue text(const QString& value) { return value; }
JetValue whole(int64_t value) { return value; }
// A default-constructed JetValue is the Null value used throughout these rows.
const JetValue null{};

// Builds 19 values in the order of old_format_columns: ID, name, two Nulls, 区切り0 to 区切り7 with only
// 区切り1 set to "【name】", then 名称1 to 名称7 set to 1 through 7; index 5 of a stored format row is
// therefore 区切り1.
Row format_row(int64_t id, const QString& name) {
    Row row{whole(id), text(name), null, null};
    for (int n = 0; n <= 7; ++n) row.push_back(n == 1 ? text("【" + name + "】") : null);
    for (int n = 1; n <= 7; ++n) row.push_back(whole(n));
    return row;
}

// Nine values in the order of old_log_columns: ID, board number 3, number, subject, poster, from,
// date (Null unless given), body and a false flag; rows_of returns them in the same order.
Row message(int64_t id, const QString& subject, const JetValue& date = null) {
    return {whole(id),      whole(3), text("番号"), text(subject), text("投稿者"),
            text("フロム"), date,     text("本文"), false};
}

// Only the type of the board number column varies, so a test can feed that column a value of any
// type.
MemoryJetTable log_table(std::vector<Row> rows, JetType board = JetType::Integer) {
    return {"ログ", old_log_columns(board), std::move(rows)};
}

MemoryJetTable format_table(std::vector<Row> rows = {format_row(5, "掲示板")}) {
    return {"format", old_format_columns(), std::move(rows)};
}

struct Converted {
    ConversionResult result;
    QString path;
};

// Each run builds a fresh in-memory reader and converts it into new1.mdb, new2.mdb and so on in
// the same folder; prompts and progress are shared by every run of one object.
class Conversion {
  public:
    Converted run(std::vector<MemoryJetTable> tables) {
        MemoryJetReader reader(std::move(tables));
        // The counter is raised before use, so the first run writes new1.mdb, which
        // an_existing_file_is_never_overwritten relies on.
        const QString path = m_folder.file(QStringLiteral("new%1.mdb").arg(++m_count));
        return {convert_log_database(reader, path, prompts, progress), path};
    }
    test::AppFolder m_folder;  // the template Log.org beside the program
    test::ScriptedPrompts prompts;
    test::RecordingProgress progress;
    int m_count = 0;
};

// Every row of a table of the new file, fields in table order, by ID.
QMap<qint64, QVariantList> rows_of(const QString& path, const QString& table) {
    const auto db = Database::open(path);
    const auto set = db->open_recordset(table);
    QMap<qint64, QVariantList> rows;
    const auto& fields = set->fields();
    // An empty table starts at eof, so move_first is called only when there are records.
    if (set->record_count() > 0) set->move_first();
    for (qint64 n = 0; !set->eof(); set->move_next(), ++n) {
        QVariantList values;
        for (const FieldInfo& f : fields) values << set->value(f.name);
        // 名称 rows are keyed by read order 0, 1, 2 and so on, every other table by its ID; QMap
        // then returns keys in ascending order.
        rows.insert(table == "名称" ? n : set->value("ID").toLongLong(), values);
    }
    return rows;
}

}  // namespace

class LogConversionTest : public QObject {
    Q_OBJECT

  private slots:
    // IDs with gaps kept, Japanese texts, a Null in every field but the ID, the longest
    // subject, a 64 KB body, dates before 1900 and after 2038, doubled apostrophes undone in
    // the subject and the poster only; the next message takes the next counter and the file
    // opens as any log database does.
    void messages_keep_their_ids_and_values() {
        // Exactly 255 characters, the longest subject accepted; 256 is refused in
        // refused_rows_are_reported_and_the_rest_converted.
        const QString subject = QString(255, QChar(u'漢'));
        const QString body = QString(65536, QChar(u'本'));
        Row nulls(9, null);
        nulls[0] = whole(7);
        const Row full{whole(1000),
                       whole(12),
                       text("No.1"),
                       text(subject),
                       text("O''Brien"),
                       text("from''s"),
                       make_date(1850, 1, 2, 3, 4, 5),
                       text(body + "''"),
                       true};
        Conversion conversion;
        const Converted c = conversion.run(
            {format_table(),
             log_table({message(3, "it''s", make_date(2100, 12, 31, 23, 59, 59)), nulls, full})});
        QCOMPARE(c.result.failure, QString());
        QCOMPARE(c.result.refused, QStringList());
        QCOMPARE(c.result.log_rows, 3);
        QCOMPARE(c.result.format_rows, 1);
        QCOMPARE(conversion_summary(c.result), QStringLiteral("ログ : 3　format : 1"));

        const auto rows = rows_of(c.path, "ログ");
        QCOMPARE(rows.keys(), QList<qint64>({3, 7, 1000}));
        QCOMPARE(rows[3][3].toString(), QStringLiteral("it's"));
        QCOMPARE(rows[3][6].toDateTime(), make_date(2100, 12, 31, 23, 59, 59));
        // Fields 1 to 7 of the all-Null row stay Null, but its flag reads back as false.
        for (int i = 1; i < 8; ++i) QVERIFY2(rows[7][i].isNull(), qPrintable(QString::number(i)));
        QCOMPARE(rows[7][8].toBool(), false);
        QCOMPARE(rows[1000][1].toLongLong(), 12);
        QCOMPARE(rows[1000][2].toString(), QStringLiteral("No.1"));
        QCOMPARE(rows[1000][3].toString(), subject);
        QCOMPARE(rows[1000][4].toString(), QStringLiteral("O'Brien"));
        QCOMPARE(rows[1000][5].toString(), QStringLiteral("from''s"));
        QCOMPARE(rows[1000][6].toDateTime(), make_date(1850, 1, 2, 3, 4, 5));
        QCOMPARE(rows[1000][7].toString(), body + "''");
        QCOMPARE(rows[1000][8].toBool(), true);

        // Adding a message after the conversion must give ID 1001, one past the largest converted
        // ID 1000, so the counter carries on after the kept IDs.
        LogSession session;
        QCOMPARE(session.open(c.path).outcome, OpenOutcome::Opened);
        session.log_rs->add_new();
        session.log_rs->set_value("題名", QStringLiteral("新しい投稿"));
        session.log_rs->update();
        QCOMPARE(session.log_rs->last_modified(), 1001);
    }

    // Every numeric type of the old engine lands in the board number.
    void numeric_types_into_a_whole_number_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<JetValue>("value");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("Byte") << int(JetType::Byte) << whole(200) << qint64(200);
        QTest::newRow("Integer") << int(JetType::Integer) << whole(-32768) << qint64(-32768);
        QTest::newRow("Long") << int(JetType::Long) << whole(32767) << qint64(32767);
        // Single 2.5 becomes 2 and Double 3.5 becomes 4, so halves round to the even neighbour;
        // Currency 70000 becomes 7 and the text "9" becomes 9.
        QTest::newRow("Single") << int(JetType::Single) << JetValue(2.5) << qint64(2);
        QTest::newRow("Double") << int(JetType::Double) << JetValue(3.5) << qint64(4);
        QTest::newRow("Currency") << int(JetType::Currency) << JetValue(JetCurrency{70000})
                                  << qint64(7);
        QTest::newRow("Text") << int(JetType::Text) << text("9") << qint64(9);
    }
    void numeric_types_into_a_whole_number() {
        QFETCH(int, type);
        QFETCH(JetValue, value);
        QFETCH(qint64, stored);
        Row row = message(1, "題名");
        // The value goes into the board number column, whose type in the old table is set from the
        // same row.
        row[1] = value;
        Conversion conversion;
        const Converted c =
            conversion.run({format_table(), log_table({row}, static_cast<JetType>(type))});
        QCOMPARE(c.result.refused, QStringList());
        QCOMPARE(rows_of(c.path, "ログ")[1][1].toLongLong(), stored);
    }

    // A row the new file cannot hold is reported with its ID and why; the others are kept.
    void refused_rows_are_reported_and_the_rest_converted() {
        // Board number 70000 does not fit, while -32768 and 32767 in
        // numeric_types_into_a_whole_number do.
        Row overflow = message(2, "大きすぎる掲示板番号");
        overflow[1] = whole(70000);
        Row no_id = message(0, "ID なし");
        no_id[0] = null;
        Row not_a_number = message(4, "数でない掲示板番号");
        not_a_number[1] = text("abc");
        Conversion conversion;
        const Converted c =
            conversion.run({format_table(), log_table({message(1, "正常"), overflow,
                                                       message(3, QString(256, QChar(u'長'))),
                                                       no_id, not_a_number, message(5, "正常")},
                                                      JetType::Text)});
        QCOMPARE(c.result.failure, QString());
        QCOMPARE(c.result.log_rows, 2);
        QCOMPARE(rows_of(c.path, "ログ").keys(), QList<qint64>({1, 5}));
        // Refusals are listed in row order: ID 2 overflow, ID 3 over-long subject, the row with a
        // Null ID, then ID 4's text "abc"; only IDs 1 and 5 are stored.
        const QStringList refused = c.result.refused;
        QCOMPARE(refused.size(), 4);
        QVERIFY2(refused[0].startsWith("ログ ID 2: "), qPrintable(refused[0]));
        QCOMPARE(refused[1],
                 QStringLiteral("ログ ID 3: 題名 が長すぎます (256 文字、最大 255 文字)。"));
        QCOMPARE(refused[2], QStringLiteral("ログ ID なし: ID が Null です。"));
        QVERIFY2(refused[3].startsWith("ログ ID 4: ") && refused[3].contains("abc"),
                 qPrintable(refused[3]));
    }

    // Formats keep their IDs and the template's 検索結果一覧 stays unless the old file has a
    // format of that name; 名称 is the old file's only when it differs from the template's.
    void formats_and_names_beside_the_template() {
        const std::vector<JetColumn> name_columns{{"id", JetType::Integer},
                                                  {"名称", JetType::Text, 50}};
        std::vector<Row> template_names;
        // These seven names equal the template's, since the run that uses them adds no note.
        const QStringList names{"－", "番号", "題名", "投稿者", "フロム", "投稿日", "内容"};
        for (int i = 0; i < names.size(); ++i)
            template_names.push_back({whole(i + 1), text(names[i])});
        std::vector<Row> own_names = template_names;
        own_names.push_back({whole(8), text("備考")});

        Conversion conversion;
        // Old formats 4 and 9 are kept and the template's 検索結果一覧 is added after them as 10, one
        // past the largest old ID.
        const Converted same =
            conversion.run({format_table({format_row(4, "A板"), format_row(9, "B板")}),
                            log_table({}),
                            {"名称", name_columns, template_names}});
        QCOMPARE(same.result.notes, QStringList());
        const auto formats = rows_of(same.path, "format");
        QCOMPARE(formats.keys(), QList<qint64>({4, 9, 10}));
        QCOMPARE(formats[9][1].toString(), QStringLiteral("B板"));
        QCOMPARE(formats[9][5].toString(), QStringLiteral("【B板】"));
        QCOMPARE(formats[10][1].toString(), QStringLiteral("検索結果一覧"));
        QCOMPARE(rows_of(same.path, "名称").size(), 7);

        // The old file's own 検索結果一覧 with ID 1 replaces the template's, so only ID 1 is stored,
        // with the old 区切り1; the extra eighth name makes 名称 differ, so the old 8 rows are kept and
        // a note says so.
        const Converted differs = conversion.run({format_table({format_row(1, "検索結果一覧")}),
                                                  log_table({}),
                                                  {"名称", name_columns, own_names}});
        QCOMPARE(differs.result.notes,
                 QStringList{"名称 : テンプレートと異なるため、旧ファイルの内容にしました。"});
        QCOMPARE(rows_of(differs.path, "format").keys(), QList<qint64>({1}));
        QCOMPARE(rows_of(differs.path, "format")[1][5].toString(),
                 QStringLiteral("【検索結果一覧】"));
        const auto stored_names = rows_of(differs.path, "名称");
        QCOMPARE(stored_names.size(), 8);
        QCOMPARE(stored_names.last(), QVariantList({8, "備考"}));
    }

    void extra_columns_are_told_once() {
        // Two columns the new format lacks are added to every row; the rows still convert, and a
        // single note names both columns in table order rather than one note per row.
        MemoryJetTable log = log_table({message(1, "a"), message(2, "b")});
        log.columns.push_back({"既読", JetType::Boolean});
        log.columns.push_back({"メモ", JetType::Memo});
        for (Row& row : log.rows) {
            row.push_back(true);
            row.push_back(text("x"));
        }
        Conversion conversion;
        const Converted c = conversion.run({format_table(), log});
        QCOMPARE(c.result.log_rows, 2);
        QCOMPARE(c.result.notes,
                 QStringList{"ログ : 新しい形式にない列は変換しません: 既読, メモ"});
    }

    // Files that are not log databases of the old engine: nothing is made, and the message
    // names what is missing.
    void what_is_missing_is_named_data() {
        // shape selects the old file: 0 no tables, 1 only ログ, 2 columns removed from both tables,
        // 3 the body column of an unreadable type.
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("message");
        const QString head =
            QStringLiteral("旧形式のログのデータベースではありません。ありません: ");
        QTest::newRow("no tables") << 0 << head + "テーブル ログ、テーブル format";
        QTest::newRow("no format") << 1 << head + "テーブル format";
        QTest::newRow("columns missing")
            << 2 << head + "ログ の列 投稿日, 内容、format の列 区切り3";
        QTest::newRow("binary column") << 3 << head + "ログ の列 内容";
    }
    void what_is_missing_is_named() {
        QFETCH(int, shape);
        QFETCH(QString, message);
        std::vector<MemoryJetTable> tables;
        if (shape == 1) tables = {log_table({})};
        if (shape == 2) {
            MemoryJetTable log = log_table({});
            // Removes positions 6 and 7 of the log columns, the date and the body in message's
            // order; position 7 of the format columns is 区切り3.
            log.columns.erase(log.columns.begin() + 6, log.columns.begin() + 8);
            MemoryJetTable format = format_table({});
            format.columns.erase(format.columns.begin() + 7);
            tables = {log, format};
        }
        if (shape == 3) {
            MemoryJetTable log = log_table({});
            // A body column of type Other counts as missing, so a column of the wrong type is
            // reported like an absent one.
            log.columns[7].type = JetType::Other;
            tables = {log, format_table({})};
        }
        Conversion conversion;
        const Converted c = conversion.run(tables);
        QCOMPARE(c.result.failure, message);
        // A refused file leaves no new file behind.
        QVERIFY(!QFile::exists(c.path));
    }

    void an_existing_file_is_never_overwritten() {
        Conversion conversion;
        // Pre-creates the very path the first run will use, new1.mdb.
        const QString path = conversion.m_folder.file("new1.mdb");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mine");
        file.close();
        const Converted c = conversion.run({format_table(), log_table({message(1, "a")})});
        QCOMPARE(c.path, path);
        QVERIFY(c.result.failure.startsWith(QStringLiteral("ファイルがすでにあります。")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The refusal must leave the existing file's content as it was.
        QCOMPARE(file.readAll(), QByteArray("mine"));
    }

    // STOP leaves no new file: half a conversion would pass for the whole archive.
    void a_stop_leaves_no_file() {
        std::vector<Row> rows;
        for (int i = 1; i <= 50; ++i) rows.push_back(message(i, "題名"));
        Conversion conversion;
        // The scripted progress asks for a stop at its 20th event, partway through the 50
        // messages.
        conversion.progress.stop_at_event = 20;
        const Converted c = conversion.run({format_table(), log_table(rows)});
        QVERIFY(c.result.stopped);
        QCOMPARE(c.result.failure, QStringLiteral("変換を中止しました。"));
        QVERIFY(!QFile::exists(c.path));
        // The opening call announces 51 rows, the 50 messages plus the one format row, and the
        // progress is still closed after the stop.
        QCOMPARE(conversion.progress.calls.first(),
                 qMakePair(int64_t(progress_code::open), int64_t(51)));
        QCOMPARE(conversion.progress.calls.last(),
                 qMakePair(int64_t(progress_code::close), int64_t(0)));
    }
};

QTEST_GUILESS_MAIN(LogConversionTest)
#include "log_conversion_test.moc"
