/*
 * Fills the drive combo with the roots of the mounted volumes. Fills the directory list with the
 * chain of folders from a root down to an open folder, followed by that folder's subfolders sorted
 * without regard to case. Each list line keeps its full native path in the item's user role, so a
 * double click (which reopens that path through set_path) and selected_path work from that path
 * rather than from the indented text.
 */
#include "platform/ui/folder_lists.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

namespace tobrin {

namespace {

constexpr int path_role = Qt::UserRole;

// The roots of the mounted file systems that are folders (a file mounted into place is
// no drive), each once, in name order.
QStringList file_system_roots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = QDir::toNativeSeparators(volume.rootPath());
        // Roots are compared after conversion to native separators, so a root mounted more than
        // once appears once; invalid volumes are dropped.
        if (volume.isValid() && QFileInfo(root).isDir() && !roots.contains(root)) roots << root;
    }
    // Plain QString order, which is case-sensitive.
    std::sort(roots.begin(), roots.end());
    return roots;
}

QString native_root_of(const QString& path) {
    return QDir::toNativeSeparators(QStorageInfo(path).rootPath());
}

}  // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    addItems(file_system_roots());
    connect(this, &QComboBox::activated, this,
            [this](int index) { emit drive_chosen(itemText(index)); });
}

bool DriveList::set_drive_of(const QString& path) {
    // Matched by exact text; both the listed roots and this one pass through toNativeSeparators,
    // so their spelling agrees.
    const int index = findText(native_root_of(path));
    if (index < 0) return false;
    setCurrentIndex(index);
    return true;
}

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { set_path(item->data(path_role).toString()); });
}

bool DirectoryList::set_path(const QString& folder) {
    const QDir dir(folder);
    // Returns before clear, so a folder that cannot be listed leaves the list as it was.
    if (!dir.exists() || !dir.isReadable()) return false;
    const QString open = QDir::toNativeSeparators(dir.absolutePath());

    // The folders from the root down to the open one, then its subfolders one level deeper.
    QStringList chain;
    // Walks up with cdUp until it fails at the root, prepending each folder, so chain[0] is the
    // root and the last entry is the open folder.
    for (QDir up(open);;) {
        chain.prepend(QDir::toNativeSeparators(up.absolutePath()));
        if (!up.cdUp()) break;
    }
    QStringList children = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(children.begin(), children.end(), collator);

    clear();
    const auto add = [this](const QString& path, const QString& name, int level) {
        // Each level indents by two spaces; subfolders get the level just past the open folder's.
        auto* item = new QListWidgetItem(QString(level * 2, QLatin1Char(' ')) + name, this);
        item->setData(path_role, path);
    };
    for (int level = 0; level < chain.size(); ++level) {
        const QString& path = chain[level];
        // The root is shown by its full path, every deeper folder by its name alone.
        add(path, level == 0 ? path : QFileInfo(path).fileName(), level);
    }
    for (const QString& child : children)
        add(QDir::toNativeSeparators(dir.absoluteFilePath(child)), child, int(chain.size()));
    // The open folder's line is made current, so selected_path returns it until the user picks
    // another.
    setCurrentRow(int(chain.size()) - 1);
    m_path = open;
    return true;
}

QString DirectoryList::selected_path() const {
    const QListWidgetItem* item = currentItem();
    return item ? item->data(path_role).toString() : m_path;
}

}  // namespace tobrin
