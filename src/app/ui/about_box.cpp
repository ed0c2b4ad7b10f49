/*
 * Builds a borderless, always-on-top About box from twips-sized sunken panels and runs it as a
 * single instance. The panels hold the application icon, the name, the version, a subtitle and a
 * right-aligned description. A single-shot timer started in the constructor closes the box, and
 * because the box deletes itself on close, the guarded pointer the_box then reads null.
 * show_about_box reuses a live box: it only moves and raises it, so the timer keeps running from
 * the first show.
 */
#include "app/ui/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QStyle>

#include "platform/build_info.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_placement.h"

namespace tobrin {

namespace {

constexpr int32_t grey = 0x00C0C0C0;
constexpr int close_after_ms = 2000;

// Empties itself when the box is deleted, so show_about_box builds a new box only after the old
// one has closed.
QPointer<AboutBox> the_box;

// A null caption (QString()) adds no label, but an empty non-null caption still adds one. The
// label is sized to the frame's contents rectangle once, right after the frame gets its twips
// geometry.
QFrame* panel(QWidget* parent, const QString& name, const QRect& twips, const QString& caption) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    set_geometry_twips(frame, twips);
    if (!caption.isNull()) {
        auto* label = new QLabel(caption, frame);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(frame->contentsRect());
    }
    return frame;
}

}  // namespace

AboutBox::AboutBox()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color_from_bgr(grey));
    setPalette(colors);

    // At 96 dpi and 1440 twips to the inch, these 7110 × 2415 twips come to 474 × 161 pixels.
    QFrame* sspanel1 = panel(this, QStringLiteral("SSPanel1"), QRect(0, 0, 7110, 2415), QString());
    // Overrides the sunken shadow that panel() set.
    sspanel1->setFrameShadow(QFrame::Raised);
    auto* frame = new QFrame(sspanel1);
    frame->setObjectName(QStringLiteral("SSFrame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    set_geometry_twips(frame, QRect(360, 240, 6375, 1695));

    auto* image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    set_geometry_twips(image, QRect(240, 480, 480, 480));
    // Falls back to a standard style icon when the application has no window icon, so the image is
    // not left empty.
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_FileDialogDetailedView)
                           : QApplication::windowIcon();
    // The pixmap takes the label's size, which its twips geometry has just set.
    image->setPixmap(icon.pixmap(image->size()));

    panel(frame, QStringLiteral("SSPanel2(0)"), QRect(960, 480, 5070, 375),
          QStringLiteral("Tobrin ｆｏｒ Ｗｉｎｄｏｗｓ95/NT"));
    panel(frame, QStringLiteral("SSPanel2(1)"), QRect(2520, 1080, 1575, 360),
          QStringLiteral("Version ") + app_version());
    panel(frame, QStringLiteral("SSPanel2(2)"), QRect(4680, 1200, 1215, 255),
          QStringLiteral("ログ管理"));
    auto* label = new QLabel(QStringLiteral("パソコン通信のログを整理して保存します"), sspanel1);
    label->setObjectName(QStringLiteral("Label2(3)"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    set_geometry_twips(label, QRect(2280, 2040, 4335, 255));

    resize(twips_to_pixels(QSize(7110, 2415), twips_dpi(this)));
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setSingleShot(true);
    // Closing also deletes the box, through WA_DeleteOnClose.
    connect(m_timer1, &QTimer::timeout, this, &QWidget::close);
    m_timer1->start(close_after_ms);
}

AboutBox* show_about_box(const QWidget* over) {
    if (!the_box) the_box = new AboutBox();
    place_centred_over(the_box, over);
    the_box->show();
    the_box->raise();
    return the_box;
}

AboutBox* shown_about_box() { return the_box.data(); }

}  // namespace tobrin
