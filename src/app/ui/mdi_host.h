#pragma once
// What a child window asks of the main window that holds it. A child holds this interface,
// not the main window itself, so it can stand alone (tests) with no host at all.
class QMdiArea;
class QMdiSubWindow;
class QString;
class QWidget;

namespace tobrin {

class MdiHost {
  public:
    virtual ~MdiHost() = default;
    // The area the children live in (to follow which child is active).
    virtual QMdiArea* mdi_area() const = 0;
    // Adds a child window without border or caption bar, placed by the child rule.
    virtual QMdiSubWindow* add_child_window(QWidget* child) = 0;
    // Sizes and places the child by the child rule (see MainWindow).
    virtual void fit_child_window(QWidget* child) = 0;
    // The main window's caption.
    virtual void set_caption(const QString& caption) = 0;
    // settings_save: the settings store and the two files.
    virtual void settings_save() = 0;
    // True from the start of the shutdown on: child windows close only then.
    virtual bool is_unloading() const = 0;
};

}  // namespace tobrin
