/*
 * Builds the options dialog: four tabs of boxes created into fixed arrays (folders, result
 * columns, colours, other numbers), plus a folder-picker frame laid over the whole dialog. The
 * constructor loads the boxes from the caller's SettingRec and OptionRec. Box contents are written
 * back only when 設定 passes the folder checks and the whole-number checks; store then copies every
 * box and bounds the numbers. The 初期値 buttons are the exception: they write defaults into the
 * OptionRec at once. Swatch colours are kept in m_swatch_colors, which store reads.
 */
#include "options/ui/optionset_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "options/option_rules.h"
#include "platform/prompts.h"
#include "platform/ui/color_dialog.h"
#include "platform/ui/colors.h"
#include "platform/ui/folder_lists.h"
#include "platform/ui/spin_button.h"

namespace tobrin {

namespace {

// Builds object names in the form name(index): Text1 and 9 give "Text1(9)".
QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

template <typename T>
T* named(T* widget, const char* name, int index) {
    widget->setObjectName(indexed(name, index));
    return widget;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name, int index) {
    return named(new QPushButton(caption, parent), name, index);
}

// The caption is read as UTF-8, so the Japanese literals passed in appear as written.
QLabel* heading(QWidget* parent, const char* caption) {
    return new QLabel(QString::fromUtf8(caption), parent);
}

}  // namespace

OptionsetDialog::OptionsetDialog(SettingRec& settings, OptionRec& options, Prompts& prompts,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_settings(settings),
      m_options(options),
      m_prompts(prompts),
      m_tabs(new QTabWidget(this)) {
    setObjectName(QStringLiteral("optionset"));
    setWindowTitle(QStringLiteral("オプション"));
    setModal(true);

    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(build_folder_tab(), QStringLiteral("フォルダ"));
    m_tabs->addTab(build_result_tab(), QStringLiteral("結果表示"));
    m_tabs->addTab(build_color_tab(), QStringLiteral("色"));
    m_tabs->addTab(build_other_tab(), QStringLiteral("その他"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QStringList captions = {QStringLiteral("設定(&O)"), QStringLiteral("中止(C)")};
    // Index 0 is 設定 and 1 is 中止; both go to command2_click, which checks the folders before
    // either.
    for (int i = 0; i < 2; ++i) {
        QPushButton* command2 = button(this, captions[i], "Command2", i);
        // Not auto-default, so Enter in a box presses neither button.
        command2->setAutoDefault(false);
        connect(command2, &QPushButton::clicked, this, [this, i] { command2_click(i); });
        buttons->addWidget(command2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // The picker is built after the tabs and laid over them later by command1_click.
    build_directory_picker();

    // Load.
    m_ddirbox->hide();
    // Only indices 0, 1 and 9 of m_text1 are filled; 9 holds HomeADR.
    m_text1[9]->setText(m_settings.HomeADR);
    m_text1[0]->setText(m_settings.DataHld);
    m_text1[1]->setText(m_settings.TensouHld);
    m_search_index->setChecked(m_settings.searchIndex != 0);
    show_item_options();
    show_color_options();
    show_num_options();
    setFixedSize(sizeHint());
}

QWidget* OptionsetDialog::build_folder_tab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    grid->addWidget(heading(tab, "サポートページ"), 0, 0, 1, 2);
    m_text1[9] = named(new QLineEdit(tab), "Text1", 9);
    grid->addWidget(m_text1[9], 1, 0, 1, 2);
    const char* labels[] = {"データホルダの指定", "転送用ホルダの指定"};
    for (int i = 0; i < 2; ++i) {
        // The headings are kept so bad_folder_message can name a failing box by its label.
        m_folder_labels[i] = named(heading(tab, labels[i]), "Label1", i);
        grid->addWidget(m_folder_labels[i], 2 + 2 * i, 0, 1, 2);
        m_text1[i] = named(new QLineEdit(tab), "Text1", i);
        m_text1[i]->setMinimumWidth(360);
        // Box i sits on row 3 + 2i (rows 3 and 5), under its heading on row 2 + 2i.
        grid->addWidget(m_text1[i], 3 + 2 * i, 0);
        QPushButton* browse = button(tab, QStringLiteral("参照"), "Command1", i);
        connect(browse, &QPushButton::clicked, this, [this, i] { command1_click(i); });
        grid->addWidget(browse, 3 + 2 * i, 1);
    }
    grid->setRowStretch(6, 1);
    return tab;
}

QWidget* OptionsetDialog::build_result_tab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    const char* headings[] = {"項目名", "表示名", "項目名表示", "項目表示", "表示順"};
    for (int column = 0; column < 5; ++column)
        grid->addWidget(heading(tab, headings[column]), 0, column);
    // Seven item rows map to items[0..6]; Text2(7), the data separator, uses only
    // items[7].disp_name.
    for (int i = 0; i < 7; ++i) {
        m_label2[i] = named(new QLabel(tab), "Label2", i);
        m_text2[i] = named(new QLineEdit(tab), "Text2", i);
        m_check1[i] = named(new QCheckBox(tab), "Check1", i);
        m_check2[i] = named(new QCheckBox(tab), "Check2", i);
        m_text3[i] = named(new QLineEdit(tab), "Text3", i);
        m_text3[i]->setMaximumWidth(60);
        grid->addWidget(m_label2[i], i + 1, 0);
        grid->addWidget(m_text2[i], i + 1, 1);
        grid->addWidget(m_check1[i], i + 1, 2, Qt::AlignCenter);
        grid->addWidget(m_check2[i], i + 1, 3, Qt::AlignCenter);
        grid->addWidget(m_text3[i], i + 1, 4);
    }
    grid->addWidget(heading(tab, "データの区切り"), 8, 0);
    m_text2[7] = named(new QLineEdit(tab), "Text2", 7);
    grid->addWidget(m_text2[7], 8, 1, 1, 4);
    QPushButton* defaults = button(tab, QStringLiteral("初期値"), "Command5", 0);
    connect(defaults, &QPushButton::clicked, this, [this] { command5_click(0); });
    grid->addWidget(defaults, 9, 4);
    return tab;
}

QWidget* OptionsetDialog::build_color_tab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    grid->addWidget(heading(tab, "背　景"), 0, 1, 1, 2, Qt::AlignCenter);
    grid->addWidget(heading(tab, "文　字"), 0, 3, 1, 2, Qt::AlignCenter);
    for (int i = 0; i < 10; ++i) {
        auto* swatch = named(new QFrame(tab), "Picture1", i);
        swatch->setFrameShape(QFrame::Box);
        swatch->setAutoFillBackground(true);
        swatch->setFixedSize(48, 22);
        m_picture1[i] = swatch;
        QPushButton* pick = button(tab, QStringLiteral("色の設定"), "Command4", i);
        connect(pick, &QPushButton::clicked, this, [this, i] { command4_click(i); });
        const int row = i % 5 + 1;
        const int column = i < 5 ? 1 : 3;
        grid->addWidget(swatch, row, column);
        grid->addWidget(pick, row, column + 1);
    }
    for (int i = 0; i < 5; ++i) {
        m_label4[i] = named(new QLabel(tab), "Label4", i);
        m_label4[i]->setMinimumWidth(90);
        grid->addWidget(m_label4[i], i + 1, 0);
    }
    QPushButton* defaults = button(tab, QStringLiteral("初期値"), "Command5", 1);
    connect(defaults, &QPushButton::clicked, this, [this] { command5_click(1); });
    grid->addWidget(defaults, 6, 4);
    grid->setRowStretch(7, 1);
    return tab;
}

QWidget* OptionsetDialog::build_other_tab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    const char* captions[] = {"履歴の数", "文字数変更の既定値"};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(heading(tab, captions[i]), i, 0);
        m_text4[i] = named(new QLineEdit(tab), "Text4", i);
        m_text4[i]->setMaximumWidth(60);
        grid->addWidget(m_text4[i], i, 1);
        auto* spin = named(new SpinButton(tab), "SpinButton1", i);
        spin->setFixedSize(18, m_text4[i]->sizeHint().height());
        // Spin steps are unbounded here; bound_option_nums applies the limits only when store
        // runs.
        connect(spin, &SpinButton::spin_up, this,
                [this, i] { m_text4[i]->setText(spin_step(m_text4[i]->text(), 1)); });
        connect(spin, &SpinButton::spin_down, this,
                [this, i] { m_text4[i]->setText(spin_step(m_text4[i]->text(), -1)); });
        grid->addWidget(spin, i, 2, Qt::AlignLeft);
    }
    // Off removes the index from the open archive (and from others when they are opened).
    m_search_index =
        new QCheckBox(QStringLiteral("検索用の索引を使う（外すと索引を削除します）"), tab);
    m_search_index->setObjectName(QStringLiteral("CheckIndex"));
    grid->addWidget(m_search_index, 2, 0, 1, 4);
    QPushButton* defaults = button(tab, QStringLiteral("初期値"), "Command5", 2);
    connect(defaults, &QPushButton::clicked, this, [this] { command5_click(2); });
    grid->addWidget(defaults, 3, 3, Qt::AlignLeft);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    return tab;
}

void OptionsetDialog::build_directory_picker() {
    m_ddirbox = new QFrame(this);
    m_ddirbox->setObjectName(QStringLiteral("Ddirbox"));
    m_ddirbox->setAutoFillBackground(true);
    QPalette palette = m_ddirbox->palette();
    palette.setColor(QPalette::Window, color_from_bgr(0x00800000));
    palette.setColor(QPalette::WindowText, Qt::white);
    m_ddirbox->setPalette(palette);

    auto* layout = new QVBoxLayout(m_ddirbox);
    layout->addWidget(new QLabel(QStringLiteral("ディレクトリの設定"), m_ddirbox));
    m_drive1 = new DriveList(m_ddirbox);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    m_dir1 = new DirectoryList(m_ddirbox);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    layout->addWidget(m_drive1);
    layout->addWidget(m_dir1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const QStringList captions = {QStringLiteral("設定"), QStringLiteral("中止")};
    for (int i = 0; i < 2; ++i) {
        QPushButton* command3 = button(m_ddirbox, captions[i], "Command3", i);
        command3->setAutoDefault(false);
        connect(command3, &QPushButton::clicked, this, [this, i] { command3_click(i); });
        buttons->addWidget(command3);
    }
    layout->addLayout(buttons);
    connect(m_drive1, &DriveList::drive_chosen, this, &OptionsetDialog::drive1_chosen);

    // Like the old lists, the picker starts in the working folder.
    m_dir1->set_path(QDir::currentPath());
    m_drive1->set_drive_of(m_dir1->path());
}

void OptionsetDialog::show_item_options() {
    for (int i = 0; i < 7; ++i) {
        const ItemOption& item = m_options.items[i];
        m_label2[i]->setText(item.field_name);
        m_text2[i]->setText(item.disp_name);
        // Only a stored value of exactly 1 ticks the box; store writes back 1 or 0.
        m_check1[i]->setChecked(item.show_name == 1);
        m_check2[i]->setChecked(item.show_item == 1);
        m_text3[i]->setText(QString::number(item.disp_order));
    }
    m_text2[7]->setText(m_options.items[7].disp_name);
}

void OptionsetDialog::show_color_options() {
    // Each area i owns two swatches, i and i + color_area_count, matching colors[i] and colors[i +
    // color_area_count].
    for (int i = 0; i < color_area_count; ++i) {
        m_label4[i]->setText(m_options.colors[i].area_name);
        set_swatch(i, m_options.colors[i].color);
        set_swatch(i + color_area_count, m_options.colors[i + color_area_count].color);
    }
}

void OptionsetDialog::show_num_options() {
    for (int i = 0; i < 2; ++i) m_text4[i]->setText(QString::number(m_options.nums[i]));
}

void OptionsetDialog::set_swatch(int index, int32_t color) {
    // m_swatch_colors holds the value store saves and the picker's start colour; the frame only
    // displays it.
    m_swatch_colors[index] = color;
    QPalette palette = m_picture1[index]->palette();
    palette.setColor(QPalette::Window, color_from_bgr(color));
    m_picture1[index]->setPalette(palette);
}

void OptionsetDialog::command5_click(int index) {
    switch (index) {
        case 0:
            // Defaults go into the caller's OptionRec at once and are then reloaded into the
            // boxes; a later 中止 does not undo them.
            items_defaults(m_options);
            show_item_options();
            break;
        case 1:
            colors_defaults(m_options);
            show_color_options();
            break;
        case 2:
            nums_defaults(m_options);
            show_num_options();
            break;
    }
}

void OptionsetDialog::command4_click(int index) {
    // The swatch's current value is the picker's start colour, and its return value replaces it.
    set_swatch(index, pick_color(this, m_swatch_colors[index]));
}

void OptionsetDialog::command1_click(int index) {
    // Remembers which folder box the picker fills when its 設定 is pressed.
    folder_box_index = index;
    const QString text = m_text1[index]->text();
    const QDir folder(text);
    // Empty text is tested first because a QDir of an empty path is the current directory. If any
    // test fails, the picker stays where it was last.
    if (!text.isEmpty() && folder.exists() && m_dir1->set_path(folder.absolutePath()))
        m_drive1->set_drive_of(m_dir1->path());
    // The picker is laid over the dialog's whole client area and raised above the tabs and
    // buttons.
    m_ddirbox->setGeometry(rect());
    m_ddirbox->show();
    m_ddirbox->raise();
    m_dir1->setFocus();
}

void OptionsetDialog::drive1_chosen(const QString& root) {
    // On a root the list cannot open, a message names the root and the drive list goes back to the
    // drive of the folder still shown.
    if (!m_dir1->set_path(root)) {
        m_prompts.message_box(root + QStringLiteral(" ドライブを読み取れません。"));
        m_drive1->set_drive_of(m_dir1->path());
    }
}

void OptionsetDialog::command3_click(int index) {
    // Index 0 (設定) copies the picked path into the remembered box; 中止 only hides the picker.
    if (index == 0) m_text1[folder_box_index]->setText(m_dir1->selected_path());
    m_ddirbox->hide();
}

bool OptionsetDialog::numbers_are_whole() {
    // bad returns true when a box fails, after switching to its tab, showing the message and
    // focusing the box. The callers stop at the first failure.
    const auto bad = [this](QLineEdit* box, const QString& caption) {
        if (whole_number_16(box->text())) return false;
        m_tabs->setCurrentWidget(box->parentWidget());
        m_prompts.message_box(bad_number_message(caption));
        box->setFocus();
        return true;
    };
    for (int i = 0; i < 7; ++i)
        if (bad(m_text3[i], m_label2[i]->text() + QStringLiteral("の表示順"))) return false;
    if (bad(m_text4[0], QStringLiteral("履歴の数"))) return false;
    if (bad(m_text4[1], QStringLiteral("文字数変更の既定値"))) return false;
    return true;
}

void OptionsetDialog::command2_click(int index) {
    // Both folder boxes are checked for 設定 and 中止 alike, and a folder's last level may be created
    // here. Each box is rewritten with its separator even on failure, and the first bad box ends
    // the click.
    for (int j = 0; j < 2; ++j) {
        QString text = m_text1[j]->text();
        const bool usable = check_folder_box(text);
        m_text1[j]->setText(text);
        if (!usable) {
            m_tabs->setCurrentIndex(0);
            m_prompts.message_box(bad_folder_message(m_folder_labels[j]->text()));
            m_text1[j]->setFocus();
            return;
        }
    }
    // 中止 closes quietly when the folders already in force are usable. Otherwise the user must
    // register, or the outcome becomes EndProgram.
    if (index == 1) {
        if (folders_in_force_usable(m_settings)) {
            reject();
            return;
        }
        // Answering yes falls through to the number check and store, exactly as 設定 does.
        if (m_prompts.message_box(cancel_question(), box_style::yes_no_exclamation) !=
            box_answer::yes) {
            m_outcome = Outcome::EndProgram;
            reject();
            return;
        }
    }
    // A bad number keeps the dialog open with nothing stored.
    if (!numbers_are_whole()) return;
    store();
    m_outcome = Outcome::Accepted;
    accept();
}

void OptionsetDialog::store() {
    m_settings.HomeADR = m_text1[9]->text();
    m_settings.DataHld = m_text1[0]->text();
    m_settings.TensouHld = m_text1[1]->text();
    m_settings.searchIndex = m_search_index->isChecked() ? 1 : 0;
    for (int i = 0; i < 7; ++i) {
        ItemOption& item = m_options.items[i];
        item.field_name = m_label2[i]->text();
        item.disp_name = m_text2[i]->text();
        item.show_name = m_check1[i]->isChecked() ? 1 : 0;
        item.show_item = m_check2[i]->isChecked() ? 1 : 0;
        // The dereference relies on numbers_are_whole having passed every Text3 and Text4 box just
        // before store.
        item.disp_order = *whole_number_16(m_text3[i]->text());
    }
    m_options.items[7].disp_name = m_text2[7]->text();
    for (int i = 0; i < color_area_count; ++i) {
        m_options.colors[i].area_name = m_label4[i]->text();
        m_options.colors[i].color = m_swatch_colors[i];
        m_options.colors[i + color_area_count].color = m_swatch_colors[i + color_area_count];
    }
    for (int i = 0; i < 2; ++i) m_options.nums[i] = *whole_number_16(m_text4[i]->text());
    // Bounds are applied after the copy, so a 履歴の数 of 0 is stored as 1.
    bound_option_nums(m_options);
}

}  // namespace tobrin
