// settings_load and settings_save over a settings store, tobrin.ini and tobrin2.ini in a
// temporary application folder. The user's own settings are never touched: the store is an
// INI file in the folder, and the native store is redirected to a temporary folder.
#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include "app/options_record.h"
#include "app/options_record_file.h"
#include "app/settings_store.h"
#include "platform/cp932.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using tobrin::test::file_bytes;
using tobrin::test::write_file;

namespace {

// 1024 × 15 = 15360 and 768 × 15 = 11520. These are the bounds that position_clamping tests: top
// against 11520, left against 15360.
constexpr ScreenSize screen{15360, 11520};  // 1024 x 768 pixels at 15 twips each
// The support page until the user names another: the program's own address.
const QString home_address = QStringLiteral("https://tobrin.example/");

// The options file built from the table of defaults, independently of the program.
QByteArray options_file_from_table() {
    // Integers go in as little-endian, 2 or 4 bytes. A text goes in as a 16-bit byte count
    // followed by its code page 932 bytes.
    QByteArray bytes;
    auto i16 = [&](int16_t v) {
        v = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char*>(&v), 2);
    };
    auto i32 = [&](int32_t v) {
        v = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    };
    auto text = [&](const QString& t) {
        const QByteArray encoded = to_cp932(t);
        i16(static_cast<int16_t>(encoded.size()));
        bytes += encoded;
    };
    struct Item {
        QString field_name, disp_name;
        int16_t show_name, show_item, disp_order;
    };
    const Item items[option_item_count] = {
        {"ID", "Ｉ　Ｄ：", 0, 0, 1},
        {"題名", "題　名：", 1, 1, 2},
        {"番号", "番　号：", 1, 1, 3},
        {"投稿者", "投稿者：", 1, 1, 4},
        {"フロム", "フロム：", 1, 1, 5},
        {"投稿日", "投稿日：", 1, 1, 6},
        {"内容", "内　容：\r\n", 1, 1, 7},
        {"", QString(65, u'-'), 0, 0, 0},
        {"", "", 0, 0, 0},
        {"", "", 0, 0, 0},
        {"", "", 0, 0, 0},
    };
    // Array elements past the initialisers are value-initialised. That gives an empty area name,
    // colour 0 and num 0 for the rest.
    const QString area_names[option_color_count] = {"検索部分", "データ部分", "検索結果"};
    const int32_t colors[option_color_count] = {0x00E0E0E0, 0x00C0FFFF, 0x00C0FFC0, 0x00C0C0C0,
                                                0x00C0C0C0, 0,          0,          0,
                                                0x00C0C0C0, 0x00C0C0C0};
    const int16_t nums[option_num_count] = {5, 38, 14, 11, 9};

    // initialised comes first and is 1. A 0 there makes the load apply the defaults, as
    // options_never_written_get_the_defaults shows.
    i16(1);
    for (const Item& item : items) {
        text(item.field_name);
        text(item.disp_name);
        i16(item.show_name);
        i16(item.show_item);
        i16(item.disp_order);
    }
    for (int i = 0; i < option_color_count; ++i) {
        text(area_names[i]);
        i32(colors[i]);
    }
    for (int16_t num : nums) i16(num);
    return bytes;
}

// One run's start: fresh records filled from the folder and the store.
struct Loaded {
    SettingRec setting_rec;
    OptionRec option_rec;
};
// Each call starts from new records, so a run sees only what the folder's files and the store
// hold.
Loaded load(QSettings& store, const QString& folder) {
    Loaded loaded;
    settings_load(loaded.setting_rec, loaded.option_rec, store, AppFolders::single(folder), screen);
    return loaded;
}

// The store is an INI file inside the test's own temporary folder, so the tests never share one.
QString store_path(const test::TempFolder& folder) {
    return folder.file(QStringLiteral("store.conf"));
}

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void first_run_gives_the_defaults();
    void next_run_reads_back_everything();
    void japanese_path_keeps_its_bytes();
    void position_lines_data();
    void position_lines();
    void position_clamping_data();
    void position_clamping();
    void store_numbers_data();
    void store_numbers();
    void options_never_written_get_the_defaults();
    void unusable_options_file();
    void native_store_is_named_after_the_executable();

  private:
    QTemporaryDir m_config;  // stands in for the user's configuration folder
};

void SettingsTest::initTestCase() {
    QVERIFY(m_config.isValid());
    // QSettings' native store follows XDG_CONFIG_HOME, so pointing it at m_config keeps the user's
    // configuration folder untouched. native_store_is_named_after_the_executable checks this.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
}

void SettingsTest::first_run_gives_the_defaults() {
    test::TempFolder folder;
    QSettings store(store_path(folder), QSettings::IniFormat);
    Loaded run = load(store, folder.path());

    const SettingRec& s = run.setting_rec;
    const QString app = folder.path() + QDir::separator();
    // DataHld defaults to the application folder plus "data", ending with a separator.
    QCOMPARE(s.DataHld, app + "data" + QDir::separator());
    QCOMPARE(s.TensouHld, app + "loghld" + QDir::separator());
    QCOMPARE(s.HomeADR, home_address);
    QCOMPARE(s.top, 0);
    QCOMPARE(s.left, 0);
    QCOMPARE(s.width, 0);
    QCOMPARE(s.height, 0);
    QCOMPARE(int(s.fontsz), 1);
    QCOMPARE(s.treeWidth, 1800);
    QCOMPARE(s.treeDSP, 1);
    for (int32_t width : s.DBGlidwidth) QCOMPARE(width, 1500);
    for (const QString& path : s.history) QVERIFY(path.isEmpty());

    QVERIFY(
        settings_save(run.setting_rec, run.option_rec, store, AppFolders::single(folder.path())));

    const QByteArray options = file_bytes(folder.file("tobrin2.ini"));
    // The byte at offset 6 begins the first item's disp_name. Offset 6 is 2 bytes of initialised,
    // then 2 bytes of count and 2 bytes of "ID". Its 2-byte count 8 plus 8 bytes of text make the
    // 10 bytes compared.
    QCOMPARE(options.size(), 441);
    // "Ｉ　Ｄ：" with its full-width space, as code page 932 holds it.
    QCOMPARE(options.mid(6, 10), QByteArray("\x08\x00\x82\x68\x81\x40\x82\x63\x81\x46", 10));
    QCOMPARE(options, options_file_from_table());

    // tobrin.ini holds an empty first line, then top 0 and left 0, then one empty line per history
    // slot. Every line ends with CR LF.
    QCOMPARE(file_bytes(folder.file("tobrin.ini")),
             QByteArray("\r\n0\r\n0\r\n") + QByteArray("\r\n").repeated(history_size));

    // The store's Window group gets every field as text, including searchIndex 1 and one
    // DBGlidwidth key per grid column. It gets no other keys.
    QMap<QString, QString> expected = {{"DataHld", s.DataHld},
                                       {"TensouHld", s.TensouHld},
                                       {"HomeADR", home_address},
                                       {"left", "0"},
                                       {"top", "0"},
                                       {"width", "0"},
                                       {"height", "0"},
                                       {"fontsz", "1"},
                                       {"treeWidth", "1800"},
                                       {"treeDSP", "1"},
                                       {"searchIndex", "1"}};
    for (int i = 0; i < grid_column_count; ++i)
        expected[QStringLiteral("DBGlidwidth%1").arg(i)] = "1500";
    QSettings written(store_path(folder), QSettings::IniFormat);
    written.beginGroup("Window");
    QMap<QString, QString> actual;
    for (const QString& key : written.childKeys()) actual[key] = written.value(key).toString();
    QCOMPARE(actual, expected);
}

void SettingsTest::next_run_reads_back_everything() {
    test::TempFolder folder;
    const QString dir = folder.path() + QDir::separator();
    // A Japanese folder, a half-width katakana name and a non-ASCII Latin name check that paths
    // survive both files.
    QVERIFY(QDir(folder.path()).mkdir("日本語フォルダ"));
    const QStringList files = {dir + "a.mdb", dir + "日本語フォルダ/ログ①.mdb", dir + "gone.mdb",
                               dir + "ﾃｽﾄ.mdb", dir + "Zoë.mdb"};
    for (const QString& file : files) write_file(file, "x");

    SettingRec saved;
    saved.top = 1200;
    saved.left = 300;
    saved.width = 9480;
    // A negative height and fontsz 255 come back unchanged: only top and left are checked against
    // the screen.
    saved.height = -6510;
    saved.treeWidth = 2500;
    saved.treeDSP = 0;
    saved.searchIndex = 0;
    for (int i = 0; i < grid_column_count; ++i) saved.DBGlidwidth[i] = 100 * i - 50;
    saved.fontsz = 255;
    saved.HomeADR = "http://例え.jp/サポート";
    saved.TensouHld = dir + "転送/";
    saved.DataHld = dir + "日本語フォルダ/";
    // Gaps and a file that is deleted before the next run test the clean-up at load.
    saved.history = {files[0], "", files[1], files[2], "", "", files[3], files[4]};

    OptionRec options;
    options_init(options);
    options.items[9].field_name = "未使用";
    options.colors[15].color = 0x123456;
    options.nums[7] = -5;

    {
        QSettings store(store_path(folder), QSettings::IniFormat);
        QVERIFY(settings_save(saved, options, store, AppFolders::single(folder.path())));
    }
    QVERIFY(QFile::remove(files[2]));  // deleted between the runs

    QSettings store(store_path(folder), QSettings::IniFormat);
    const Loaded run = load(store, folder.path());
    SettingRec expected = saved;
    // The gaps and the deleted file are gone, and the remaining entries are packed in their saved
    // order.
    expected.history = {files[0], files[1], files[3], files[4]};
    // The lists are compared first so that a failure prints the paths. The whole record is then
    // compared.
    QCOMPARE(QStringList(run.setting_rec.history.begin(), run.setting_rec.history.end()),
             QStringList(expected.history.begin(), expected.history.end()));
    QVERIFY(run.setting_rec == expected);
    QVERIFY(run.option_rec == options);
}

void SettingsTest::japanese_path_keeps_its_bytes() {
    test::TempFolder folder;
    // "ログ①～ﾃｽﾄ.mdb" in code page 932: ① and ～ (U+FF5E) are where it differs from
    // plain Shift-JIS, ﾃｽﾄ are single-byte katakana.
    const QByteArray name("\x83\x8D\x83\x4F\x87\x40\x81\x60\xC3\xBD\xC4.mdb");
    const QString path = folder.file(QStringLiteral("ログ①\uFF5Eﾃｽﾄ.mdb"));
    write_file(path, "x");
    // The lines are: empty first line, top 1440, left 720, the history path, then history_size - 1
    // empty lines. The folder part is in the local file name encoding, and the name part is in
    // code page 932.
    const QByteArray text = "\r\n1440\r\n720\r\n" + QFile::encodeName(folder.path()) + "/" + name +
                            "\r\n" + QByteArray("\r\n").repeated(history_size - 1);
    write_file(folder.file("tobrin.ini"), text);

    QSettings store(store_path(folder), QSettings::IniFormat);
    const Loaded run = load(store, folder.path());
    QCOMPARE(run.setting_rec.history[0], path);
    QCOMPARE(run.setting_rec.top, 1440);
    QCOMPARE(run.setting_rec.left, 720);

    QVERIFY(
        settings_save(run.setting_rec, run.option_rec, store, AppFolders::single(folder.path())));
    // The saved file equals the hand-written one byte for byte, so the name is written back in
    // code page 932.
    QCOMPARE(file_bytes(folder.file("tobrin.ini")), text);
}

void SettingsTest::position_lines_data() {
    QTest::addColumn<QByteArray>("text");  // tobrin.ini; empty = no file
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    // The store holds top 300 and left 400.
    QTest::newRow("file wins over the store") << QByteArray("\r\n1440\r\n720\r\n") << 1440 << 720;
    QTest::newRow("blanks around numbers") << QByteArray("\r\n 1440 \r\n\t720\r\n") << 1440 << 720;
    QTest::newRow("lines ended by LF alone") << QByteArray("\n1440\n720\n") << 1440 << 720;
    QTest::newRow("not numbers") << QByteArray("\r\nabc\r\n12.5\r\n") << 300 << 400;
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n\r\n") << 300 << 400;
    QTest::newRow("beyond a Long, line 3 missing")
        << QByteArray("\r\n99999999999\r\n") << 300 << 400;
    QTest::newRow("no file") << QByteArray() << 300 << 400;
}

void SettingsTest::position_lines() {
    QFETCH(QByteArray, text);
    QFETCH(int, top);
    QFETCH(int, left);
    test::TempFolder folder;
    QSettings store(store_path(folder), QSettings::IniFormat);
    store.setValue("Window/top", "300");
    store.setValue("Window/left", "400");
    // An empty text means the file is not written at all.
    if (!text.isEmpty()) write_file(folder.file("tobrin.ini"), text);
    const Loaded run = load(store, folder.path());
    QCOMPARE(run.setting_rec.top, top);
    QCOMPARE(run.setting_rec.left, left);
}

void SettingsTest::position_clamping_data() {
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("expected_top");
    QTest::addColumn<int>("expected_left");
    // The bounds are inclusive: 11520 and 15360 are kept, one more gives 0. A negative value also
    // gives 0. Each coordinate is checked on its own.
    QTest::newRow("on the screen") << 11520 << 15360 << 11520 << 15360;
    QTest::newRow("top below the screen") << 11521 << 15360 << 0 << 15360;
    QTest::newRow("left beyond the screen") << 11520 << 15361 << 11520 << 0;
    QTest::newRow("negative top") << -1 << 200 << 0 << 200;
    QTest::newRow("negative left") << 200 << -3000 << 200 << 0;
}

void SettingsTest::position_clamping() {
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, expected_top);
    QFETCH(int, expected_left);
    test::TempFolder folder;
    QSettings store(store_path(folder), QSettings::IniFormat);
    write_file(folder.file("tobrin.ini"),
               QStringLiteral("\r\n%1\r\n%2\r\n").arg(top).arg(left).toLatin1());
    const Loaded run = load(store, folder.path());
    QCOMPARE(run.setting_rec.top, expected_top);
    QCOMPARE(run.setting_rec.left, expected_left);
}

void SettingsTest::store_numbers_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("expected");
    // The store values are trimmed before parsing. A value that is not a number, or is empty,
    // gives the field's default: 1800 for treeWidth, 1500 for a grid width.
    QTest::newRow("decimal") << "treeWidth"
                             << "2400" << 2400;
    QTest::newRow("blanks around") << "treeWidth"
                                   << " 2400 " << 2400;
    QTest::newRow("not a number") << "treeWidth"
                                  << "wide" << 1800;
    QTest::newRow("empty") << "DBGlidwidth9"
                           << "" << 1500;
    QTest::newRow("negative") << "DBGlidwidth3"
                              << "-20" << -20;
    // fontsz takes 0 to 255. 300 falls back to the default 1.
    QTest::newRow("byte beyond 255") << "fontsz"
                                     << "300" << 1;
    QTest::newRow("byte 0") << "fontsz"
                            << "0" << 0;
    // An exponent is not accepted, so treeDSP keeps its default 1.
    QTest::newRow("exponent") << "treeDSP"
                              << "1e3" << 1;
}

void SettingsTest::store_numbers() {
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(int, expected);
    test::TempFolder folder;
    QSettings store(store_path(folder), QSettings::IniFormat);
    // Only this one key is set. Every other field gets its default.
    store.setValue("Window/" + key, stored);
    const SettingRec s = load(store, folder.path()).setting_rec;
    const QMap<QString, int> fields = {{"treeWidth", s.treeWidth},
                                       {"treeDSP", s.treeDSP},
                                       {"fontsz", s.fontsz},
                                       {"DBGlidwidth3", s.DBGlidwidth[3]},
                                       {"DBGlidwidth9", s.DBGlidwidth[9]}};
    QCOMPARE(fields.value(key), expected);
}

void SettingsTest::options_never_written_get_the_defaults() {
    // A file whose first two bytes are 0 gets the defaults over what was read; the elements
    // the defaults leave alone keep what the file holds.
    test::TempFolder folder;
    OptionRec in_file;
    options_init(in_file);
    in_file.items[0].disp_name = "番号だけ";
    in_file.items[7].field_name = "区切り";
    in_file.colors[3].area_name = "予備";
    in_file.colors[6].area_name = "文字";
    in_file.colors[12].color = 7;
    in_file.nums[0] = 20;
    in_file.nums[8] = 3;
    QByteArray bytes = encode_option_rec(in_file);
    // Zeroing the first two bytes sets initialised to 0 in the file, while every other field keeps
    // its encoded value.
    bytes[0] = 0;
    bytes[1] = 0;
    write_file(folder.file("tobrin2.ini"), bytes);

    QSettings store(store_path(folder), QSettings::IniFormat);
    const OptionRec o = load(store, folder.path()).option_rec;
    QCOMPARE(int(o.initialised), 1);
    // items[0].disp_name, colors[3].area_name and nums[0] are replaced by the defaults.
    // items[7].field_name, colors[6].area_name, colors[12].color and nums[8] keep the file's
    // values.
    QCOMPARE(o.items[0].disp_name, QStringLiteral("Ｉ　Ｄ："));
    QCOMPARE(o.items[7].field_name, QStringLiteral("区切り"));
    QCOMPARE(o.colors[3].area_name, QString());
    QCOMPARE(o.colors[6].area_name, QStringLiteral("文字"));
    QCOMPARE(o.colors[12].color, 7);
    QCOMPARE(int(o.nums[0]), 5);
    QCOMPARE(int(o.nums[8]), 3);
}

void SettingsTest::unusable_options_file() {
    // A folder in the options file's place: the run goes on with the defaults, and the other
    // settings are still written at its end.
    test::TempFolder folder;
    // A folder under the options file's name cannot be read or written as a file.
    QVERIFY(QDir(folder.path()).mkdir("tobrin2.ini"));
    QSettings store(store_path(folder), QSettings::IniFormat);
    Loaded run = load(store, folder.path());
    // The options loaded equal the table of defaults byte for byte.
    QCOMPARE(encode_option_rec(run.option_rec), options_file_from_table());

    run.setting_rec.top = 555;
    // The save reports failure because the options file cannot be written. tobrin.ini and the
    // store are still written, as the next lines check.
    QVERIFY(
        !settings_save(run.setting_rec, run.option_rec, store, AppFolders::single(folder.path())));
    QVERIFY(file_bytes(folder.file("tobrin.ini")).startsWith("\r\n555\r\n"));
    QCOMPARE(QSettings(store_path(folder), QSettings::IniFormat).value("Window/top").toString(),
             QStringLiteral("555"));
}

void SettingsTest::native_store_is_named_after_the_executable() {
    // The name comes from the executable, so this test binary gives "settings_test".
    QCOMPARE(settings_app_name(), QStringLiteral("settings_test"));
    const auto store = open_settings_store(QStringLiteral("tobrin_settings_test"));
    // The store lands under m_config because of the XDG_CONFIG_HOME set in initTestCase.
    QVERIFY2(store->fileName().startsWith(m_config.path()), qPrintable(store->fileName()));
    QVERIFY(store->fileName().contains(QStringLiteral("tobrin_settings_test")));
}

QTEST_GUILESS_MAIN(SettingsTest)
#include "settings_test.moc"
