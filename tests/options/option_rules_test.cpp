// The options dialog's rules without its widgets: numbers it accepts, the spin step, the
// bounds of the history count and the line width, and the folder check of a box.
#include "options/option_rules.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include "platform/paths.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

// Each test slot is fed row by row by its _data slot, and it calls one rule function from
// option_rules.h directly with no dialog around it.
class OptionRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void whole_number_16_data() {
        QTest::addColumn<QString>("text");
        // -100000 lies outside the 16-bit range, so it can never be a real parse result and can
        // mark rows that must be rejected.
        QTest::addColumn<int>("expected");  // -100000 = none
        QTest::newRow("plain") << "7" << 7;
        QTest::newRow("blanks around") << " 12 " << 12;
        QTest::newRow("negative") << "-3" << -3;
        // The two end rows and the "beyond" row pin the range to exactly -32768..32767: 32767 is
        // accepted, and 32768, one past it, is refused.
        QTest::newRow("upper end") << "32767" << 32767;
        QTest::newRow("lower end") << "-32768" << -32768;
        QTest::newRow("beyond") << "32768" << -100000;
        QTest::newRow("fraction") << "1.5" << -100000;
        QTest::newRow("letters") << "abc" << -100000;
        // Blanks around the number are allowed, but trailing letters, a fraction or an empty text
        // give no value at all.
        QTest::newRow("number then letters") << "12a" << -100000;
        QTest::newRow("empty") << "" << -100000;
    }
    void whole_number_16() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<int16_t> value = tobrin::whole_number_16(text);
        // Whether a value came back must match the row first; the value itself is compared only
        // when present, so rejected rows never dereference the optional.
        QCOMPARE(value.has_value(), expected != -100000);
        if (value) QCOMPARE(int(*value), expected);
    }

    void spin_step_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up") << "5" << 1 << "6";
        QTest::newRow("down past zero") << "0" << -1 << "-1";
        // The step itself never clamps: 20 + 1 gives "21", and 0 - 1 gives "-1". Bounding happens
        // only later, in bound_option_nums.
        QTest::newRow("no bound above 20") << "20" << 1 << "21";
        QTest::newRow("text counts as 0") << "abc" << 1 << "1";
        // Only a leading number is read: "12x" steps from 12 down to "11", while text with no
        // leading digits counts as 0, so "abc" + 1 gives "1".
        QTest::newRow("number at the start") << "12x" << -1 << "11";
    }
    void spin_step() {
        QFETCH(QString, text);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        QCOMPARE(tobrin::spin_step(text, delta), expected);
    }

    void bound_option_nums_data() {
        QTest::addColumn<int>("history");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("history_kept");
        QTest::addColumn<int>("width_kept");
        // nums[0] is held to 1..20 and nums[1] only to at least 1. For example, 25 and 300 become
        // 20 and 300, and -5 and -1 become 1 and 1.
        QTest::newRow("in range") << 20 << 38 << 20 << 38;
        QTest::newRow("history above 20") << 25 << 300 << 20 << 300;
        QTest::newRow("zero") << 0 << 0 << 1 << 1;
        QTest::newRow("negative") << -5 << -1 << 1 << 1;
    }
    void bound_option_nums() {
        QFETCH(int, history);
        QFETCH(int, width);
        QFETCH(int, history_kept);
        QFETCH(int, width_kept);
        OptionRec options;
        options_init(options);
        options.nums[0] = int16_t(history);
        options.nums[1] = int16_t(width);
        // The whole record is compared, not just two fields, so the check also proves that
        // bounding leaves every other part of the options_init defaults untouched.
        OptionRec expected = options;
        expected.nums[0] = int16_t(history_kept);
        expected.nums[1] = int16_t(width_kept);
        tobrin::bound_option_nums(options);
        QVERIFY(options == expected);
    }

    // "@" stands for a scratch folder holding the folder "have" and the file "file.txt".
    void check_folder_box_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("made");
        // "shown" is the box text after the check, which always gains a trailing separator, even
        // when the folder is refused. "made" names a folder that must exist afterwards, or is
        // empty when nothing may be created.
        QTest::newRow("existing") << "@/have" << true << "@/have/"
                                  << "";
        QTest::newRow("existing with separator") << "@/have/" << true << "@/have/"
                                                 << "";
        QTest::newRow("new, parent exists") << "@/new" << true << "@/new/"
                                            << "@/new";
        QTest::newRow("parent missing") << "@/gone/new/" << false << "@/gone/new/"
                                        << "";
        QTest::newRow("a file") << "@/file.txt" << false << "@/file.txt/"
                                << "";
        // An empty box is refused but still rewritten to a lone separator.
        QTest::newRow("empty") << "" << false << "/"
                               << "";
    }
    void check_folder_box() {
        QFETCH(QString, text);
        QFETCH(bool, usable);
        QFETCH(QString, shown);
        QFETCH(QString, made);
        TempFolder scratch;
        QVERIFY(QDir().mkdir(scratch.file("have")));
        QFile file(scratch.file("file.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Takes the path by value, so replace() edits a copy. The result uses native separators,
        // so it matches what check_folder_box writes on any platform.
        const auto at = [&](QString path) {
            return QDir::toNativeSeparators(path.replace(QLatin1Char('@'), scratch.path()));
        };
        QString box = at(text);
        QCOMPARE(tobrin::check_folder_box(box), usable);
        QCOMPARE(box, at(shown));
        if (!made.isEmpty()) QVERIFY(QDir(at(made)).exists());
        // No row may create "gone": a new folder is made only when its parent already exists,
        // never a whole missing chain.
        QVERIFY(!QDir(scratch.file("gone")).exists());
    }
};

QTEST_GUILESS_MAIN(OptionRulesTest)
#include "option_rules_test.moc"
