/*
 * Builds the main window, a grey MDI area that holds frameless child windows sized by the child
 * rule. load applies the stored position. A close runs query_unload once: it stores the position,
 * saves the settings and closes the other top-level windows, and only then does closeEvent close
 * the children. As a child becomes active, show_menus_of swaps its menu-bar actions in; the
 * placeholder menu_b shows only while no child actions are in the bar.
 */
#include "app/ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>

#include "app/settings.h"
#include "app/ui/mdi_child.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"
#include "platform/vb_numbers.h"

namespace tobrin {

namespace {

// Rounds ties to the even integer, so 22.5 gives 22 and 23.5 gives 24.
int round_twips(double twips) { return static_cast<int>(round_half_even(twips)); }

}  // namespace

MainWindow::MainWindow(AppState& state, std::unique_ptr<QSettings> store, const AppFolders& folders,
                       QWidget* parent)
    : QMainWindow(parent),
      m_state(state),
      m_store(std::move(store)),
      m_folders(folders),
      m_mdi_area(new QMdiArea(this)),
      m_menu_b(new QMenu(QStringLiteral(" "), this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Tobrin"));

    m_mdi_area->setObjectName(QStringLiteral("MDIClient"));
    m_mdi_area->setBackground(color_from_bgr(0x00C0C0C0));
    // Children are always fitted to the area, so the area never needs to scroll.
    m_mdi_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mdi_area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCentralWidget(m_mdi_area);

    m_menu_b->setObjectName(QStringLiteral("menu_b"));
    m_menu_b->menuAction()->setObjectName(QStringLiteral("menu_b"));
    menuBar()->addMenu(m_menu_b);

    // Activation changes drive the menu swap, and the destructor cuts this connection again.
    connect(m_mdi_area, &QMdiArea::subWindowActivated, this, &MainWindow::show_menus_of);

    const double dpi = twips_dpi(this);
    resize(twips_to_pixels(QSize(design_width, design_height), dpi));
}

MainWindow::~MainWindow() {
    // QWidget's destructor closes the window, which deactivates the child windows: by then
    // the members show_menus_of uses are gone, so the area must not call it any more.
    disconnect(m_mdi_area, nullptr, this, nullptr);
}

void MainWindow::load() {
    const double dpi = twips_dpi(this);
    // Without a primary screen, the ScreenSize default goes to settings_load.
    ScreenSize screen;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        const QSize twips = pixels_to_twips(primary->geometry().size(), dpi);
        screen = ScreenSize{twips.width(), twips.height()};
    }
    tobrin::settings_load(m_state.setting_rec, m_state.option_rec, *m_store, m_folders, screen);
    move(twips_to_pixels(m_state.setting_rec.left, dpi),
         twips_to_pixels(m_state.setting_rec.top, dpi));
}

void MainWindow::settings_save() {
    tobrin::settings_save(m_state.setting_rec, m_state.option_rec, *m_store, m_folders);
    // Writes the store out at once rather than waiting for the QSettings object to be destroyed.
    m_store->sync();
}

QMdiSubWindow* MainWindow::add_child_window(QWidget* child) {
    QMdiSubWindow* window = m_mdi_area->addSubWindow(child, Qt::FramelessWindowHint);
    fit_child_window(child);
    // With exactly one child, its menus are put in the bar at once.
    if (m_mdi_area->subWindowList().size() == 1) show_menus_of(window);
    return window;
}

QSize MainWindow::size_twips() const {
    return pixels_to_twips(frameGeometry().size(), twips_dpi(this));
}

QPoint MainWindow::position_twips() const {
    const double dpi = twips_dpi(this);
    const QPoint at = pos();
    return QPoint(round_twips(pixels_to_twips(at.x(), dpi)),
                  round_twips(pixels_to_twips(at.y(), dpi)));
}

QSize MainWindow::child_size_twips() const {
    const QSize main = size_twips();
    // With the design size of 9480 × 6510 twips, a child gets 9300 × 5760 twips.
    return QSize(main.width() - 180, main.height() - 750);
}

void MainWindow::fit_child_window(QWidget* child) {
    QWidget* window = child ? child->parentWidget() : nullptr;
    // A null child, or a child not inside an MDI subwindow, is left alone.
    if (!qobject_cast<QMdiSubWindow*>(window)) return;
    const QSize size = twips_to_pixels(child_size_twips(), twips_dpi(this));
    // A main window smaller than 180 × 750 twips would give negative sizes, so they are clamped to
    // zero.
    window->setGeometry(0, 0, qMax(0, size.width()), qMax(0, size.height()));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Minimized sizes are skipped, so the children keep the size they had before.
    if (isMinimized()) return;
    for (QMdiSubWindow* window : m_mdi_area->subWindowList()) {
        const auto* child = dynamic_cast<const MdiChild*>(window->widget());
        if (child && child->fills_main_window()) fit_child_window(window->widget());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Whatever asks for the close (close box, 終了, a signal from the desktop), the
    // shutdown runs once and nothing cancels it.
    if (!m_unloading) {
        // The flag is set before anything else, so closes made during the shutdown that reach this
        // window again skip the steps. Children can also see the shutdown through is_unloading.
        m_unloading = true;
        query_unload();
        for (QMdiSubWindow* window : m_mdi_area->subWindowList(QMdiArea::CreationOrder))
            window->close();
    }
    // Accepted on every call, so nothing can cancel the close.
    event->accept();
}

void MainWindow::query_unload() {
    const QPoint at = position_twips();
    m_state.setting_rec.top = at.y();
    m_state.setting_rec.left = at.x();
    settings_save();

    // The dialogs and other windows outside the main window go; the children are closed
    // afterwards, so their own shutdown steps come last.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden windows and the main window itself are skipped.
        if (widget == this || !widget->isVisible()) continue;
        const Qt::WindowType type = widget->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip) continue;
        widget->close();
    }
}

void MainWindow::show_menus_of(QMdiSubWindow* window) {
    const MdiChild* child = window ? dynamic_cast<const MdiChild*>(window->widget()) : nullptr;
    // A null window with no children left falls through, so the menus are cleared and menu_b comes
    // back.
    if (!window && !m_mdi_area->subWindowList().isEmpty())
        return;  // the main window lost the focus: the child's menus stay

    for (const QPointer<QAction>& action : m_child_menu_actions) {
        // QPointer guards against actions that have been deleted along with their child.
        if (action) menuBar()->removeAction(action);
    }
    m_child_menu_actions.clear();

    if (child) {
        for (QAction* action : child->menu_bar_actions()) {
            menuBar()->addAction(action);
            m_child_menu_actions.append(action);
        }
    }
    // menu_b is visible only while no child menus are in the bar.
    m_menu_b->menuAction()->setVisible(m_child_menu_actions.isEmpty());
}

}  // namespace tobrin
