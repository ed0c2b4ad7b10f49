#pragma once
// SetFormat, the format editor: an MDI child of the main window in which the user defines,
// one row of table format per board, how a captured text is recognised and cut. The upper
// part holds the fields of the current format, bound through the navigation control Data1;
// the lower part is the sample pane RichTextBox1 with the captured text from the clipboard,
// the step test "テｽﾄ(&T)" walking through its pieces, the search pane, and a status line that
// tells how log creation would take the sample with the format being edited.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>

#include "app/ui/mdi_child.h"
#include "format/format_values.h"
#include "format/format_walk.h"
#include "logwin/ui/log_command_host.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;

namespace tobrin {

class DataControl;
class FormatStatusLine;
class LogWindow;
class SearchPane;

class SetFormatWindow : public QWidget, public MdiChild {
    Q_OBJECT
  public:
    explicit SetFormatWindow(const LogCommandHost& log, QWidget* parent = nullptr);
    ~SetFormatWindow() override;

    QList<QMenu*> menu_bar_menus() const override;
    QList<QAction*> menu_bar_actions() const override;

    // Load: colours, size, the clipboard's text in the sample pane, Data1 over table
    // format of the Log window's database, the choice list from table 名称.
    void load();
    // Runs whenever the window becomes active.
    void activate();
    // Closes the window (button, menu, or the Log window closing its database).
    void close_window();

    QAction* action(const QString& name) const;
    DataControl* data1() const { return m_data1; }
    QTextEdit* rich_text_box1() const { return m_rich_text_box1; }
    FormatStatusLine* status_line() const { return m_status_line; }

    // Window state.
    int picker_index = -1;  // Label3 index whose list is open; -1 when none
    int walk_state = 0;     // 0 idle, 1 waiting at a piece, 2 abort requested, 3 next piece
    QString sample_text;    // the sample as the running step test took it (CR LF line ends)
    QStringList copied_values;
    int copied_count = 0;

    // The commands.
    void format_test();    // SSCommand3 "テｽﾄ(&T)"
    void new_format();     // SSCommand1 "新規(&N)"
    void delete_format();  // SSCommand2 "削除(&D)"
    void delete_all();     // SSCommand0 "全"
    void copy_values();    // menu_copy "コピー"
    void paste_values();   // meni_past "貼り付け"
    void auto_create();    // menu_auto "自動作成"
    void show_format_counter();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_fields();
    void build_commands();
    void build_menus();
    void apply_colors();
    void fit_size();
    void reposition();
    void picker_click(int index);
    void combo1_chosen(int position);
    void combo1_lost_focus();
    void count_text_enter();
    void field_changed();
    void end_test();
    void restore_lit_box();
    void walk_on();
    void release_database();
    QLineEdit* delimiter_box(int k) const;  // 区切りk, k = 0..7
    const QString& current_sample();
    void schedule_status();
    FormatValues edited_values() const;
    // The dates of a log creation run now.
    DateContext run_dates() const;

    LogCommandHost m_log;
    QList<QLineEdit*> m_text1;  // Text1(0…10)
    QList<QLabel*> m_label1;    // Label1(0…10)
    QList<QLabel*> m_label2;    // Label2(0…6), hidden, bound to 名称1…7
    QList<QLabel*> m_label3;    // Label3(0…6), the name pickers
    QComboBox* m_combo1 = nullptr;
    DataControl* m_data1 = nullptr;
    QLineEdit* m_count_text = nullptr;
    QTextEdit* m_rich_text_box1 = nullptr;
    QLabel* m_status = nullptr;
    FormatStatusLine* m_status_line = nullptr;
    NameFields m_names;      // table 名称, read at load, for the status line
    QString m_sample_cache;  // the sample with CR LF line ends, while the pane is unchanged
    bool m_sample_stale = true;
    SearchPane* m_search = nullptr;
    QMenu* m_menu_file = nullptr;
    QMenu* m_menu_pop = nullptr;
    QAction* m_menu_serch = nullptr;
    QAction* m_menu_auto = nullptr;
    QAction* m_menu_end = nullptr;
    QAction* m_menu_copy = nullptr;
    QAction* m_meni_past = nullptr;

    // The step test between two presses of "テｽﾄ(&T)".
    std::optional<FormatWalk> m_walk;
    QLineEdit* m_lit_box = nullptr;  // the delimiter box shown yellow
    QColor m_normal_back;            // its background before
    bool m_closed = false;
};

// Enables the Log window's "フォーマット作成(&M)" (and so its toolbar button): it opens the
// format editor as a child of the main window, or brings the open one to the front.
void install_format_editor(LogWindow& log);

}  // namespace tobrin
