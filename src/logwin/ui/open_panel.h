#pragma once
// The "データを開く" panel SSPanel4 of the Log window: the list File1 of the data folder's
// databases, offered by the open command and whenever the window becomes active without a
// database; "開く(&O)" (or a double click) opens the selected one, "STOP(&S)" closes it.
#include <QObject>
#include <QString>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace tobrin {

class LogMenus;
struct SettingRec;

class OpenPanel : public QObject {
    Q_OBJECT
  public:
    // The panel lies on window and lists the data folder of settings; menu_open shows it.
    OpenPanel(QWidget& window, const SettingRec& settings, LogMenus& menus);

    QFrame* sspanel4() const { return m_sspanel4; }
    QLabel* label2() const { return m_label2; }
    QListWidget* file1() const { return m_file1; }
    QPushButton* command1(int index) const;
    // The folder File1 lists (with its separator).
    QString file1_path() const { return m_path; }

    // Moves the panel keeping its size (twips of the Log window).
    void move_to(int left_twips, int top_twips);

    // menu_open: File1 lists the data folder, the panel is shown and File1 has the focus.
    void menu_open_click();
    // Command1(0) opens the selected entry (when one is selected) and closes the panel;
    // Command1(1) only closes it.
    void command1_click(int index);

  signals:
    // The entry chosen, to be opened by switch_database.
    void database_chosen(const QString& path);

  private:
    const SettingRec& m_settings;
    QFrame* m_sspanel4;
    QLabel* m_label2;
    QListWidget* m_file1;
    QPushButton* m_command1[2];
    QString m_path;
};

}  // namespace tobrin
