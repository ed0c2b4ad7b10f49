#include "logwin/ui/log_activation.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QWindow>

#include "logwin/ui/log_window.h"

namespace tobrin {

namespace {

QWidget* top_level_of(const QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window) return top;
    return nullptr;
}

// Boxes and common dialogs are asked for by the active form and leave it active; any other
// window of the application (the options dialog, the editor) takes its place.
bool is_form(const QWidget* top) {
    if (!top) return false;
    const Qt::WindowType type = top->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) return false;
    return !qobject_cast<const QMessageBox*>(top) && !qobject_cast<const QInputDialog*>(top) &&
           !qobject_cast<const QFileDialog*>(top) && !qobject_cast<const QColorDialog*>(top) &&
           !qobject_cast<const QFontDialog*>(top);
}

}  // namespace

LogActivation::LogActivation(LogWindow& window, QMdiArea& area, QMdiSubWindow& sub_window)
    : QObject(&window), m_window(window), m_area(area), m_sub_window(sub_window) {
    connect(&area, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* active) { child_activated(active); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* focus) { focus_window_changed(focus); });
}

void LogActivation::child_activated(QMdiSubWindow* active) {
    // No active child: the application lost the focus, or the area is closing.
    if (!active) return;
    if (active != &m_sub_window)
        m_active = false;
    else
        activated();
}

void LogActivation::focus_window_changed(QWindow* focus) {
    // The focus went to another program: when it comes back, nothing has changed here.
    if (!focus) return;
    QWidget* top = top_level_of(focus);
    if (top == m_area.window()) {
        if (m_area.activeSubWindow() == &m_sub_window) activated();
    } else if (is_form(top)) {
        m_active = false;
    }
}

void LogActivation::activated() {
    if (m_active) return;
    m_active = true;
    m_window.activate();
}

}  // namespace tobrin
