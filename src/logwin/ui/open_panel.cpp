/*
 * Builds the hidden SSPanel4 over the Log window: a title strip, the list File1 and two buttons,
 * all placed in twips. menu_open_click fills File1 with the file names of the data folder's
 * databases and shows the panel. Command1(0), or a double click, emits the folder plus the
 * selected name and hides the panel; Command1(1) only hides it. m_path keeps the folder the list
 * was read from between those two calls.
 */
#include "logwin/ui/open_panel.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "app/setting_rec.h"
#include "logwin/database_folder.h"
#include "logwin/log_window_layout.h"
#include "logwin/ui/log_menus.h"
#include "platform/paths.h"
#include "platform/ui/twips.h"

namespace tobrin {

// settings is held by reference, so it must outlive the panel; DataHld is read again at each open.
OpenPanel::OpenPanel(QWidget& window, const SettingRec& settings, LogMenus& menus)
    : QObject(&window), m_settings(settings), m_sspanel4(new QFrame(&window)) {
    m_sspanel4->setObjectName(QStringLiteral("SSPanel4"));
    m_sspanel4->setFrameShape(QFrame::Panel);
    m_sspanel4->setFrameShadow(QFrame::Raised);
    m_sspanel4->setAutoFillBackground(true);
    set_geometry_twips(m_sspanel4, log_window_design().open_panel);

    // The title strip: white on the selection colour, like a caption bar.
    m_label2 = new QLabel(QStringLiteral("データを開く"), m_sspanel4);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setAlignment(Qt::AlignCenter);
    m_label2->setAutoFillBackground(true);
    QPalette title = m_label2->palette();
    title.setColor(QPalette::Window, title.color(QPalette::Highlight));
    title.setColor(QPalette::WindowText, Qt::white);
    m_label2->setPalette(title);
    set_geometry_twips(m_label2, QRect(0, 0, 4500, 360));

    m_file1 = new QListWidget(m_sspanel4);
    m_file1->setObjectName(QStringLiteral("File1"));
    set_geometry_twips(m_file1, QRect(180, 480, 4140, 3345));
    // A double click takes the open button's path, using the current selection.
    connect(m_file1, &QListWidget::itemDoubleClicked, this, [this] { command1_click(0); });

    const QString captions[2] = {QStringLiteral("開く(&O)"), QStringLiteral("STOP(&S)")};
    for (int i = 0; i < 2; ++i) {
        m_command1[i] = new QPushButton(captions[i], m_sspanel4);
        m_command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        set_geometry_twips(m_command1[i], QRect(i == 0 ? 900 : 2490, 3960, 1110, 435));
        connect(m_command1[i], &QPushButton::clicked, this, [this, i] { command1_click(i); });
    }
    // Enter inside the panel presses the open button.
    m_command1[0]->setDefault(true);
    m_sspanel4->hide();

    connect_click(menus.action(Command::menu_open), [this] { menu_open_click(); });
}

QPushButton* OpenPanel::command1(int index) const {
    // Any index other than 0 or 1 gives null.
    return index == 0 || index == 1 ? m_command1[index] : nullptr;
}

void OpenPanel::move_to(int left_twips, int top_twips) {
    const double dpi = twips_dpi(m_sspanel4);
    m_sspanel4->move(twips_to_pixels(left_twips, dpi), twips_to_pixels(top_twips, dpi));
}

void OpenPanel::menu_open_click() {
    // With the trailing separator, m_path plus a file name forms a full path.
    m_path = with_trailing_separator(m_settings.DataHld);
    // Cleared first, so reopening the panel does not repeat entries.
    m_file1->clear();
    for (const DatabaseFile& file : list_databases(m_path)) m_file1->addItem(file.file_name);
    m_sspanel4->show();
    // Raised above the regions created after it, which would otherwise cover it.
    m_sspanel4->raise();
    m_file1->setFocus();
}

void OpenPanel::command1_click(int index) {
    if (index == 0) {
        const QList<QListWidgetItem*> selected = m_file1->selectedItems();
        // The folder the list was read from, so the entry names the file that was shown.
        if (!selected.isEmpty()) emit database_chosen(m_path + selected.first()->text());
    }
    // Hiding the focused panel would pass the focus on along the main window's chain, into
    // another child, which would then become the active one.
    QWidget* window = m_sspanel4->parentWidget();
    // When no widget has the focus, focusWidget is null, isAncestorOf returns false and the focus
    // stays where it is.
    if (m_sspanel4->isAncestorOf(window->window()->focusWidget())) window->setFocus();
    m_sspanel4->hide();
}

}  // namespace tobrin
