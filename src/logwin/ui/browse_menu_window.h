#pragma once
// The Log window's menu Browse(&B): build_browse_menu fills it from the formats that have
// an address each time the window becomes active with a database open (so it follows a
// switch of database and the format editor's changes); a click opens the format's
// address, which must be a web address: a stored text never starts a program.
#include <QObject>
#include <QString>

#include "logwin/ui/log_command_host.h"

namespace tobrin {

class BrowseMenu : public QObject {
    Q_OBJECT
  public:
    explicit BrowseMenu(const LogCommandHost& host);

    void build_browse_menu();
    // The Click handler of entry k of mnuIEFileArray.
    void mnu_ie_file_array_click(int k);

    int browse_item_count() const { return m_browse_item_count; }

  private:
    LogCommandHost m_host;
    int m_browse_item_count = 0;
};

}  // namespace tobrin
