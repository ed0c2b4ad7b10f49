#pragma once
// KensakuFrm, the search conditions dialog: a small modeless tool window over the main
// window in which the user enters a board, words for four fields, how they combine and
// whether letter case matters. It does no database work: its three commands hand a
// command code to the Log window (SearchCommands), once per press.
#include <QWidget>
#include <array>
#include <functional>

#include "search/search_conditions.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tobrin {

struct AppState;

// search_command values.
namespace search_command {
constexpr int none = 0;
constexpr int search = 1;       // 検索開始(&F), Enter in a box
constexpr int result_list = 5;  // 検索結果一覧(&V)
constexpr int clear = 7;        // 条件ｸﾘｱｰ(&C)
}  // namespace search_command

class KensakuFrm : public QWidget {
    Q_OBJECT
  public:
    // The Load handler: stays above parent (the main window), search_command 0, the
    // search-area colours, and the board list copied from board_names. Each command sets
    // state.search_command and calls run_command with it.
    KensakuFrm(AppState& state, const QStringList& board_names,
               std::function<void(int)> run_command, QWidget* parent);

    QComboBox* combo1() const { return m_combo1; }
    QLineEdit* text1(int index) const { return m_text1[index]; }
    QLabel* label1(int index) const { return m_label1[index]; }
    QCheckBox* check1() const { return m_check1; }
    QRadioButton* option1(int index) const { return m_option1[index]; }
    QPushButton* sscommand1() const { return m_sscommand1; }
    QPushButton* sscommand5() const { return m_sscommand5; }
    QPushButton* sscommand7() const { return m_sscommand7; }

    // The conditions as the controls hold them (the field of each box is its label).
    SearchConditions conditions() const;

    // Places the dialog centred over the main window's rectangle, without clamping.
    void centre_over(const QRect& main_window);

    // While a long operation holds the Log window the three commands are disabled (and
    // Enter in a box starts nothing); they come back with it.
    void set_commands_enabled(bool enabled);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void build();
    void command(int code);
    void sscommand7_click();

    AppState& m_state;
    std::function<void(int)> m_run_command;
    bool m_commands_enabled = true;
    QGroupBox* m_frame2 = nullptr;
    QLabel* m_label2 = nullptr;
    QComboBox* m_combo1 = nullptr;
    std::array<QLabel*, condition_box_count> m_label1{};
    std::array<QLineEdit*, condition_box_count> m_text1{};
    QCheckBox* m_check1 = nullptr;
    std::array<QRadioButton*, 3> m_option1{};
    QPushButton* m_sscommand1 = nullptr;
    QPushButton* m_sscommand5 = nullptr;
    QPushButton* m_sscommand7 = nullptr;
};

}  // namespace tobrin
