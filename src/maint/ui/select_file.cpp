/*
 * Builds a modal file chooser from a drive list, a directory list, and a list of the folder's
 * files that match the pattern box. A menu and a toolbar close the dialog with or without a
 * choice. A choice writes the full path into the caller's selected_file reference and sets chosen;
 * キャンセル empties that string. Mouse moves on the lists, on the disabled pattern box (seen through
 * its frame) and on the caption itself drive a small guidance frame. mouse_over remembers the
 * control last captioned so each entry places a caption once, show_guidance positions it in twips,
 * and a one-second timer hides it.
 */
#include "maint/ui/select_file.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "maint/guidance_placement.h"
#include "platform/prompts.h"
#include "platform/ui/colors.h"
#include "platform/ui/folder_lists.h"
#include "platform/ui/twips.h"

namespace tobrin {

namespace {

namespace guide {
// The control whose caption was shown last; none lets the next entry onto any control show its
// caption again.
constexpr int none = -1, dir = 1, file = 2, pattern = 3;
}

// Any other state gives an empty caption, which show_guidance treats as a request to hide.
QString guidance_caption(int state) {
    switch (state) {
        case guide::pattern:
            return QStringLiteral(" ﾌｧｲﾙの種類を設定 ");
        case guide::dir:
            return QStringLiteral(" ディレクトリを変更 ");
        case guide::file:
            return QStringLiteral(" ファイルを選択 ");
        default:
            return QString();
    }
}

// Cuts trailing slashes or backslashes but keeps at least one character, so "/data//" becomes
// "/data" while a lone "/" survives.
QString without_trailing_separator(QString folder) {
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
    return folder;
}

}  // namespace

SelectFile::SelectFile(const QString& data_folder, QString& selected_file, Prompts& prompts,
                       QWidget* parent)
    : QDialog(parent), m_selected_file(selected_file), m_prompts(prompts) {
    setObjectName(QStringLiteral("SelectFile"));
    setWindowTitle(QStringLiteral("ファイル選択"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    build_menu();
    layout->setMenuBar(m_menu_bar);
    m_toolbar1 = new QToolBar(this);
    m_toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    layout->addWidget(m_toolbar1);

    m_frame3 = new QGroupBox(QStringLiteral("ファイル名"), this);
    m_frame3->setObjectName(QStringLiteral("Frame3"));
    m_frame3->setMouseTracking(true);
    auto* lists = new QGridLayout(m_frame3);
    m_drive1 = new DriveList(m_frame3);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_dir1 = new DirectoryList(m_frame3);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_file1 = new QListWidget(m_frame3);
    m_file1->setObjectName(QStringLiteral("File1"));
    // The pattern box is disabled, so the user cannot edit it; dir_change reads its text as the
    // name filter.
    m_text2 = new QLineEdit(QStringLiteral("*.mdb"), m_frame3);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setEnabled(false);
    lists->addWidget(m_drive1, 0, 0);
    lists->addWidget(m_dir1, 1, 0);
    lists->addWidget(m_file1, 0, 1, 2, 1);
    lists->addWidget(m_text2, 2, 1);
    layout->addWidget(m_frame3);
    // Mouse moves arrive at the lists' viewports rather than at the lists, so the filter goes
    // there. Tracking delivers moves without a button held.
    for (QWidget* list : {m_dir1->viewport(), m_file1->viewport()}) {
        list->setMouseTracking(true);
        list->installEventFilter(this);
    }
    m_frame3->installEventFilter(this);

    m_guidanse = new QFrame(this);
    m_guidanse->setObjectName(QStringLiteral("guidanse"));
    m_guidanse->setAutoFillBackground(true);
    QPalette back = m_guidanse->palette();
    back.setColor(QPalette::Window, color_from_bgr(0x00C0FFFF));
    m_guidanse->setPalette(back);
    m_guidanse2 = new QLabel(m_guidanse);
    m_guidanse2->setObjectName(QStringLiteral("guidanse2"));
    m_guidanse2->setFrameShape(QFrame::Box);
    QPalette text = m_guidanse2->palette();
    text.setColor(QPalette::WindowText, color_from_bgr(0x00FF0000));
    m_guidanse2->setPalette(text);
    m_guidanse2->setMouseTracking(true);
    m_guidanse2->installEventFilter(this);
    // Starts hidden; only show_guidance shows it.
    m_guidanse->hide();
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    // Each show_guidance restarts the timer, so a caption disappears one second after it was last
    // placed.
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, [this] { hide_guidance(); });

    build_toolbar();
    connect(m_drive1, &DriveList::drive_chosen, this, &SelectFile::drive_change);
    // The list opens the folder first (its own handler was connected first).
    connect(m_dir1, &QListWidget::itemDoubleClicked, this, [this] { dir_change(); });
    // A double click on a file acts like 閉じる with that file selected.
    connect(m_file1, &QListWidget::itemDoubleClicked, this, [this] { menu_close_click(); });

    // The trailing separator is stripped before both lists are set to the folder.
    const QString folder = without_trailing_separator(data_folder);
    m_drive1->set_drive_of(folder);
    m_dir1->set_path(folder);
    // Fills the file list for the starting folder, because no double click has happened yet.
    dir_change();
    // The size is at least 480 by 320 pixels, larger if the layout needs it, and is fixed so the
    // dialog cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(480, 320)));
}

void SelectFile::build_menu() {
    m_menu_bar = new QMenuBar(this);
    QMenu* menu_file = m_menu_bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    menu_file->setObjectName(QStringLiteral("menu_file"));
    QAction* menu_close = menu_file->addAction(QStringLiteral("閉じる(&X)"));
    menu_close->setObjectName(QStringLiteral("menu_close"));
    connect(menu_close, &QAction::triggered, this, &SelectFile::menu_close_click);
    QAction* menu_no = menu_file->addAction(QStringLiteral("キャンセル"));
    menu_no->setObjectName(QStringLiteral("menu_No"));
    // The menu's キャンセル is hidden; the toolbar's "redo" action reaches the same slot.
    menu_no->setVisible(false);
    connect(menu_no, &QAction::triggered, this, &SelectFile::menu_no_click);
}

void SelectFile::build_toolbar() {
    m_toolbar1->addSeparator();
    QAction* redo = m_toolbar1->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                          QStringLiteral("キャンセル"));
    redo->setObjectName(QStringLiteral("redo"));
    connect(redo, &QAction::triggered, this, &SelectFile::menu_no_click);
    m_toolbar1->addSeparator();
    QAction* close = m_toolbar1->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                           QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QAction::triggered, this, &SelectFile::menu_close_click);
}

// If the directory list cannot open the root, the folder and file list stay as they were and a
// message names the root.
void SelectFile::drive_change(const QString& root) {
    if (m_dir1->set_path(root)) {
        dir_change();
        return;
    }
    m_prompts.message_box(root + QStringLiteral(" ") +
                          QStringLiteral("ドライブを読むことができません。"));
}

void SelectFile::dir_change() {
    // The file list follows the folder, with the pattern Text2 shows.
    m_file1->clear();
    const QDir dir(m_dir1->path());
    // Name filters ignore letter case: *.mdb lists .MDB files too.
    m_file1->addItems(dir.entryList({m_text2->text()}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void SelectFile::menu_close_click() {
    const QListWidgetItem* item = m_file1->currentItem();
    // A current item that is not selected counts as no choice: the dialog rejects and
    // selected_file is left unchanged.
    if (item && item->isSelected()) {
        // The path is joined from the directory list's folder and the item text, so folder /logs
        // and item a.mdb give /logs/a.mdb.
        m_selected_file = QDir(m_dir1->path()).filePath(item->text());
        m_chosen = true;
        accept();
        return;
    }
    reject();
}

void SelectFile::menu_no_click() {
    m_selected_file.clear();
    reject();
}

bool SelectFile::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse moves are looked at here, and every event still goes on to QDialog::eventFilter,
    // so nothing is consumed.
    if (event->type() != QEvent::MouseMove) return QDialog::eventFilter(watched, event);
    if (watched == m_dir1->viewport()) {
        mouse_over(guide::dir, m_dir1);
    } else if (watched == m_file1->viewport()) {
        mouse_over(guide::file, m_file1);
    } else if (watched == m_guidanse2) {
        // Moving onto the caption hides it without resetting m_guide_state, so the same control
        // does not show it again until another control is entered.
        m_guidanse->hide();
    } else if (watched == m_frame3) {
        // The disabled pattern box gets no mouse of its own: the frame sees it.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The point is in frame coordinates, the same system as Text2's geometry, because Text2 is
        // a child of the frame.
        if (m_text2->geometry().contains(at)) {
            mouse_over(guide::pattern, m_text2);
        } else {
            m_guidanse->hide();
            // Resetting the state lets a caption show again when the pointer re-enters the same
            // control.
            m_guide_state = guide::none;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SelectFile::mouse_over(int state, QWidget* control) {
    // After the first move into a control, further moves inside it do nothing.
    if (m_guide_state == state) return;
    m_guide_state = state;
    const double dpi = twips_dpi(this);
    const QRect r = control->geometry();
    // The anchor x is the control's horizontal centre converted to twips.
    const int x = int(pixels_to_twips(r.left() + r.width() / 2.0, dpi));
    // The lists' own coordinates, measured inside the frame, as the design placed them.
    int y = int(pixels_to_twips(r.top() + r.height() / 2.0, dpi));
    // For the pattern box the anchor is 60 twips below its top, shifted by the frame's own y. This
    // puts it in dialog coordinates, unlike the list anchors.
    if (state == guide::pattern)
        y = int(pixels_to_twips(r.top(), dpi)) + 60 + int(pixels_to_twips(m_frame3->y(), dpi));
    show_guidance(guidance_caption(state), QPoint(x, y));
}

void SelectFile::show_guidance(const QString& caption, QPoint anchor_twips) {
    m_guidanse2->setText(caption);
    // An empty caption hides the frame without starting the timer.
    if (caption.isEmpty()) {
        m_guidanse->hide();
        return;
    }
    // The label is resized first so the size used for placement fits the new text.
    m_guidanse2->adjustSize();
    const double dpi = twips_dpi(this);
    const QSize box = m_guidanse2->size();
    const QSize box_twips = pixels_to_twips(box, dpi);
    // guidance_top_left works entirely in twips from the anchor, the caption size and the dialog
    // height. Its result is converted back to pixels, and the box keeps its pixel size.
    const QPoint top_left =
        guidance_top_left(anchor_twips, box_twips, int(pixels_to_twips(height(), dpi)));
    m_guidanse->setGeometry(
        QRect(QPoint(twips_to_pixels(top_left.x(), dpi), twips_to_pixels(top_left.y(), dpi)), box));
    m_guidanse->raise();
    m_guidanse->show();
    // Restarting the timer gives each new caption a full second.
    m_timer2->start();
}

void SelectFile::hide_guidance() {
    m_guidanse->hide();
    m_timer2->stop();
}

}  // namespace tobrin
