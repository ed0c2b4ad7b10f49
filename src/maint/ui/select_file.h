#pragma once
// SelectFile: the modal chooser of the log database a move stores messages into. A drive
// list (the file system roots), a directory list and a list of the folder's *.mdb files;
// short guidance captions appear when the mouse comes onto a list.
#include <QDialog>
#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QTimer;
class QToolBar;

namespace tobrin {

class DriveList;
class DirectoryList;
class Prompts;

class SelectFile : public QDialog {
    Q_OBJECT
  public:
    // Starts in data_folder (DataHld). selected_file is the chooser's result, kept between
    // uses: a choice sets it, キャンセル empties it, closing without a choice leaves it.
    // A drive that cannot be read is told through prompts.
    SelectFile(const QString& data_folder, QString& selected_file, Prompts& prompts,
               QWidget* parent = nullptr);

    // A file was chosen this time (閉じる with a selection, or a double click).
    bool chosen() const { return m_chosen; }

    DriveList* drive1() const { return m_drive1; }
    DirectoryList* dir1() const { return m_dir1; }
    QListWidget* file1() const { return m_file1; }
    QLineEdit* text2() const { return m_text2; }
    QFrame* guidanse() const { return m_guidanse; }
    QLabel* guidanse2() const { return m_guidanse2; }
    QToolBar* toolbar1() const { return m_toolbar1; }
    int guide_state() const { return m_guide_state; }

    // menu_close, the toolbar's "close" and a double click on the file list.
    void menu_close_click();
    // menu_No, the toolbar's "redo".
    void menu_no_click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_menu();
    void build_toolbar();
    void drive_change(const QString& root);
    void dir_change();
    void mouse_over(int state, QWidget* control);
    void show_guidance(const QString& caption, QPoint anchor_twips);
    void hide_guidance();

    QString& m_selected_file;
    Prompts& m_prompts;
    bool m_chosen = false;
    QMenuBar* m_menu_bar = nullptr;
    QToolBar* m_toolbar1;
    QGroupBox* m_frame3;
    DriveList* m_drive1;
    DirectoryList* m_dir1;
    QListWidget* m_file1;
    QLineEdit* m_text2;
    QFrame* m_guidanse;
    QLabel* m_guidanse2;
    QTimer* m_timer2;
    int m_guide_state = -1;  // the list whose guidance was shown last: 1 Dir1, 2 File1, 3 Text2
};

}  // namespace tobrin
