/*
 * Shows the progress of long document operations in SSPanel2 and keeps the user out while they
 * run. dsp_ProgressBar takes a code and a value: open starts a run with a total, positive codes
 * move the position, and complete and close finish the run. m_steps keeps the numbers and the
 * text, and draw puts them on the bar and labels. While busy, counted in m_busy from both
 * open/close and the document's busy_changed, an application event filter drops every input to the
 * window except the STOP button and turns a close of the window into a stop request. The stop flag
 * lives in AppState; STOP sets it, and the end of the outermost busy run clears it.
 */
#include "logwin/ui/progress_panel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <limits>

#include "app/app_state.h"
#include "logwin/log_document.h"
#include "logwin/log_window_layout.h"
#include "platform/ui/twips.h"

namespace tobrin {

namespace {

QLabel* make_label(QWidget* parent, const QString& name, const QString& text, const QRect& twips,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(alignment);
    set_geometry_twips(label, twips);
    return label;
}

// Input that could start another command or reach the open database.
bool is_user_input(QEvent::Type type) {
    // Events not listed here, such as paints, timers and resizes, pass through, so the window
    // still redraws.
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

}  // namespace

ProgressPanel::ProgressPanel(QWidget& window, LogDocument& document)
    : QObject(&window),
      m_window(window),
      m_state(document.app_state()),
      m_sspanel2(new QFrame(&window)) {
    // The document's busy state shares m_busy with the bar's open and close, so the two may nest.
    connect(&document, &LogDocument::busy_changed, this, [this](bool busy) {
        if (busy)
            begin_busy();
        else
            end_busy();
    });
    m_sspanel2->setObjectName(QStringLiteral("SSPanel2"));
    m_sspanel2->setFrameShape(QFrame::Panel);
    m_sspanel2->setFrameShadow(QFrame::Raised);
    m_sspanel2->setAutoFillBackground(true);
    set_geometry_twips(m_sspanel2, log_window_design().progress_panel);

    // The title strip: white on the selection colour, like a caption bar.
    m_label6 = make_label(m_sspanel2, QStringLiteral("Label6"), QStringLiteral("処理中"),
                          QRect(0, 0, 4815, 360), Qt::AlignCenter);
    m_label6->setAutoFillBackground(true);
    QPalette title = m_label6->palette();
    title.setColor(QPalette::Window, title.color(QPalette::Highlight));
    title.setColor(QPalette::WindowText, Qt::white);
    m_label6->setPalette(title);

    m_sspanel1 = new QFrame(m_sspanel2);
    m_sspanel1->setObjectName(QStringLiteral("SSPanel1"));
    m_sspanel1->setFrameShape(QFrame::Panel);
    m_sspanel1->setFrameShadow(QFrame::Raised);
    set_geometry_twips(m_sspanel1, QRect(0, 360, 4815, 1455));

    m_caption =
        make_label(m_sspanel1, QString(), QString(), QRect(60, 30, 4695, 225), Qt::AlignCenter);
    // Fixed scale marks; they do not change with the bar's range.
    m_label4[0] = make_label(m_sspanel1, QStringLiteral("Label4(0)"), QStringLiteral("  0"),
                             QRect(240, 255, 600, 225));
    m_label4[1] = make_label(m_sspanel1, QStringLiteral("Label4(1)"), QStringLiteral("50"),
                             QRect(1470, 255, 600, 225), Qt::AlignHCenter | Qt::AlignVCenter);
    m_label4[2] = make_label(m_sspanel1, QStringLiteral("Label4(2)"), QStringLiteral("100"),
                             QRect(2700, 255, 600, 225), Qt::AlignRight | Qt::AlignVCenter);

    m_progress_bar1 = new QProgressBar(m_sspanel1);
    m_progress_bar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress_bar1->setTextVisible(false);
    m_progress_bar1->setRange(0, 100);
    m_progress_bar1->setValue(0);
    set_geometry_twips(m_progress_bar1, QRect(240, 480, 3060, 495));

    m_label5 =
        make_label(m_sspanel1, QStringLiteral("Label5"), QString(), QRect(240, 1080, 3135, 255));

    m_sscommand9 = new QPushButton(QStringLiteral("STOP"), m_sspanel1);
    m_sscommand9->setObjectName(QStringLiteral("SSCommand9"));
    set_geometry_twips(m_sscommand9, QRect(3600, 480, 975, 495));
    connect(m_sscommand9, &QPushButton::clicked, this, [this] { sscommand9_click(); });

    // Stays hidden until draw finds the steps visible.
    m_sspanel2->hide();
}

ProgressPanel::~ProgressPanel() {
    // If the panel is destroyed during a run, it removes its application filter.
    if (m_busy > 0) qApp->removeEventFilter(this);
}

QLabel* ProgressPanel::label4(int index) const {
    return index >= 0 && index < 3 ? m_label4[index] : nullptr;
}

QString ProgressPanel::caption() const { return m_caption->text(); }

void ProgressPanel::dsp_ProgressBar(int64_t code, int64_t value) {
    if (code == progress_code::open) {
        m_steps.open(value);
        // The bar holds an int; a larger total is drawn in proportion.
        const int64_t int_max = std::numeric_limits<int>::max();
        // Example: a total of 5,000,000,000 exceeds 2,147,483,647, so the scale is 5000000000 /
        // 2147483647 + 1 = 2 + 1 = 3, and the bar's maximum becomes 1,666,666,666. Any total up to
        // the int maximum keeps a scale of 1.
        m_bar_scale = value > int_max ? value / int_max + 1 : 1;
        // A second open before a close adds no busy count.
        if (!m_open) begin_busy();
        m_open = true;
        set_wait_cursor(true);
        m_sspanel2->raise();
        draw();
    } else if (code == progress_code::close) {
        set_wait_cursor(false);
        m_steps.close();
        draw();
        // Ends busy only for an open that counted itself.
        if (m_open) end_busy();
        m_open = false;
    } else if (code == progress_code::complete) {
        // The pointer is back before the result is told.
        set_wait_cursor(false);
        m_steps.complete();
        draw();
    } else if (code > 0) {
        // Other positive codes are positions, redrawn only when m_steps reports a change; any
        // remaining code only reaches the event pump below.
        if (m_steps.position(code)) draw();
    }
    // Every call lets the event loop run, throttled, so repaints and the STOP click are handled
    // inside the operation's loop.
    process_events();
}

void ProgressPanel::draw() {
    // A total of 0 would turn the bar into a busy indicator; it stays an empty bar.
    const int maximum = static_cast<int>(std::max<int64_t>(1, m_steps.bar_maximum() / m_bar_scale));
    m_progress_bar1->setRange(0, maximum);
    m_progress_bar1->setValue(
        static_cast<int>(std::min<int64_t>(maximum, m_steps.bar_value() / m_bar_scale)));
    m_label5->setText(m_steps.label());
    m_sspanel2->setVisible(m_steps.visible());
}

void ProgressPanel::process_events() {
    if (m_throttle.due()) QCoreApplication::processEvents();
}

bool ProgressPanel::stop_flag() const { return m_state.stop_flag != 0; }

void ProgressPanel::clear_stop_flag() { m_state.stop_flag = 0; }

void ProgressPanel::set_stop_flag() { m_state.stop_flag = 1; }

void ProgressPanel::set_caption(const QString& text) { m_caption->setText(text); }

void ProgressPanel::sscommand9_click() { set_stop_flag(); }

void ProgressPanel::set_wait_cursor(bool wait) {
    // At most one wait cursor is held, however often a wait is requested.
    if (wait && !m_wait_cursor)
        m_wait_cursor.emplace();
    else if (!wait)
        m_wait_cursor.reset();
}

void ProgressPanel::begin_busy() {
    // The filter is installed only on the first of nested begins.
    if (m_busy++ == 0) qApp->installEventFilter(this);
}

void ProgressPanel::end_busy() {
    // An end with nothing begun is ignored; only the end of the outermost run continues past this
    // line.
    if (m_busy == 0 || --m_busy > 0) return;
    qApp->removeEventFilter(this);
    set_wait_cursor(false);  // also after an operation that left without closing the panel
    // A stop asked for after the loop's last look applies to nothing that runs now.
    clear_stop_flag();
    if (m_close_pending) {
        m_close_pending = false;
        // Deferred to the event loop, where the filter is already gone, so this close is not
        // turned into a stop again.
        QTimer::singleShot(0, m_window.window(), &QWidget::close);
    }
}

bool ProgressPanel::eventFilter(QObject* watched, QEvent* event) {
    QWidget* top = m_window.window();
    if (event->type() == QEvent::Close) {
        // Closes of other windows pass untouched.
        if (watched != top) return false;
        // The operation holds the database: it is asked to stop, and the window closes
        // once it has.
        set_stop_flag();
        m_close_pending = true;
        event->ignore();
        return true;
    }
    if (!is_user_input(event->type())) return false;
    // Menu and toolbar commands arrive as shortcuts of their actions.
    if (!watched->isWidgetType()) return event->type() == QEvent::Shortcut;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != top) return false;  // message boxes and other windows
    // Returning true drops the event, so every input in the window is dropped except input to the
    // STOP button.
    return widget != m_sscommand9;
}

}  // namespace tobrin
