#pragma once
// The old drive and directory lists. There are no drive letters here: the drive list shows
// the roots of the mounted file systems. The directory list shows the folders from the root
// down to its folder, then that folder's subfolders; a double click opens one.
#include <QComboBox>
#include <QListWidget>

namespace tobrin {

class DriveList : public QComboBox {
    Q_OBJECT
  public:
    explicit DriveList(QWidget* parent = nullptr);
    // The root of the file system that holds path; "" when none is listed.
    QString drive() const { return currentText(); }
    // Selects the root of the file system holding path; false when it is not listed.
    bool set_drive_of(const QString& path);

  signals:
    // The user chose another root.
    void drive_chosen(const QString& root);
};

class DirectoryList : public QListWidget {
    Q_OBJECT
  public:
    explicit DirectoryList(QWidget* parent = nullptr);
    // The folder shown open; "" before set_path.
    QString path() const { return m_path; }
    // Opens folder (an absolute path); false when it cannot be listed (nothing changes).
    bool set_path(const QString& folder);
    // The folder of the selected line; the open folder when none is selected.
    QString selected_path() const;

  private:
    QString m_path;
};

}  // namespace tobrin
