// "オプション(&O)" on the Log window in a real main window: the menu item and its toolbar
// button open the dialog; a colour accepted there reaches the record view; accepted
// options are in the settings files at once; and at a first start with an unusable folder
// the dialog's question stores the folders on Yes and ends the program on No.
#include "logwin/ui/option_commands.h"

#include <QColorDialog>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/app_state.h"
#include "app/ui/main_window.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/log_window.h"
#include "logwin/ui/record_view.h"
#include "options/option_rules.h"
#include "options/ui/optionset_dialog.h"
#include "platform/paths.h"
#include "platform/ui/colors.h"
#include "support/modal_answer.h"
#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QString options_title = QStringLiteral("オプション");

template <typename T>
T* control(QWidget* dialog, const QString& name) {
    T* widget = dialog->findChild<T*>(name);
    if (!widget) qFatal("no control %s", qPrintable(name));
    return widget;
}

void click(QWidget* dialog, const QString& name) {
    QTest::mouseClick(control<QPushButton>(dialog, name), Qt::LeftButton);
}

}  // namespace

class OptionCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();

    void the_menu_item_and_the_toolbar_button_open_the_dialog();
    void an_accepted_colour_reaches_the_record_view();
    void accepted_options_are_in_the_options_file_at_once();
    void first_start_with_an_unusable_folder_asks_data();
    void first_start_with_an_unusable_folder_asks();

  private:
    // The main window and the Log window as the program starts them; `prepare` runs after
    // the settings were read, before the Log window's load.
    void start(const std::function<void()>& prepare = {});
    QString home_file(const QString& name) const { return m_home->filePath(name); }
    QString home_folder(const QString& name) const {
        return QDir::toNativeSeparators(home_file(name)) + QDir::separator();
    }

    std::unique_ptr<QTemporaryDir> m_home;
    AppState m_state;
    ScriptedPrompts m_prompts;
    std::unique_ptr<MainWindow> m_main;
    LogWindow* m_log = nullptr;
    int m_program_ends = 0;
};

void OptionCommandsTest::init() {
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("TOBRIN_HOME", QFile::encodeName(m_home->path()));
    QVERIFY(QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), home_file("Log.org")));
    m_state = AppState();
    m_prompts = ScriptedPrompts();
    m_program_ends = 0;
}

void OptionCommandsTest::cleanup() {
    m_main.reset();
    m_log = nullptr;
    m_home.reset();
}

void OptionCommandsTest::start(const std::function<void()>& prepare) {
    auto store = std::make_unique<QSettings>(home_file("store.ini"), QSettings::IniFormat);
    m_main = std::make_unique<MainWindow>(m_state, std::move(store), app_folders());
    m_main->load();
    if (prepare) prepare();
    m_log = new LogWindow(m_state, m_main.get());
    m_log->set_prompts(&m_prompts);
    m_log->findChild<OptionCommands*>()->end_program = [this] { ++m_program_ends; };
    QMdiSubWindow* window = m_main->add_child_window(m_log);
    m_log->load();
    m_main->show();
    window->show();
    m_log->activate();
}

void OptionCommandsTest::the_menu_item_and_the_toolbar_button_open_the_dialog() {
    start();
    QAction* menu_option = region<LogMenus>(*m_log).action(Command::menu_option);
    QAction* button = region<LogToolbar>(*m_log).button(QStringLiteral("etc"));
    QVERIFY(menu_option->isEnabled());
    QVERIFY(button->isEnabled());
    QVERIFY(region<LogMenus>(*m_log).action(Command::menu_datCOMP)->isEnabled());
    QVERIFY(region<LogMenus>(*m_log).action(Command::menu_datRECOV)->isEnabled());

    for (QAction* opener : {menu_option, button}) {
        int opened = 0;
        bool modal = false;
        QPoint centre;
        const ModalAnswer cancelled =
            answer_next_modal<OptionsetDialog>(options_title, [&](OptionsetDialog* dialog) {
                ++opened;
                modal = dialog->isModal();
                centre = dialog->frameGeometry().center();
                click(dialog, "Command2(1)");
            });
        opener->trigger();
        QCOMPARE(opened, 1);
        QVERIFY(modal);
        // Centred over the main window (to a pixel or two of rounding).
        const QPoint offset = centre - m_main->frameGeometry().center();
        QVERIFY2(qAbs(offset.x()) <= 4 && qAbs(offset.y()) <= 4,
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }
    QCOMPARE(m_prompts.texts(), QStringList());
}

void OptionCommandsTest::an_accepted_colour_reaches_the_record_view() {
    start();
    const QColor chosen(12, 34, 56);
    const ModalAnswer accepted =
        answer_next_modal<OptionsetDialog>(options_title, [&](OptionsetDialog* dialog) {
            {
                const ModalAnswer picked = answer_next_modal<QColorDialog>(
                    QStringLiteral("Select Color"), [&](QColorDialog* colours) {
                        colours->setCurrentColor(chosen);
                        colours->accept();
                    });
                click(dialog, "Command4(1)");
            }
            click(dialog, "Command2(0)");
        });
    region<LogMenus>(*m_log).action(Command::menu_option)->trigger();
    QCOMPARE(m_state.option_rec.colors[1].color, bgr_from_color(chosen));
    const QTextEdit* body = region<RecordView>(*m_log).rich_text_box1();
    QCOMPARE(body->palette().color(QPalette::Base), chosen);
}

// The options file holds the new values at their offsets as soon as the dialog is accepted,
// long before the program ends.
void OptionCommandsTest::accepted_options_are_in_the_options_file_at_once() {
    start();
    const QString options_file = home_file("tobrin2.ini");
    QVERIFY(!QFile::exists(options_file));
    const ModalAnswer accepted =
        answer_next_modal<OptionsetDialog>(options_title, [&](OptionsetDialog* dialog) {
            control<QLineEdit>(dialog, "Text2(1)")->setText(QStringLiteral("件名："));
            control<QLineEdit>(dialog, "Text4(1)")->setText(QStringLiteral("45"));
            control<QLineEdit>(dialog, "Text1(9)")
                ->setText(QStringLiteral("http://other.example/"));
            click(dialog, "Command2(0)");
        });
    region<LogMenus>(*m_log).action(Command::menu_option)->trigger();

    const QByteArray bytes = file_bytes(options_file);
    // initialised (2), items[0]: "ID" (2 + 2), "Ｉ　Ｄ：" (2 + 8), three numbers (6); then
    // items[1]: "題名" (2 + 4), and its label at offset 28: "件名：" in code page 932.
    QCOMPARE(bytes.mid(0, 2), QByteArray("\x01\x00", 2));
    QCOMPARE(bytes.mid(28, 8), QByteArray("\x06\x00\x8C\x8F\x96\xBC\x81\x46", 8));
    // nums[0..10] are the record's last 22 bytes: nums[1] = 45.
    QCOMPARE(bytes.mid(bytes.size() - 22, 4), QByteArray("\x05\x00\x2D\x00", 4));
    QSettings store(home_file("store.ini"), QSettings::IniFormat);
    QCOMPARE(store.value("Window/HomeADR").toString(), QStringLiteral("http://other.example/"));
}

void OptionCommandsTest::first_start_with_an_unusable_folder_asks_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes stores the dialog's folders") << int(box_answer::yes);
    QTest::newRow("No ends the program") << int(box_answer::no);
}

// The data folder in force cannot be made (its parent is missing): the start sequence says
// so and opens the dialog; the user types a usable folder and cancels.
void OptionCommandsTest::first_start_with_an_unusable_folder_asks() {
    QFETCH(int, answer);
    const QString unusable = home_folder("missing") + QStringLiteral("deeper") + QDir::separator();
    const QString usable = home_folder("store");
    m_prompts.box_answers << box_answer::ok << answer;
    SettingRec before;
    int opened = 0;
    QString shown;
    const ModalAnswer cancelled =
        answer_next_modal<OptionsetDialog>(options_title, [&](OptionsetDialog* dialog) {
            ++opened;
            shown = control<QLineEdit>(dialog, "Text1(0)")->text();
            control<QLineEdit>(dialog, "Text1(0)")->setText(usable);
            click(dialog, "Command2(1)");
        });
    start([&] {
        m_state.setting_rec.DataHld = unusable;
        before = m_state.setting_rec;
    });
    QCOMPARE(opened, 1);
    QCOMPARE(shown, unusable);
    // (After a No the program would have ended here; the test's stand-in lets it go on.)
    const QStringList texts = m_prompts.texts();
    QVERIFY(texts.size() >= 2);
    QCOMPARE(texts[0], QStringLiteral("データホルダ のドライブが存在しません。確認してください。"));
    QCOMPARE(texts[1], cancel_question());
    QCOMPARE(m_prompts.prompts[1].style, box_style::yes_no_exclamation);
    if (answer == box_answer::yes) {
        QCOMPARE(texts.size(), 2);
        QCOMPARE(m_program_ends, 0);
        QCOMPARE(m_state.setting_rec.DataHld, usable);
        // The opening goes on with the stored folder.
        QCOMPARE(m_log->session().path(), usable + QStringLiteral("log.mdb"));
        QVERIFY(QFile::exists(home_file("tobrin2.ini")));
    } else {
        QCOMPARE(m_program_ends, 1);
        QVERIFY(m_state.setting_rec == before);
        QVERIFY(!QFile::exists(home_file("tobrin2.ini")));
        QVERIFY(!QFile::exists(home_file("store.ini")));
    }
}

QTEST_MAIN(OptionCommandsTest)
#include "option_commands_test.moc"
