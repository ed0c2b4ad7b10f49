// The options dialog driven through its real controls: what it shows, the "初期値" buttons,
// the folder checks, cancelling, the numbers it accepts and their bounds, the colour dialog
// and the directory picker.
#include "options/ui/optionset_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "options/option_rules.h"
#include "platform/ui/colors.h"
#include "platform/ui/folder_lists.h"
#include "platform/ui/spin_button.h"
#include "support/modal_answer.h"
#include "support/scripted_prompts.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

// Registering the std::function type lets a QTest data column carry a callable, so each row brings
// the function that puts one tab's defaults into the expected record.
Q_DECLARE_METATYPE(std::function<void(tobrin::OptionRec&)>)

namespace {

using Defaults = std::function<void(OptionRec&)>;

// Options that differ from the defaults in every part the dialog shows.
void change_everything(OptionRec& options) {
    // Each value differs from the default tables below (order 9 against 3, history 7 against 5,
    // width 40 against 38), so a control still showing a default fails the load check.
    options.items[2].disp_name = QStringLiteral("No：");
    options.items[2].show_name = 0;
    options.items[2].disp_order = 9;
    options.items[7].disp_name = QStringLiteral("=====");
    options.colors[0].area_name = QStringLiteral("検索欄");
    options.colors[1].color = 0x00123456;
    options.colors[8].color = 0x00ABCDEF;
    options.nums[0] = 7;
    options.nums[1] = 40;
}

// The defaults each "初期値" button puts in, as the table of defaults gives them.
void items_from_the_table(OptionRec& options) {
    // Rows go by position into items[0]..items[6] as field name, caption, name flag, item flag and
    // order. Items past index 7 are left as they were.
    const struct {
        const char* field_name;
        const char* disp_name;
        int16_t show_name, show_item, disp_order;
    } items[] = {{"ID", "Ｉ　Ｄ：", 0, 0, 1},      {"題名", "題　名：", 1, 1, 2},
                 {"番号", "番　号：", 1, 1, 3},    {"投稿者", "投稿者：", 1, 1, 4},
                 {"フロム", "フロム：", 1, 1, 5},  {"投稿日", "投稿日：", 1, 1, 6},
                 {"内容", "内　容：\r\n", 1, 1, 7}};
    for (int i = 0; i < 7; ++i)
        options.items[i] = {QString::fromUtf8(items[i].field_name),
                            QString::fromUtf8(items[i].disp_name), items[i].show_name,
                            items[i].show_item, items[i].disp_order};
    // Item 7 is not a field: its caption is a line of 65 '-' characters.
    options.items[7].disp_name = QString(65, QLatin1Char('-'));
}
void colours_from_the_table(OptionRec& options) {
    // Only the first three areas have names; the last three default to empty, which is why
    // Label4(3) shows no text.
    const char* const names[6] = {"検索部分", "データ部分", "検索結果", "", "", ""};
    const int32_t colours[10] = {0x00E0E0E0, 0x00C0FFFF, 0x00C0FFC0, 0x00C0C0C0, 0x00C0C0C0,
                                 0,          0,          0,          0x00C0C0C0, 0x00C0C0C0};
    for (int i = 0; i < 6; ++i) options.colors[i].area_name = QString::fromUtf8(names[i]);
    for (int i = 0; i < 10; ++i) options.colors[i].color = colours[i];
}
// nums[0] and nums[1] are what boxes Text4(0) and Text4(1) show, so the "その他" row expects "5".
void numbers_from_the_table(OptionRec& options) {
    const int16_t nums[5] = {5, 38, 14, 11, 9};
    for (int i = 0; i < 5; ++i) options.nums[i] = nums[i];
}

// Expected box texts are built through this, so they compare equal to the native-separator paths
// the dialog displays.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The colour dialog's title: the toolkit's own.
const QString colour_title = QStringLiteral("Select Color");

}  // namespace

// init gives every slot a new scratch folder holding "data" and "loghld" and resets the records.
// open() builds the dialog on those members, and the slots then check what it wrote into
// m_settings, m_options and m_prompts. cleanup destroys the dialog before the next init replaces
// them.
class OptionsetDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup() { m_dialog.reset(); }

    void load_shows_the_stored_values_and_accepting_keeps_them();
    void defaults_buttons_stay_in_force_after_cancelling_data();
    void defaults_buttons_stay_in_force_after_cancelling();
    void a_new_folder_whose_parent_exists_is_made_and_stored();
    void an_unusable_folder_keeps_the_dialog_open_data();
    void an_unusable_folder_keeps_the_dialog_open();
    void cancelling_with_usable_folders_changes_nothing();
    void numbers_are_stepped_and_bounded_data();
    void numbers_are_stepped_and_bounded();
    void a_box_without_a_whole_number_is_named_data();
    void a_box_without_a_whole_number_is_named();
    void colours_are_chosen_in_the_colour_dialog();
    void the_directory_picker_fills_the_box();

  private:
    void open() {
        m_dialog = std::make_unique<OptionsetDialog>(m_settings, m_options, m_prompts);
        m_dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    }
    // QVERIFY cannot be used in a function that returns a pointer, so a missing object name stops
    // the run with qFatal instead of handing null to the caller.
    template <typename T>
    T* control(const QString& name) {
        T* widget = m_dialog->findChild<T*>(name);
        if (!widget) qFatal("no control %s", qPrintable(name));
        return widget;
    }
    void click(const QString& name) {
        QPushButton* button = control<QPushButton>(name);
        // A button on a tab that is not selected is hidden, so the tests select the tab first;
        // this check makes a wrong tab fail loudly.
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QString folder(const QString& name) const {
        // Folders are stored in native form with a trailing separator, which is the same form the
        // dialog writes back after accepting.
        return native(m_scratch->file(name)) + QDir::separator();
    }
    // Reads the swatch's Window palette colour and converts it to the BGR integer the options
    // hold, so it compares directly with colors[i].color.
    int32_t swatch(int i) {
        return bgr_from_color(control<QFrame>(QStringLiteral("Picture1(%1)").arg(i))
                                  ->palette()
                                  .color(QPalette::Window));
    }

    std::unique_ptr<TempFolder> m_scratch;
    SettingRec m_settings;
    OptionRec m_options;
    ScriptedPrompts m_prompts;
    std::unique_ptr<OptionsetDialog> m_dialog;
};

void OptionsetDialogTest::init() {
    m_scratch = std::make_unique<TempFolder>();
    QVERIFY(QDir().mkdir(m_scratch->file("data")));
    QVERIFY(QDir().mkdir(m_scratch->file("loghld")));
    m_settings = SettingRec();
    // Both folders exist, so the folder checks on accept pass unless a test changes the boxes.
    m_settings.DataHld = folder("data");
    m_settings.TensouHld = folder("loghld");
    m_settings.HomeADR = QStringLiteral("http://support.example/");
    m_options = OptionRec();
    options_init(m_options);
    m_prompts = ScriptedPrompts();
}

void OptionsetDialogTest::load_shows_the_stored_values_and_accepting_keeps_them() {
    change_everything(m_options);
    // Item 9 has no control. Accepting must hand it back unchanged, and the whole-record
    // comparison after the click proves that.
    m_options.items[9].disp_name = QStringLiteral("unused");  // carried through untouched
    const OptionRec before = m_options;
    open();
    QCOMPARE(control<QLineEdit>("Text1(9)")->text(), m_settings.HomeADR);
    QCOMPARE(control<QLineEdit>("Text1(0)")->text(), m_settings.DataHld);
    QCOMPARE(control<QLineEdit>("Text1(1)")->text(), m_settings.TensouHld);
    for (int i = 0; i < 7; ++i) {
        const ItemOption& item = m_options.items[i];
        QCOMPARE(control<QLabel>(QStringLiteral("Label2(%1)").arg(i))->text(), item.field_name);
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text2(%1)").arg(i))->text(), item.disp_name);
        QCOMPARE(control<QCheckBox>(QStringLiteral("Check1(%1)").arg(i))->isChecked(),
                 item.show_name == 1);
        QCOMPARE(control<QCheckBox>(QStringLiteral("Check2(%1)").arg(i))->isChecked(),
                 item.show_item == 1);
        QCOMPARE(control<QLineEdit>(QStringLiteral("Text3(%1)").arg(i))->text(),
                 QString::number(item.disp_order));
    }
    // Item 6 keeps its default caption, trailing CR LF included, and the box shows it without
    // change.
    QCOMPARE(control<QLineEdit>("Text2(6)")->text(), QStringLiteral("内　容：\r\n"));
    QCOMPARE(control<QLineEdit>("Text2(7)")->text(), QStringLiteral("====="));
    QCOMPARE(control<QLabel>("Label4(0)")->text(), QStringLiteral("検索欄"));
    QCOMPARE(control<QLabel>("Label4(3)")->text(), QString());
    for (int i = 0; i < 10; ++i) QCOMPARE(swatch(i), m_options.colors[i].color);
    QCOMPARE(control<QLineEdit>("Text4(0)")->text(), QStringLiteral("7"));
    QCOMPARE(control<QLineEdit>("Text4(1)")->text(), QStringLiteral("40"));
    // Ddirbox is the directory picker; it stays hidden until one of the Command1 buttons opens it.
    QVERIFY(control<QFrame>("Ddirbox")->isHidden());
    QCOMPARE(m_dialog->windowTitle(), QStringLiteral("オプション"));

    const SettingRec settings_before = m_settings;
    // Command2(0) accepts: the dialog hides and reports Accepted, and values that were loaded
    // unchanged come back unchanged, with no message.
    click("Command2(0)");
    QCOMPARE(m_dialog->outcome(), OptionsetDialog::Outcome::Accepted);
    QVERIFY(m_dialog->isHidden());
    QVERIFY(m_options == before);
    QVERIFY(m_settings == settings_before);
    QCOMPARE(m_prompts.texts(), QStringList());
}

void OptionsetDialogTest::defaults_buttons_stay_in_force_after_cancelling_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<Defaults>("defaults");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("shown");
    // Columns: the tab index, the defaults for that tab, and one control on it with its text after
    // the defaults button. Tab t uses button Command5(t-1), so tab 2 uses Command5(1).
    QTest::newRow("結果表示") << 1 << Defaults(items_from_the_table) << "Text3(2)"
                              << "3";
    QTest::newRow("色") << 2 << Defaults(colours_from_the_table) << "Label4(0)"
                        << "検索部分";
    QTest::newRow("その他") << 3 << Defaults(numbers_from_the_table) << "Text4(0)"
                            << "5";
}

void OptionsetDialogTest::defaults_buttons_stay_in_force_after_cancelling() {
    QFETCH(int, tab);
    QFETCH(Defaults, defaults);
    QFETCH(QString, box);
    QFETCH(QString, shown);
    change_everything(m_options);
    OptionRec expected = m_options;
    defaults(expected);
    open();
    control<QTabWidget>("SSTab1")->setCurrentIndex(tab);
    click(QStringLiteral("Command5(%1)").arg(tab - 1));
    // The defaults button writes into m_options at once, before any accept, so the record already
    // matches the expected one right after the click.
    QVERIFY(m_options == expected);
    const QWidget* widget = control<QWidget>(box);
    // Colour area names sit in labels and the other values sit in line edits, so the text is read
    // through whichever type the control is.
    const QString text = qobject_cast<const QLineEdit*>(widget)
                             ? qobject_cast<const QLineEdit*>(widget)->text()
                             : qobject_cast<const QLabel*>(widget)->text();
    QCOMPARE(text, shown);

    click("Command2(1)");
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_dialog->outcome(), OptionsetDialog::Outcome::Closed);
    // Cancelling with Command2(1) does not undo the defaults already written into m_options.
    QVERIFY(m_options == expected);
    QCOMPARE(m_prompts.texts(), QStringList());
}

void OptionsetDialogTest::a_new_folder_whose_parent_exists_is_made_and_stored() {
    open();
    const QString fresh = native(m_scratch->file("fresh"));
    control<QLineEdit>("Text1(0)")->setText(fresh);
    click("Command2(0)");
    QCOMPARE(m_prompts.texts(), QStringList());
    QVERIFY(QDir(fresh).exists());
    // A missing folder whose parent exists is created without a prompt, and it is stored with a
    // trailing separator added.
    QCOMPARE(m_settings.DataHld, fresh + QDir::separator());
    QCOMPARE(m_dialog->outcome(), OptionsetDialog::Outcome::Accepted);
}

void OptionsetDialogTest::an_unusable_folder_keeps_the_dialog_open_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    // Columns: the Text1 index, a name inside the scratch folder, and the caption the message
    // names. Box 0 is the data folder and box 1 the transfer folder.
    QTest::newRow("parent missing") << 0 << "gone/deeper"
                                    << "データホルダの指定";
    QTest::newRow("a file") << 0 << "file.txt"
                            << "データホルダの指定";
    QTest::newRow("empty transfer box") << 1 << ""
                                        << "転送用ホルダの指定";
}

void OptionsetDialogTest::an_unusable_folder_keeps_the_dialog_open() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, label);
    QFile file(m_scratch->file("file.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const SettingRec settings_before = m_settings;
    const OptionRec options_before = m_options;
    open();
    QLineEdit* folder_box = control<QLineEdit>(QStringLiteral("Text1(%1)").arg(box));
    // An empty text stays empty; joining it to the scratch path would name the scratch folder
    // itself, which exists.
    folder_box->setText(text.isEmpty() ? text : native(m_scratch->file(text)));
    // An edited number box shows that a refused folder stops the whole accept: nums[1] must keep
    // its old value.
    control<QLineEdit>("Text4(1)")->setText(QStringLiteral("50"));
    click("Command2(0)");
    QCOMPARE(m_prompts.texts(),
             QStringList(label + QStringLiteral("　が不良です。再設定してください。")));
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->outcome(), OptionsetDialog::Outcome::Closed);
    // Even a refused box is rewritten with a trailing separator.
    QVERIFY(folder_box->text().endsWith(QDir::separator()));
    QVERIFY(m_settings == settings_before);
    QVERIFY(m_options == options_before);
    QVERIFY(!QDir(m_scratch->file("gone")).exists());
}

void OptionsetDialogTest::cancelling_with_usable_folders_changes_nothing() {
    const SettingRec settings_before = m_settings;
    const OptionRec options_before = m_options;
    open();
    // Edits on several tabs must all be dropped when the dialog is closed with Command2(1).
    control<QLineEdit>("Text1(9)")->setText(QStringLiteral("http://other.example/"));
    control<QLineEdit>("Text2(1)")->setText(QStringLiteral("件名："));
    control<QCheckBox>("Check2(3)")->setChecked(false);
    control<QLineEdit>("Text4(0)")->setText(QStringLiteral("12"));
    click("Command2(1)");
    QVERIFY(m_dialog->isHidden());
    QCOMPARE(m_dialog->outcome(), OptionsetDialog::Outcome::Closed);
    QVERIFY(m_settings == settings_before);
    QVERIFY(m_options == options_before);
    QCOMPARE(m_prompts.texts(), QStringList());
}

void OptionsetDialogTest::numbers_are_stepped_and_bounded_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("steps");  // positive: up arrow clicks, negative: down arrow clicks
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("stored");
    // Clicks change only the text, with no bound: 19 plus six ups shows "25". Accepting then
    // stores 20, and a line width stepped to 0 stores 1.
    QTest::newRow("history stepped to 25") << 0 << "19" << 6 << "25" << 20;
    QTest::newRow("history stepped below 1") << 0 << "1" << -2 << "-1" << 1;
    QTest::newRow("history at 20") << 0 << "21" << -1 << "20" << 20;
    QTest::newRow("line width stepped to 0") << 1 << "2" << -2 << "0" << 1;
    QTest::newRow("line width has no upper bound") << 1 << "38" << 2 << "40" << 40;
    QTest::newRow("a text counts as 0") << 1 << "abc" << 1 << "1" << 1;
}

void OptionsetDialogTest::numbers_are_stepped_and_bounded() {
    QFETCH(int, box);
    QFETCH(QString, start);
    QFETCH(int, steps);
    QFETCH(QString, shown);
    QFETCH(int, stored);
    open();
    // Tab 3 holds the number boxes and their spin buttons; it is selected so the arrows can be
    // clicked.
    control<QTabWidget>("SSTab1")->setCurrentIndex(3);
    QLineEdit* text4 = control<QLineEdit>(QStringLiteral("Text4(%1)").arg(box));
    text4->setText(start);
    const SpinButton* spin = control<SpinButton>(QStringLiteral("SpinButton1(%1)").arg(box));
    for (int i = 0; i < qAbs(steps); ++i)
        QTest::mouseClick(steps > 0 ? spin->up_arrow() : spin->down_arrow(), Qt::LeftButton);
    QCOMPARE(text4->text(), shown);
    click("Command2(0)");
    QCOMPARE(m_prompts.texts(), QStringList());
    QCOMPARE(int(m_options.nums[box]), stored);
}

void OptionsetDialogTest::a_box_without_a_whole_number_is_named_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("order, letters") << "Text3(2)"
                                    << "abc"
                                    << "番号の表示順";
    // 40000 is past 32767, so it is refused like letters; the message names the box by its
    // caption.
    QTest::newRow("order, beyond 16 bits") << "Text3(0)"
                                           << "40000"
                                           << "IDの表示順";
    QTest::newRow("history, fraction") << "Text4(0)"
                                       << "1.5"
                                       << "履歴の数";
    QTest::newRow("line width, empty") << "Text4(1)"
                                       << ""
                                       << "文字数変更の既定値";
}

void OptionsetDialogTest::a_box_without_a_whole_number_is_named() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    const SettingRec settings_before = m_settings;
    const OptionRec options_before = m_options;
    open();
    // Valid edits are made first, so one bad number must keep them all out of the records.
    control<QLineEdit>("Text1(9)")->setText(QStringLiteral("http://other.example/"));
    control<QLineEdit>("Text2(0)")->setText(QStringLiteral("番号："));
    control<QLineEdit>(box)->setText(text);
    click("Command2(0)");
    QCOMPARE(
        m_prompts.texts(),
        QStringList(caption + QStringLiteral(
                                  "　が不良です。-32768 から 32767 までの整数を入れてください。")));
    QVERIFY(m_dialog->isVisible());
    // The dialog switches to the tab holding the bad box; the box's parent is that tab's page.
    QCOMPARE(control<QTabWidget>("SSTab1")->currentWidget(), control<QWidget>(box)->parentWidget());
    QVERIFY(m_settings == settings_before);
    QVERIFY(m_options == options_before);
}

void OptionsetDialogTest::colours_are_chosen_in_the_colour_dialog() {
    open();
    control<QTabWidget>("SSTab1")->setCurrentIndex(2);
    // Holds the BGR form of the colour the dialog is set to, for comparison with the swatch and
    // the stored value.
    const int32_t chosen = bgr_from_color(QColor(10, 20, 30));
    QColor start;
    {
        const ModalAnswer picked =
            answer_next_modal<QColorDialog>(colour_title, [&start](QColorDialog* dialog) {
                start = dialog->currentColor();
                dialog->setCurrentColor(QColor(10, 20, 30));
                dialog->accept();
            });
        click("Command4(1)");
    }
    // The colour dialog opens on the swatch's current colour, here the default for index 1.
    QCOMPARE(start, color_from_bgr(0x00C0FFFF));
    QCOMPARE(swatch(1), chosen);
    // A chosen colour changes only the swatch; the options change when the options dialog is
    // accepted.
    QCOMPARE(m_options.colors[1].color, 0x00C0FFFF);  // not before the dialog is accepted

    {
        const ModalAnswer cancelled =
            answer_next_modal<QColorDialog>(colour_title, [](QColorDialog* dialog) {
                dialog->setCurrentColor(QColor(200, 0, 0));
                dialog->reject();
            });
        click("Command4(6)");
    }
    // A rejected colour dialog leaves swatch 6 at its default of 0, and accepting stores that 0.
    QCOMPARE(swatch(6), 0);

    click("Command2(0)");
    QCOMPARE(m_options.colors[1].color, chosen);
    QCOMPARE(m_options.colors[6].color, 0);
}

void OptionsetDialogTest::the_directory_picker_fills_the_box() {
    QVERIFY(QDir().mkpath(m_scratch->file("data/sub")));
    open();
    QFrame* picker = control<QFrame>("Ddirbox");
    auto* dir1 = control<DirectoryList>("Dir1");
    auto* drive1 = control<DriveList>("Drive1");
    // The drive list includes the file system root, in native form.
    QVERIFY(drive1->findText(QDir::toNativeSeparators(QDir::rootPath())) >= 0);

    // Command1(0) opens the picker on box 0's folder, with the drive set to the root of the file
    // system holding the scratch folder.
    click("Command1(0)");
    QVERIFY(picker->isVisible());
    QCOMPARE(dir1->path(), native(m_scratch->file("data")));
    QCOMPARE(drive1->drive(), native(QStorageInfo(m_scratch->path()).rootPath()));
    // The folders from the root down, then the subfolder: a double click opens it.
    const QList<QListWidgetItem*> sub = dir1->findItems(QStringLiteral("sub"), Qt::MatchEndsWith);
    QCOMPARE(sub.size(), 1);
    // The list shows the folders from the root down to the current one and then its subfolders, so
    // "sub" is the last row.
    QCOMPARE(dir1->row(sub.first()), dir1->count() - 1);
    dir1->scrollToItem(sub.first());
    const QPoint at = dir1->visualItemRect(sub.first()).center();
    // A single click selects the row first; the double click then opens it.
    QTest::mouseClick(dir1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dir1->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(dir1->path(), native(m_scratch->file("data/sub")));
    click("Command3(0)");
    QVERIFY(picker->isHidden());
    // Command3(0) copies the picker's path into the box it was opened for, without a trailing
    // separator, then hides the picker.
    QCOMPARE(control<QLineEdit>("Text1(0)")->text(), native(m_scratch->file("data/sub")));

    // A box naming no folder: the picker opens where it was; "中止" changes nothing.
    control<QLineEdit>("Text1(1)")->setText(native(m_scratch->file("none")));
    click("Command1(1)");
    QVERIFY(picker->isVisible());
    // A box that names no existing folder leaves the picker on the folder it showed last.
    QCOMPARE(dir1->path(), native(m_scratch->file("data/sub")));
    click("Command3(1)");
    QVERIFY(picker->isHidden());
    // Command3(1) hides the picker and leaves the box text as it was.
    QCOMPARE(control<QLineEdit>("Text1(1)")->text(), native(m_scratch->file("none")));
}

QTEST_MAIN(OptionsetDialogTest)
#include "optionset_dialog_test.moc"
