#include "logwin/ui/progress_panel.h"

#include <QFrame>

#include "logwin/log_window_layout.h"
#include "logwin/ui/log_window.h"
#include "platform/ui/twips.h"

namespace tobrin {

ProgressPanel::ProgressPanel(LogWindow& window)
    : QObject(&window), m_window(window), m_sspanel2(new QFrame(&window)) {
    m_sspanel2->setObjectName(QStringLiteral("SSPanel2"));
    m_sspanel2->setFrameShape(QFrame::Panel);
    m_sspanel2->setFrameShadow(QFrame::Raised);
    set_geometry_twips(m_sspanel2, log_window_design().progress_panel);
    m_sspanel2->hide();
}

}  // namespace tobrin
