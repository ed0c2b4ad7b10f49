// The search dialog over a Log window: its lifecycle, searches started from its boxes and
// buttons that mark messages, a rejected filter, STOP during the marking and the reset.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

#include "logwin/ui/log_toolbar.h"
#include "logwin/ui/log_window_fixture.h"
#include "logwin/ui/progress_panel.h"
#include "logwin/ui/record_view.h"
#include "platform/ui/colors.h"
#include "platform/ui/data_control.h"
#include "search/search_test_rows.h"
#include "search/ui/search_commands.h"
#include "support/marked_ids.h"
#include "support/sql_fixture.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// The IDs of the displayed set; its current record is put back afterwards.
QList<qint64> shown_ids(LogWindow& log) {
    QList<qint64> ids;
    Recordset* shown = region<DataControl>(log).recordset();
    if (!shown || shown->record_count() == 0) return ids;
    const Bookmark at = shown->bookmark();
    for (shown->move_first(); !shown->eof(); shown->move_next())
        ids << shown->value("ID").toLongLong();
    shown->set_bookmark(at);
    return ids;
}

// Clicks `button` the moment `watched` shows, as a user quick to press it.
class ClickOnShow : public QObject {
  public:
    ClickOnShow(QWidget* watched, QWidget* button) : m_button(button) {
        watched->installEventFilter(this);
    }
    bool clicked = false;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !clicked) {
            clicked = true;
            QTest::mouseClick(m_button, Qt::LeftButton);
        }
        return false;
    }

  private:
    QWidget* m_button;
};

}  // namespace

class KensakuFrmTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowFixture> m_fixture;
    QString m_path;
    SearchCommands* m_commands = nullptr;

    LogWindow& log() { return m_fixture->log(); }

    KensakuFrm* open_dialog() {
        m_fixture->action(Command::menu_kenskau)->trigger();
        KensakuFrm* dialog = m_commands->dialog();
        if (dialog && !QTest::qWaitForWindowExposed(dialog)) return nullptr;
        return dialog;
    }

    void close_dialog(KensakuFrm* dialog) {
        QPointer<KensakuFrm> closing(dialog);
        dialog->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closing);
    }

    QList<qint64> marked() { return marked_ids(m_path); }

  private slots:
    void init() {
        m_fixture = std::make_unique<WindowFixture>();
        m_path = m_fixture->make_database("log.mdb");
        exec_sql(m_path, QString::fromUtf8(search_rows));
        m_fixture->state.setting_rec.history[0] = m_path;
        m_fixture->open();
        install_search_commands(log());
        m_commands = log().findChild<SearchCommands*>();
        QVERIFY(m_commands);
    }
    void cleanup() { m_fixture.reset(); }

    void commands_are_enabled_with_their_toolbar_buttons() {
        QVERIFY(m_fixture->action(Command::menu_kenskau)->isEnabled());
        QVERIFY(m_fixture->action(Command::menu_serch_cls)->isEnabled());
        QVERIFY(region<LogToolbar>(log()).button("serchw")->isEnabled());
        QVERIFY(region<LogToolbar>(log()).button("clear")->isEnabled());
        region<LogToolbar>(log()).button("serchw")->trigger();
        QVERIFY(m_commands->dialog());
    }

    // Load, close and load again: every load starts empty, "AND", case cleared, the
    // board list copied from the Log window, the colours of the search area.
    void closing_and_reopening_starts_afresh() {
        KensakuFrm* dialog = open_dialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QString("検索"));
        QVERIFY(dialog->windowFlags() & Qt::Tool);
        const QRect main = log().window()->frameGeometry();
        QCOMPARE(dialog->x(), main.left() + (main.width() - dialog->width()) / 2);
        QCOMPARE(dialog->y(), main.top() + (main.height() - dialog->height()) / 2);
        for (int j = 0; j < 4; ++j) {
            QCOMPARE(dialog->findChild<QLabel*>(QString("Label1(%1)").arg(j))->text(),
                     (QStringList{"内容", "題名", "投稿者", "投稿日"}[j]));
            QLineEdit* box = dialog->findChild<QLineEdit*>(QString("Text1(%1)").arg(j));
            QCOMPARE(box->palette().color(QPalette::Base),
                     color_from_bgr(m_fixture->state.option_rec.colors[0].color));
        }
        const QComboBox* boards = region<RecordView>(log()).combo1();
        QComboBox* combo1 = dialog->findChild<QComboBox*>("Combo1");
        QCOMPARE(combo1->count(), boards->count());
        QCOMPARE(combo1->itemText(0), QString());
        QCOMPARE(combo1->currentIndex(), -1);
        QVERIFY(dialog->findChild<QRadioButton*>("Option1(0)")->isChecked());
        QVERIFY(!dialog->findChild<QCheckBox*>("Check1")->isChecked());

        dialog->text1(1)->setText("abc");
        QTest::mouseClick(dialog->label1(1), Qt::LeftButton);  // the label's box, all selected
        QTRY_COMPARE(dialog->text1(1)->selectedText(), QString("abc"));
        dialog->check1()->setChecked(true);
        dialog->option1(1)->setChecked(true);
        combo1->setCurrentIndex(1);
        m_fixture->action(Command::menu_kenskau)->trigger();  // shown again: the same dialog
        QCOMPARE(m_commands->dialog(), dialog);
        QCOMPARE(dialog->text1(1)->text(), QString("abc"));
        close_dialog(dialog);
        QCOMPARE(m_fixture->state.search_command, 0);

        dialog = open_dialog();
        QVERIFY(dialog);
        for (int j = 0; j < 4; ++j) QCOMPARE(dialog->text1(j)->text(), QString());
        QVERIFY(dialog->option1(0)->isChecked());
        QVERIFY(!dialog->check1()->isChecked());
        QCOMPARE(dialog->combo1()->currentIndex(), -1);
    }

    // A user's search: words typed, Enter, the matches marked and shown; then a sort, the
    // dialog's clearing, and closing the dialog.
    void search_from_the_dialog_marks_and_shows_the_matches() {
        KensakuFrm* dialog = open_dialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->label1(1), Qt::LeftButton);
        QTRY_VERIFY(dialog->text1(1)->hasFocus());
        QTest::keyClicks(dialog->text1(1), "abc  DEF");
        QTest::keyClick(dialog->text1(1), Qt::Key_Return);
        QCOMPARE(m_fixture->state.search_command, 1);
        QCOMPARE(marked(), (QList<qint64>{1, 2, 4}));
        QCOMPARE(shown_ids(log()), (QList<qint64>{1, 2, 4}));
        QCOMPARE(log().session().log_rs->filter(), QString("[Flg] = true"));
        QCOMPARE(log().window_state().current_sort(), QString("[ID] Asc"));
        QCOMPARE(region<RecordView>(log()).count_text()->text(), QString("1/3"));

        m_fixture->action(Command::menu_sort_des)->trigger();
        QCOMPARE(shown_ids(log()), (QList<qint64>{4, 2, 1}));

        QSignalSpy resets(m_fixture->action(Command::menu_serch_cls), &QAction::triggered);
        QTest::mouseClick(dialog->sscommand7(), Qt::LeftButton);
        QCOMPARE(resets.size(), 1);
        QCOMPARE(dialog->text1(1)->text(), QString());
        QCOMPARE(log().window_state().current_sort(), QString());
        QCOMPARE(shown_ids(log()), (QList<qint64>{6, 5, 4, 3, 2, 1}));
        QCOMPARE(region<RecordView>(log()).count_text()->text(), QString("1/6"));
        close_dialog(dialog);
        QCOMPARE(marked(), (QList<qint64>{1, 2, 4}));  // the reset leaves Flg as it is
    }

    // A board and words: the filter joins them; the toolbar's "clear" resets.
    void board_and_words_with_the_start_button() {
        KensakuFrm* dialog = open_dialog();
        QVERIFY(dialog);
        dialog->combo1()->setCurrentIndex(dialog->combo1()->findText("ALPHA"));
        dialog->text1(0)->setText("ｂｏｄｙ");
        QTest::mouseClick(dialog->sscommand1(), Qt::LeftButton);
        QCOMPARE(log().session().log_rs->filter(), QString("[Flg] = true AND [BBS] = 11"));
        QCOMPARE(shown_ids(log()), (QList<qint64>{1}));
        QCOMPARE(marked(), (QList<qint64>{1, 3}));
        region<LogToolbar>(log()).button("clear")->trigger();
        QCOMPARE(log().session().log_rs->filter(), QString());
        QCOMPARE(shown_ids(log()).size(), 6);
    }

    // A date that is no date in the "＝" mode: one message per press, the displayed set
    // kept, and the previous filter back so that a sort afterwards works.
    void rejected_filter_shows_its_message_once_and_recovers() {
        KensakuFrm* dialog = open_dialog();
        QVERIFY(dialog);
        dialog->combo1()->setCurrentIndex(dialog->combo1()->findText("BETA"));
        QTest::mouseClick(dialog->sscommand1(), Qt::LeftButton);
        QCOMPARE(shown_ids(log()), (QList<qint64>{3, 4, 6}));

        dialog->combo1()->setCurrentIndex(0);
        QTest::mouseClick(dialog->option1(2), Qt::LeftButton);
        dialog->text1(3)->setText("1999/13/45");
        QTest::keyClick(dialog->text1(3), Qt::Key_Return);
        QCOMPARE(
            m_fixture->prompts.texts(),
            QStringList{"[投稿日] = #1999/13/45#\r検索条件に誤りがあります。\r確認してください。"});
        QCOMPARE(shown_ids(log()), (QList<qint64>{3, 4, 6}));
        QCOMPARE(log().session().log_rs->filter(), QString("[BBS] = 12"));
        QVERIFY(!region<ProgressPanel>(log()).sspanel2()->isVisible());

        m_fixture->action(Command::menu_sort_des)->trigger();
        QCOMPARE(shown_ids(log()), (QList<qint64>{6, 4, 3}));
        QCOMPARE(m_fixture->prompts.texts().size(), 1);
        QCOMPARE(marked(), (QList<qint64>{2, 4}));
    }

    // STOP pressed as soon as the panel shows: the first message gets its verdict, the
    // others keep their Flg, and the filter shows both.
    void stop_during_the_marking_keeps_what_was_marked() {
        KensakuFrm* dialog = open_dialog();
        QVERIFY(dialog);
        dialog->text1(3)->setText("1999");
        ProgressPanel& panel = region<ProgressPanel>(log());
        // STOP is clicked the moment the panel shows, before the first message is marked.
        ClickOnShow stop(panel.sspanel2(), panel.sscommand9());
        QTest::mouseClick(dialog->sscommand1(), Qt::LeftButton);
        QVERIFY(stop.clicked);
        QCOMPARE(m_fixture->state.stop_flag, 0);
        QCOMPARE(marked(), (QList<qint64>{1, 2, 4}));
        QCOMPARE(shown_ids(log()), (QList<qint64>{1, 2, 4}));
        QVERIFY(!panel.sspanel2()->isVisible());
    }
};

QTEST_MAIN(KensakuFrmTest)
#include "kensaku_frm_test.moc"
