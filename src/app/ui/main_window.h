#pragma once
// MDIForm1, the main window: a grey multiple-document area that holds the Log window (and
// the format editor), its settings loaded at start and saved at shutdown.
#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <memory>

#include "app/app_state.h"
#include "app/ui/mdi_host.h"
#include "platform/paths.h"

class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace tobrin {

class MainWindow : public QMainWindow, public MdiHost {
    Q_OBJECT
  public:
    // Design size of the main window, twips.
    static constexpr int design_width = 9480;
    static constexpr int design_height = 6510;

    // The settings are kept in `store` and the two files among `folders`.
    MainWindow(AppState& state, std::unique_ptr<QSettings> store, const AppFolders& folders,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    AppState& state() { return m_state; }
    QMdiArea* mdi_area() const override { return m_mdi_area; }

    // The Load handler: settings_load, then the window's top and left from the settings
    // (the size stays the design size).
    void load();

    // settings_save: the settings store and the two files, failures passed over.
    void settings_save() override;

    // Adds a child window without border or caption bar, placed by the child rule.
    QMdiSubWindow* add_child_window(QWidget* child) override;

    // The child rule: a child window is the main window's width − 180 wide and its
    // height − 750 high (twips), at (0, 0).
    QSize child_size_twips() const;
    void fit_child_window(QWidget* child) override;

    void set_caption(const QString& caption) override { setWindowTitle(caption); }

    // The main window's outer size and position in twips (what the settings keep).
    QSize size_twips() const;
    QPoint position_twips() const;

    // True from the start of the shutdown on: child windows close only then.
    bool is_unloading() const override { return m_unloading; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void query_unload();
    void show_menus_of(QMdiSubWindow* window);

    AppState& m_state;
    std::unique_ptr<QSettings> m_store;
    AppFolders m_folders;
    QMdiArea* m_mdi_area;
    QMenu* m_menu_b;
    QList<QPointer<QAction>> m_child_menu_actions;  // the active child's menus in the menu bar
    bool m_unloading = false;
};

}  // namespace tobrin
