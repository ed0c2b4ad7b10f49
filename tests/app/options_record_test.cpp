// The options file: reading back what was written, an old longer file, cut-off files.
#include "app/options_record.h"

#include <QFile>
#include <QtTest>

#include "app/options_record_file.h"
#include "support/temp_database.h"

using namespace tobrin;

namespace {

// Every field in file order, so that a difference names the field it lies in.
QList<QPair<QString, QVariant>> fields(const OptionRec& rec) {
    QList<QPair<QString, QVariant>> list;
    list.append({QStringLiteral("initialised"), rec.initialised});
    for (int i = 0; i < option_item_count; ++i) {
        const ItemOption& item = rec.items[i];
        const QString name = QStringLiteral("items[%1].").arg(i);
        list.append({name + "field_name", item.field_name});
        list.append({name + "disp_name", item.disp_name});
        list.append({name + "show_name", item.show_name});
        list.append({name + "show_item", item.show_item});
        list.append({name + "disp_order", item.disp_order});
    }
    for (int i = 0; i < option_color_count; ++i) {
        const QString name = QStringLiteral("colors[%1].").arg(i);
        list.append({name + "area_name", rec.colors[i].area_name});
        list.append({name + "color", rec.colors[i].color});
    }
    for (int i = 0; i < option_num_count; ++i)
        list.append({QStringLiteral("nums[%1]").arg(i), rec.nums[i]});
    return list;
}

// Fails naming the first field that differs.
void compare_records(const OptionRec& actual, const OptionRec& expected) {
    const auto a = fields(actual);
    const auto e = fields(expected);
    for (qsizetype i = 0; i < a.size(); ++i)
        QVERIFY2(a[i].second == e[i].second,
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(a[i].first, a[i].second.toString(), e[i].second.toString())));
    QVERIFY(actual == expected);
}

// A record with every element filled, the unused ones included, each value its own;
// `tag` makes two such records differ in every field.
OptionRec filled_record(const QString& tag, int base) {
    OptionRec rec;
    rec.initialised = static_cast<int16_t>(base);
    int n = base;
    for (int i = 0; i < option_item_count; ++i) {
        rec.items[i] = {QStringLiteral("項目%1%2").arg(tag).arg(i),
                        QStringLiteral("ラベル%1%2：\r\n").arg(tag).arg(i),
                        static_cast<int16_t>(++n), static_cast<int16_t>(-(++n)),
                        static_cast<int16_t>(++n)};
    }
    for (int i = 0; i < option_color_count; ++i)
        rec.colors[i] = {QStringLiteral("領域%1%2").arg(tag).arg(i), 0x00102030 * (i + 1) + base};
    for (int i = 0; i < option_num_count; ++i) rec.nums[i] = static_cast<int16_t>(++n);
    return rec;
}

}  // namespace

class OptionsRecordTest : public QObject {
    Q_OBJECT

  private slots:
    void every_element_survives_write_and_read();
    void longer_old_file_keeps_its_tail();
    void cut_off_file_keeps_what_was_read_data();
    void cut_off_file_keeps_what_was_read();
    void unreadable_file_leaves_record_alone();
    void overlong_text_is_cut_whole();
};

void OptionsRecordTest::every_element_survives_write_and_read() {
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("tobrin2.ini"));
    OptionRec written = filled_record(QStringLiteral("A"), 100);
    // Extremes of each integer and a text that code page 932 cannot hold.
    written.items[9].disp_order = -32768;
    written.items[10].show_name = 32767;
    written.colors[20].color = -1;
    written.colors[12].color = 0x7FFFFFFF;
    written.colors[13].area_name = QStringLiteral("Zoë ☃ 領域");
    written.items[8].field_name.clear();
    QVERIFY(write_options_file(path, written));

    OptionRec read;
    QVERIFY(read_options_file(path, read));
    compare_records(read, written);
}

void OptionsRecordTest::longer_old_file_keeps_its_tail() {
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("tobrin2.ini"));
    OptionRec long_texts = filled_record(QStringLiteral("長い説明を付けた名前"), 1);
    QVERIFY(write_options_file(path, long_texts));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray old_bytes = file.readAll();
    file.close();

    OptionRec short_texts;
    options_init(short_texts);
    QVERIFY(write_options_file(path, short_texts));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray new_bytes = file.readAll();
    file.close();

    const QByteArray record = encode_option_rec(short_texts);
    QCOMPARE(record.size(), 441);
    QCOMPARE(new_bytes.size(), old_bytes.size());
    QCOMPARE(new_bytes.left(record.size()), record);
    QCOMPARE(new_bytes.mid(record.size()), old_bytes.mid(record.size()));

    OptionRec read = filled_record(QStringLiteral("B"), 7);
    QVERIFY(read_options_file(path, read));
    compare_records(read, short_texts);
}

void OptionsRecordTest::cut_off_file_keeps_what_was_read_data() {
    QTest::addColumn<int>("length");       // bytes of the file kept; -1 = all
    QTest::addColumn<int>("fields_read");  // fields, in file order, taken from the file

    const QByteArray full = encode_option_rec(filled_record(QStringLiteral("A"), 100));
    const int total = static_cast<int>(fields(OptionRec()).size());
    QTest::newRow("empty file") << 0 << 0;
    QTest::newRow("half of initialised") << 1 << 0;
    QTest::newRow("initialised only") << 2 << 1;
    QTest::newRow("byte count of the first text only") << 4 << 1;
    // "項目A0" is 6 bytes in code page 932: the cut falls inside its first character.
    QTest::newRow("inside the first text") << 5 << 1;
    QTest::newRow("first text complete") << 10 << 2;
    QTest::newRow("every field but the nums")
        << static_cast<int>(full.size()) - 22 << total - option_num_count;
    QTest::newRow("half of the last num") << static_cast<int>(full.size()) - 1 << total - 1;
    QTest::newRow("whole record") << -1 << total;
}

void OptionsRecordTest::cut_off_file_keeps_what_was_read() {
    QFETCH(int, length);
    QFETCH(int, fields_read);
    const OptionRec in_file = filled_record(QStringLiteral("A"), 100);
    const OptionRec before = filled_record(QStringLiteral("B"), 5000);
    const QByteArray full = encode_option_rec(in_file);

    OptionRec read = before;
    const bool complete = decode_option_rec(length < 0 ? full : full.left(length), read);
    QCOMPARE(complete, length < 0);

    const auto from_file = fields(in_file);
    const auto kept = fields(before);
    const auto actual = fields(read);
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const auto& expected = i < fields_read ? from_file[i] : kept[i];
        QVERIFY2(actual[i].second == expected.second,
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(actual[i].first, actual[i].second.toString(),
                                     expected.second.toString())));
    }
}

void OptionsRecordTest::unreadable_file_leaves_record_alone() {
    test::TempFolder folder;
    // A folder in the file's place cannot be opened as a file, whoever runs the test.
    const QString path = folder.file(QStringLiteral("tobrin2.ini"));
    QVERIFY(QDir().mkdir(path));
    const OptionRec before = filled_record(QStringLiteral("B"), 9);
    OptionRec read = before;
    QVERIFY(!read_options_file(path, read));
    compare_records(read, before);
    QVERIFY(!write_options_file(path, before));

    OptionRec missing = before;
    QVERIFY(!read_options_file(folder.file(QStringLiteral("none.ini")), missing));
    compare_records(missing, before);
}

void OptionsRecordTest::overlong_text_is_cut_whole() {
    // The byte count is 16 bits: a longer text is cut to at most 65535 bytes, never half a
    // character, and the fields after it still line up.
    OptionRec rec;
    options_init(rec);
    rec.items[7].disp_name = QString(40000, QChar(u'あ'));   // 80000 bytes
    rec.colors[14].area_name = QString(30000, QChar(u'☃'));  // not in code page 932
    OptionRec read;
    QVERIFY(decode_option_rec(encode_option_rec(rec), read));
    // Two bytes each in code page 932: 65535 / 2.
    QCOMPARE(read.items[7].disp_name, QString(32767, QChar(u'あ')));
    // Kept as UTF-8 behind its 3-byte mark, three bytes each: (65535 - 3) / 3.
    QCOMPARE(read.colors[14].area_name, QString(21844, QChar(u'☃')));
    read.items[7].disp_name = rec.items[7].disp_name;
    read.colors[14].area_name = rec.colors[14].area_name;
    compare_records(read, rec);
}

QTEST_GUILESS_MAIN(OptionsRecordTest)
#include "options_record_test.moc"
