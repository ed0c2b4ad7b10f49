#pragma once
// What a command that another subsystem hooks into the Log window is given: the document it
// acts on, the menu items it answers, the window that parents its dialogs, and the main
// window (null when the Log window stands alone).
class QWidget;

namespace tobrin {

class LogDocument;
class LogMenus;
class MdiHost;

struct LogCommandHost {
    LogDocument& document;
    const LogMenus& menus;
    QWidget& window;
    MdiHost* host;
};

}  // namespace tobrin
