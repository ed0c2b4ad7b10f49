#include "logwin/ui/record_view.h"

#include <QFrame>
#include <QTextEdit>

#include "logwin/log_window_layout.h"
#include "logwin/ui/log_window.h"
#include "platform/ui/twips.h"

namespace tobrin {

namespace {

void place(QWidget* parent, const QString& name, const QRect& twips) {
    if (auto* widget = parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        set_geometry_twips(widget, twips);
}

}  // namespace

RecordView::RecordView(LogWindow& window)
    : QObject(&window),
      m_window(window),
      m_frame1(new QFrame(&window)),
      m_rich_text_box1(new QTextEdit(&window)) {
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setFrameShape(QFrame::StyledPanel);
    m_rich_text_box1->setObjectName(QStringLiteral("RichTextBox1"));
    const LogWindowDesign& design = log_window_design();
    set_geometry_twips(m_frame1, design.frame1);
    set_geometry_twips(m_rich_text_box1, design.rich_text_box1);
}

void RecordView::apply_layout(const LogWindowLayout& layout) {
    set_geometry_twips(m_frame1, layout.frame1);
    const BandLayout& band = layout.band;
    place(m_frame1, QStringLiteral("Label3"), band.label3);
    place(m_frame1, QStringLiteral("Combo1"), band.combo1);
    place(m_frame1, QStringLiteral("Data1"), band.data1);
    place(m_frame1, QStringLiteral("CountText"), band.count_text);
    place(m_frame1, QStringLiteral("Label1"), band.label1);
    for (int i = 0; i < 6; ++i) {
        place(m_frame1, QStringLiteral("Option2(%1)").arg(i), band.option2[i]);
        place(m_frame1, QStringLiteral("Text2(%1)").arg(i), band.text2[i]);
    }
    set_geometry_twips(m_rich_text_box1, layout.rich_text_box1);
}

}  // namespace tobrin
