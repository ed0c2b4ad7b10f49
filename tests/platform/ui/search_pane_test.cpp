// The search pane over a text pane: from the start, the next match up to where the text
// ended when the search mode began, cancel and close, the drag inside the window.
#include "platform/ui/search_pane.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace tobrin;

namespace {

// The pane sits at y 100 in an 800 by 500 window. The search pane is its sibling and starts
// hidden.
struct Fixture {
    QWidget window;
    QTextEdit* pane;
    SearchPane* search;

    Fixture() : pane(new QTextEdit(&window)), search(new SearchPane(&window)) {
        window.resize(800, 500);
        pane->setGeometry(0, 100, 800, 400);
        // In this text "Two" starts at offset 4 and "two" at offset 14 (8 for "one Two\n", plus 6
        // for "three "), ending at 17.
        pane->setPlainText(QStringLiteral("one Two\nthree two\nfour"));
        search->set_target(pane);
        window.show();
    }
    // Buttons are looked up by object name, so these names must match the pane's own.
    void click(const QString& name) {
        QTest::mouseClick(search->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    QString selection() const { return pane->textCursor().selectedText(); }
    int selection_start() const { return pane->textCursor().selectionStart(); }
};

}  // namespace

class SearchPaneTest : public QObject {
    Q_OBJECT
  private slots:
    void searches_from_the_start_and_on() {
        Fixture f;
        QVERIFY(!f.search->isVisible());
        f.search->start_search_mode();
        QVERIFY(f.search->isVisible());
        QVERIFY(f.search->in_search_mode());
        // Search mode is shown by a navy window colour.
        QCOMPARE(f.search->palette().color(QPalette::Window), QColor(0, 0, 128));
        f.search->textken()->setText(QStringLiteral("two"));

        // Commandken(2) searches from the start; Commandken(1) goes on from the current match.
        f.click(QStringLiteral("Commandken(2)"));  // not case-sensitive: "Two" first
        QCOMPARE(f.selection(), QStringLiteral("Two"));
        QCOMPARE(f.selection_start(), 4);
        f.click(QStringLiteral("Commandken(1)"));
        QCOMPARE(f.selection_start(), 14);
        // No further match: nothing selected, the caret at the last match's end.
        f.click(QStringLiteral("Commandken(1)"));
        QCOMPARE(f.selection(), QString());
        // The caret is at 17, which is 14 plus the 3 characters of "two".
        QCOMPARE(f.pane->textCursor().position(), 17);
        f.click(QStringLiteral("Commandken(2)"));
        QCOMPARE(f.selection_start(), 4);
    }

    // Text added after the search mode began lies beyond its end for "次を検索".
    void next_stops_where_the_text_ended() {
        Fixture f;
        f.search->start_search_mode();
        f.pane->moveCursor(QTextCursor::End);
        // The text is now "one Two\nthree two\nfour two". The new "two" at offset 23 lies past the
        // 22 characters there were when the mode began.
        f.pane->insertPlainText(QStringLiteral(" two"));
        f.search->textken()->setText(QStringLiteral("two"));
        // The caret is put back at the start, so the first Commandken(1) finds offset 4.
        f.pane->moveCursor(QTextCursor::Start);
        f.click(QStringLiteral("Commandken(1)"));
        QCOMPARE(f.selection_start(), 4);
        f.click(QStringLiteral("Commandken(1)"));
        QCOMPARE(f.selection_start(), 14);
        f.click(QStringLiteral("Commandken(1)"));
        QCOMPARE(f.selection(), QString());
    }

    void cancel_ends_and_x_only_hides() {
        Fixture f;
        QSignalSpy ended(f.search, &SearchPane::search_mode_ended);
        f.search->start_search_mode();
        // Commandken3 only hides the pane: search mode stays on and no signal is sent.
        f.click(QStringLiteral("Commandken3"));
        QVERIFY(!f.search->isVisible());
        QVERIFY(f.search->in_search_mode());
        QCOMPARE(ended.count(), 0);
        // The pane is shown again, so that Commandken2 can be clicked while visible.
        f.search->start_search_mode();
        f.click(QStringLiteral("Commandken2"));
        QVERIFY(!f.search->isVisible());
        QVERIFY(!f.search->in_search_mode());
        QCOMPARE(ended.count(), 1);
    }

    void caption_click_focuses_the_search_box() {
        Fixture f;
        f.search->start_search_mode();
        // Focus checks need the window to be active, so the test waits for that first.
        f.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        // Focus is moved to the text pane first, so only the caption click can put it in the
        // search box.
        f.pane->setFocus();
        QTest::mouseClick(f.search->findChild<QLabel*>(QStringLiteral("Labelken1")),
                          Qt::LeftButton);
        QVERIFY(f.search->textken()->hasFocus());
    }

    // Dragging moves the box by the mouse's travel, and no further than the window's edge.
    void drags_inside_the_window() {
        Fixture f;
        f.search->start_search_mode();
        // From a known start of (100, 100), a travel of (30, 20) must give (130, 120).
        f.search->move(100, 100);
        const QPoint grip(5, 5);
        QTest::mousePress(f.search, Qt::LeftButton, {}, grip);
        // The move event is built by hand, with LeftButton held, so the pane sees it as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, 20)),
                         f.search->mapToGlobal(QPointF(grip + QPoint(30, 20))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.search, &move);
        QCOMPARE(f.search->pos(), QPoint(130, 120));
        QMouseEvent far(QEvent::MouseMove, QPointF(grip + QPoint(5000, 5000)),
                        f.search->mapToGlobal(QPointF(grip + QPoint(5000, 5000))), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.search, &far);
        // A travel of 5000 is clamped so that the bottom-right corner is the 800 by 500 window's
        // last pixel.
        QCOMPARE(f.search->geometry().bottomRight(), QPoint(799, 499));
        QTest::mouseRelease(f.search, Qt::LeftButton, {}, grip);
    }
};

QTEST_MAIN(SearchPaneTest)
#include "search_pane_test.moc"
