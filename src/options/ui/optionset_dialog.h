#pragma once
// The options dialog optionset: folders and support address on "フォルダ", the result
// list's fields on "結果表示", the area colours on "色", the history count and the default
// line width on "その他". It edits SettingRec and OptionRec only when accepted; the three
// "初期値" buttons write their defaults into OptionRec at once.
#include <QDialog>
#include <array>

#include "app/options_record.h"
#include "app/setting_rec.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tobrin {

class DirectoryList;
class DriveList;
class Prompts;

class OptionsetDialog : public QDialog {
    Q_OBJECT
  public:
    enum class Outcome {
        Closed,      // cancelled or closed: nothing stored
        Accepted,    // the settings and options hold the dialog's values
        EndProgram,  // the user declined to store unusable folders: the program must end
    };

    OptionsetDialog(SettingRec& settings, OptionRec& options, Prompts& prompts,
                    QWidget* parent = nullptr);

    Outcome outcome() const { return m_outcome; }

    // The buttons' handlers (the buttons run them).
    void command2_click(int index);  // 0 "設定(&O)", 1 "中止(C)"
    void command5_click(int index);  // "初期値" of the tabs 結果表示, 色, その他
    void command4_click(int index);  // "色の設定" of swatch index
    void command1_click(int index);  // "参照" beside folder box 0 (data) or 1 (transfer)
    void command3_click(int index);  // picker: 0 "設定", 1 "中止"

    void show_item_options();
    void show_color_options();
    void show_num_options();

  private:
    QWidget* build_folder_tab();
    QWidget* build_result_tab();
    QWidget* build_color_tab();
    QWidget* build_other_tab();
    void build_directory_picker();
    void set_swatch(int index, int32_t color);
    void drive1_chosen(const QString& root);
    // The number boxes hold whole 16-bit numbers; otherwise the first bad one is named and
    // gets the focus.
    bool numbers_are_whole();
    void store();

    SettingRec& m_settings;
    OptionRec& m_options;
    Prompts& m_prompts;
    Outcome m_outcome = Outcome::Closed;
    int folder_box_index = 0;  // which folder box the directory picker fills

    QTabWidget* m_tabs;
    std::array<QLineEdit*, 10> m_text1{};  // 0 data folder, 1 transfer folder, 9 support page
    std::array<QLabel*, 2> m_folder_labels{};
    std::array<QLabel*, 7> m_label2{};
    std::array<QLineEdit*, 8> m_text2{};
    std::array<QCheckBox*, 7> m_check1{};
    std::array<QCheckBox*, 7> m_check2{};
    std::array<QLineEdit*, 7> m_text3{};
    std::array<QLabel*, 5> m_label4{};
    std::array<QFrame*, 10> m_picture1{};
    std::array<int32_t, 10> m_swatch_colors{};
    std::array<QLineEdit*, 2> m_text4{};
    QCheckBox* m_search_index;  // the full-text index kept (settings' searchIndex)
    QFrame* m_ddirbox = nullptr;
    DriveList* m_drive1 = nullptr;
    DirectoryList* m_dir1 = nullptr;
};

}  // namespace tobrin
