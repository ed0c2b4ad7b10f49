#include "logwin/ui/open_panel.h"

#include <QFrame>

#include "logwin/log_window_layout.h"
#include "logwin/ui/log_window.h"
#include "platform/ui/twips.h"

namespace tobrin {

OpenPanel::OpenPanel(LogWindow& window)
    : QObject(&window), m_window(window), m_sspanel4(new QFrame(&window)) {
    m_sspanel4->setObjectName(QStringLiteral("SSPanel4"));
    m_sspanel4->setFrameShape(QFrame::Panel);
    m_sspanel4->setFrameShadow(QFrame::Raised);
    set_geometry_twips(m_sspanel4, log_window_design().open_panel);
    m_sspanel4->hide();
}

void OpenPanel::move_to(int left_twips, int top_twips) {
    const double dpi = twips_dpi(m_sspanel4);
    m_sspanel4->move(twips_to_pixels(left_twips, dpi), twips_to_pixels(top_twips, dpi));
}

}  // namespace tobrin
