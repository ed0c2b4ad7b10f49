/*
 * Keeps the Internet menu's entries in step with the captions that browse_menu_captions gives for
 * the board names and the format table, and opens an entry's address when it is clicked. Entry 0
 * is an existing action: each rebuild turns it back into a separator and then reuses it for the
 * first caption. Entries from 1 onwards are created here and named mnuIEFileArray(k), so entry()
 * finds them by object name. A format table that raises an engine error leaves the menu empty, or
 * the click with no effect.
 */
#include "logwin/ui/browse_menu_window.h"

#include <QAction>
#include <QMenu>

#include "logwin/browse_menu.h"
#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "platform/engine_error.h"
#include "platform/ui/desktop_opener.h"

namespace tobrin {

namespace {

QString entry_name(int k) { return QStringLiteral("mnuIEFileArray(%1)").arg(k); }

QAction* entry(QMenu* menu, int k) { return menu->findChild<QAction*>(entry_name(k)); }

}  // namespace

BrowseMenu::BrowseMenu(const LogCommandHost& host) : QObject(&host.window), m_host(host) {
    // Element 0 of the design is the separator that becomes the first entry.
    connect(entry(host.menus.menu(MenuKey::menu_Internet), 0), &QAction::triggered, this,
            [this] { mnu_ie_file_array_click(0); });
}

void BrowseMenu::build_browse_menu() {
    QMenu* menu = m_host.menus.menu(MenuKey::menu_Internet);
    // Only the entries the last build created are deleted; on the first build the count is 0, so
    // nothing is deleted.
    for (int k = 1; k < m_browse_item_count; ++k) delete entry(menu, k);
    QAction* first = entry(menu, 0);
    first->setText(QString());
    first->setSeparator(true);
    m_browse_item_count = 0;

    Recordset* format_rs = m_host.document.session().format_rs.get();
    if (!format_rs) return;
    QStringList captions;
    try {
        captions = browse_menu_captions(m_host.document.board_names(), *format_rs);
    } catch (const EngineError&) {
        return;  // a format table that cannot be read leaves the menu empty
    }
    for (int k = 0; k < captions.size(); ++k) {
        QAction* item = first;
        if (k > 0) {
            item = new QAction(menu);
            item->setObjectName(entry_name(k));
            menu->addAction(item);
            connect(item, &QAction::triggered, this, [this, k] { mnu_ie_file_array_click(k); });
        }
        item->setSeparator(false);
        item->setText(captions[k]);
        item->setVisible(true);
    }
    m_browse_item_count = static_cast<int>(captions.size());
}

void BrowseMenu::mnu_ie_file_array_click(int k) {
    Recordset* format_rs = m_host.document.session().format_rs.get();
    const QAction* item = entry(m_host.menus.menu(MenuKey::menu_Internet), k);
    if (!format_rs || !item) return;
    std::optional<QString> address;
    try {
        address = browse_address(*format_rs, item->text());
    } catch (const EngineError&) {
        return;
    }
    // A caption with no address opens nothing.
    if (!address) return;
    shell_open_web(shell_opener(), m_host.document.prompts(), *address);
}

}  // namespace tobrin
