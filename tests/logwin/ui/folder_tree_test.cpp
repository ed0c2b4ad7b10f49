// The database folder tree and the open panel: listing and selection, clicks and context
// menus, the splitter drag, the new-database command and opening from the panel.
#include "logwin/ui/folder_tree.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "log_window_fixture.h"
#include "logwin/tree_splitter.h"
#include "logwin/ui/data_sheet.h"
#include "logwin/ui/open_panel.h"
#include "logwin/ui/record_view.h"
#include "platform/ui/data_control.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

QStringList child_texts(const QTreeWidgetItem* root) {
    QStringList texts;
    for (int i = 0; i < root->childCount(); ++i) texts << root->child(i)->text(0);
    return texts;
}

QTreeWidgetItem* node_named(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// The design name of the pop-up menu that `act` opens ("" when none opens); the menu is
// closed again at once.
QString popup_during(const std::function<void()>& act) {
    QString shown;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = popup->objectName();
            popup->close();
        }
    });
    watch.start(5);
    act();
    watch.stop();
    return shown;
}

// A click on a node as the mouse gives it: the press, then for the right button the
// context-menu request, else the release.
void click_node(QTreeWidget* tree, QTreeWidgetItem* node, Qt::MouseButton button) {
    QWidget* viewport = tree->viewport();
    // On the node's picture and text: the row runs on past the tree's right edge.
    const QRect row = tree->visualItemRect(node);
    const QPoint at(row.left() + 12, row.center().y());
    QTest::mousePress(viewport, button, {}, at);
    if (button == Qt::RightButton) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &request);
    }
    QTest::mouseRelease(viewport, button, {}, at);
}

// A move of the pointer with no button pressed.
void hover(QWidget* widget, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     {});
    QApplication::sendEvent(widget, &move);
}

QString open_database(WindowFixture& f) { return region<DataControl>(f.log()).database_name(); }

}  // namespace

class FolderTreeTest : public QObject {
    Q_OBJECT
  private slots:
    void lists_the_data_folder_and_selects_the_open_database();
    void clicks_on_nodes();
    void failed_switch_selects_the_open_database();
    void drag_of_the_edge_data();
    void drag_of_the_edge();
    void scroll_bars_are_not_the_edge_data();
    void scroll_bars_are_not_the_edge();
    void new_database_keeps_only_the_name_data();
    void new_database_keeps_only_the_name();
    void new_database_refused_data();
    void new_database_refused();
    void open_panel();
};

// The root shows the data folder; its children the databases in name order, whatever
// the extension's case; the open database's node is selected.
void FolderTreeTest::lists_the_data_folder_and_selects_the_open_database() {
    WindowFixture f;
    for (const char* name : {"c.mdb", "a.mdb", "b.mdb", "D.MDB"})
        f.make_database(QString::fromUtf8(name));
    QFile(f.data_file(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    f.open();
    QTreeWidget* tree = region<FolderTree>(f.log()).tree_view1();
    QTreeWidgetItem* root = region<FolderTree>(f.log()).root();
    QVERIFY(root);
    QCOMPARE(root->text(0), f.state.setting_rec.DataHld);
    QVERIFY(root->icon(0).isNull());
    QCOMPARE(child_texts(root), (QStringList{"a", "b", "c", "D", "log"}));
    QVERIFY(!root->child(0)->icon(0).isNull());
    QCOMPARE(tree->currentItem(), node_named(tree, QStringLiteral("log")));
    QCOMPARE(region<FolderTree>(f.log()).select_tree_node(), 6);

    // The node of "D.MDB" opens that very file, not a new "D.mdb".
    click_node(tree, node_named(tree, QStringLiteral("D")), Qt::LeftButton);
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("D.MDB")));
    QVERIFY(!QFile::exists(f.data_file(QStringLiteral("D.mdb"))));
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("D"));
}

// A left click opens a database and selects its node; a right click offers 削除 and opens
// nothing; the root does nothing on a left click and offers 新規データ on a right click.
void FolderTreeTest::clicks_on_nodes() {
    WindowFixture f;
    f.make_database(QStringLiteral("a.mdb"));
    f.make_database(QStringLiteral("b.mdb"));
    f.open();
    QTreeWidget* tree = region<FolderTree>(f.log()).tree_view1();

    click_node(tree, node_named(tree, QStringLiteral("b")), Qt::LeftButton);
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("b.mdb")));
    QCOMPARE(f.state.setting_rec.history[0], f.data_file(QStringLiteral("b.mdb")));
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("b"));

    QTreeWidgetItem* a = node_named(tree, QStringLiteral("a"));
    QCOMPARE(popup_during([&] { click_node(tree, a, Qt::RightButton); }),
             QStringLiteral("menu_pop2"));
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("b.mdb")));
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("b"));  // back on the open one
    QVERIFY(!region<FolderTree>(f.log()).tree_right_click());

    QTreeWidgetItem* root = region<FolderTree>(f.log()).root();
    QCOMPARE(popup_during([&] { click_node(tree, root, Qt::LeftButton); }), QString());
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("b.mdb")));
    QCOMPARE(popup_during([&] { click_node(tree, root, Qt::RightButton); }),
             QStringLiteral("menu_pop3"));
    QVERIFY(f.prompts.texts().isEmpty());
}

// A node whose file is no database is told; the database still open is selected again.
void FolderTreeTest::failed_switch_selects_the_open_database() {
    WindowFixture f;
    QFile bad(f.data_file(QStringLiteral("bad.mdb")));
    QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a database") > 0);
    bad.close();
    f.open();
    QTreeWidget* tree = region<FolderTree>(f.log()).tree_view1();
    click_node(tree, node_named(tree, QStringLiteral("bad")), Qt::LeftButton);
    QVERIFY(!f.prompts.texts().isEmpty());
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("log.mdb")));
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("log"));
}

void FolderTreeTest::drag_of_the_edge_data() {
    QTest::addColumn<int>("to");          // twips from the window's left edge
    QTest::addColumn<int>("tree_width");  // twips while dragging and after
    // The window is 11220 twips wide.
    QTest::newRow("to x = 300: the tree keeps 600") << 300 << 600;
    QTest::newRow("free") << 3000 << 3000;
    QTest::newRow("near the right edge") << 10900 << 10620;
}

// While dragging, the tree takes the limited width and the regions beside it follow the
// pointer; on release every region is placed from the tree's width, which is kept.
void FolderTreeTest::drag_of_the_edge() {
    QFETCH(int, to);
    QFETCH(int, tree_width);
    WindowFixture f;
    f.open();
    FolderTree& folder_tree = region<FolderTree>(f.log());
    QTreeWidget* tree = folder_tree.tree_view1();
    QWidget* viewport = tree->viewport();
    const double dpi = twips_dpi(tree);
    const auto px = [dpi](double twips) { return twips_to_pixels(twips, dpi); };
    const auto on_viewport = [&](double twips) {
        return viewport->mapFrom(tree, QPoint(px(twips), 40));
    };
    QWidget* frame1 = region<RecordView>(f.log()).frame1();
    QWidget* body = region<RecordView>(f.log()).rich_text_box1();
    QWidget* grid = region<DataSheet>(f.log()).dbgrid1();

    // The sizing arrow shows 150 to 110 twips inside the edge, not elsewhere.
    hover(viewport, on_viewport(1670));
    QCOMPARE(viewport->cursor().shape(), Qt::SizeHorCursor);
    hover(viewport, on_viewport(900));
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);

    QTest::mousePress(viewport, Qt::LeftButton, {}, on_viewport(1770));
    QVERIFY(f.log().window_state().splitter_drag());
    QTest::mouseMove(viewport, on_viewport(to));
    QCOMPARE(folder_tree.width_twips(), double(tree_width));
    QCOMPARE(tree->width(), px(tree_width));
    for (QWidget* region : {frame1, body, grid}) QCOMPARE(region->x(), px(to));

    QTest::mouseRelease(viewport, Qt::LeftButton, {}, on_viewport(to));
    QVERIFY(!f.log().window_state().splitter_drag());
    QCOMPARE(f.state.setting_rec.treeWidth, tree_width);
    for (QWidget* region : {frame1, body, grid}) QCOMPARE(region->x(), px(tree_width));
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("log.mdb")));  // no node was clicked
}

void FolderTreeTest::scroll_bars_are_not_the_edge_data() {
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("databases");
    QTest::addColumn<QString>("name");  // of each database, its number appended
    QTest::newRow("vertical") << true << 40 << "d";
    QTest::newRow("horizontal") << false << 2 << "a database with a rather long name ";
}

// A scroll bar lies within the last 150 twips of the tree, yet a press on it scrolls the
// tree and never starts a drag of the edge.
void FolderTreeTest::scroll_bars_are_not_the_edge() {
    QFETCH(bool, vertical);
    QFETCH(int, databases);
    QFETCH(QString, name);
    WindowFixture f;
    for (int i = 0; i < databases; ++i)
        QVERIFY(QFile(f.data_file(name + QString::number(i) + QStringLiteral(".mdb")))
                    .open(QIODevice::WriteOnly));
    f.open();
    FolderTree& folder_tree = region<FolderTree>(f.log());
    QTreeWidget* tree = folder_tree.tree_view1();
    QScrollBar* bar = vertical ? tree->verticalScrollBar() : tree->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());  // the tree lays out its bars from the event loop
    bar->setValue(bar->minimum());

    // The bar's bottom right corner: its arrow towards the end.
    const QPoint on_bar(bar->width() - 4, bar->height() - 4);
    const double x = pixels_to_twips(tree->x() + bar->mapTo(tree, on_bar).x(), twips_dpi(tree));
    QVERIFY(tree_splitter::press_starts_drag(x, folder_tree.width_twips()));
    const double width = folder_tree.width_twips();

    QTest::mousePress(bar, Qt::LeftButton, {}, on_bar);
    QVERIFY(!f.log().window_state().splitter_drag());
    QTest::mouseMove(bar, on_bar - QPoint(40, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, on_bar - QPoint(40, 0));
    QVERIFY(bar->value() > bar->minimum());
    QCOMPARE(folder_tree.width_twips(), width);
    QCOMPARE(f.state.setting_rec.treeWidth, 1800);
}

void FolderTreeTest::new_database_keeps_only_the_name_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("name");
    QTest::newRow("menu, folders and extension") << Command::menu_new << "C:\\old\\data\\新規.mdb"
                                                 << "新規";
    QTest::newRow("pop-up, slash folders") << Command::menu_pop3_new << "elsewhere/sub/zz.txt"
                                           << "zz";
    QTest::newRow("plain name") << Command::menu_new << "alpha"
                                << "alpha";
}

// The file is created in the data folder under the name alone, its node is added in
// order and selected, and the new database is opened and put first in the history.
void FolderTreeTest::new_database_keeps_only_the_name() {
    QFETCH(Command, command);
    QFETCH(QString, answer);
    QFETCH(QString, name);
    WindowFixture f;
    f.make_database(QStringLiteral("m.mdb"));
    f.open();
    f.prompts.input_answers << answer;
    f.action(command)->trigger();

    QCOMPARE(f.prompts.prompts.size(), 1);
    QCOMPARE(f.prompts.prompts[0].text,
             QStringLiteral("新規データを作成します。\r\nデータ名を入力して下さい。"));
    const QString path = f.data_file(name + QStringLiteral(".mdb"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(open_database(f), path);
    QCOMPARE(f.state.setting_rec.history[0], path);
    QTreeWidget* tree = region<FolderTree>(f.log()).tree_view1();
    QStringList expected{"log", "m", name};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(child_texts(region<FolderTree>(f.log()).root()), expected);
    QCOMPARE(tree->currentItem()->text(0), name);
    // Nothing was made outside the data folder or in a folder of it.
    QVERIFY(
        QDir(f.state.setting_rec.DataHld).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(!QFileInfo::exists(f.home() + QStringLiteral("/elsewhere")));
}

void FolderTreeTest::new_database_refused_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("cancelled") << "" << QStringList{};
    QTest::newRow("exists") << "log" << QStringList{"log　は作成済みです。"};
    QTest::newRow("exists in another case") << "x\\LOG.mdb" << QStringList{"LOG　は作成済みです。"};
    QTest::newRow("no name left") << ".mdb" << QStringList{".mdb\rデータ名が正しくありません。"};
}

// Nothing is created or opened.
void FolderTreeTest::new_database_refused() {
    QFETCH(QString, answer);
    QFETCH(QStringList, messages);
    WindowFixture f;
    f.open();
    f.prompts.input_answers << answer;
    f.action(Command::menu_new)->trigger();
    QCOMPARE(f.prompts.texts().mid(1), messages);
    QCOMPARE(QDir(f.state.setting_rec.DataHld).entryList(QDir::Files), QStringList{"log.mdb"});
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("log.mdb")));
    QCOMPARE(region<FolderTree>(f.log()).root()->childCount(), 1);
}

// The panel lists the data folder's databases; 開く opens the selected one and closes the
// panel, and the tree's selection follows; without a selection, and with STOP, the panel
// only closes. The window offers the panel when it becomes active without a database.
void FolderTreeTest::open_panel() {
    WindowFixture f;
    f.make_database(QStringLiteral("b.mdb"));
    f.make_database(QStringLiteral("a.mdb"));
    f.open();
    OpenPanel& panel = region<OpenPanel>(f.log());
    QVERIFY(!panel.sspanel4()->isVisible());

    f.action(Command::menu_open)->trigger();
    QVERIFY(panel.sspanel4()->isVisible());
    QListWidget* file1 = panel.file1();
    QStringList entries;
    for (int i = 0; i < file1->count(); ++i) entries << file1->item(i)->text();
    QCOMPARE(entries, (QStringList{"a.mdb", "b.mdb", "log.mdb"}));
    QVERIFY(file1->hasFocus());

    QTest::mouseClick(panel.command1(0), Qt::LeftButton);  // nothing selected
    QVERIFY(!panel.sspanel4()->isVisible());
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("log.mdb")));

    f.action(Command::menu_open)->trigger();
    file1->setCurrentRow(1);
    QTest::mouseClick(panel.command1(0), Qt::LeftButton);
    QVERIFY(!panel.sspanel4()->isVisible());
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("b.mdb")));
    QCOMPARE(region<FolderTree>(f.log()).tree_view1()->currentItem()->text(0), QStringLiteral("b"));

    f.action(Command::menu_open)->trigger();
    file1->setCurrentRow(0);
    QTest::mouseClick(panel.command1(1), Qt::LeftButton);
    QVERIFY(!panel.sspanel4()->isVisible());
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("b.mdb")));

    f.action(Command::menu_open)->trigger();
    const QPoint a = file1->visualItemRect(file1->item(0)).center();
    QTest::mouseClick(file1->viewport(), Qt::LeftButton, {}, a);
    QTest::mouseDClick(file1->viewport(), Qt::LeftButton, {}, a);
    QCOMPARE(open_database(f), f.data_file(QStringLiteral("a.mdb")));
    QVERIFY(!panel.sspanel4()->isVisible());

    f.log().close_database();
    f.log().activate();
    QVERIFY(panel.sspanel4()->isVisible());
}

QTEST_MAIN(FolderTreeTest)
#include "folder_tree_test.moc"
