#include "logwin/ui/data_sheet.h"

#include <QTableView>

#include "logwin/log_window_layout.h"
#include "logwin/ui/log_window.h"
#include "platform/ui/twips.h"

namespace tobrin {

DataSheet::DataSheet(LogWindow& window)
    : QObject(&window), m_window(window), m_dbgrid1(new QTableView(&window)) {
    m_dbgrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_dbgrid1->hide();
}

void DataSheet::apply_layout(const LogWindowLayout& layout) {
    set_geometry_twips(m_dbgrid1, layout.dbgrid1);
}

}  // namespace tobrin
