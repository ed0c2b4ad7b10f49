/*
 * Builds and runs the search dialog. The constructor builds the controls, resets the shared
 * search_command, colours the combo and the boxes, and fills the board list. Enter in a box and
 * the three buttons all pass through command(). It is gated by m_commands_enabled, stores the code
 * in AppState and then calls the callback. conditions() reads the controls back into a
 * SearchConditions. eventFilter makes a label click focus its box and selects a box's text when
 * the box gets the focus.
 */
#include "search/ui/kensaku_frm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_state.h"
#include "platform/ui/colors.h"

namespace tobrin {

namespace {

// For example, indexed("Text1", 2) gives "Text1(2)".
QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QString::fromUtf8(name)).arg(index);
}

QPushButton* command_button(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    // Enter in a box is the search's own key: no button takes it as a default.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

KensakuFrm::KensakuFrm(AppState& state, const QStringList& board_names,
                       std::function<void(int)> run_command, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state),
      m_run_command(std::move(run_command)) {
    setObjectName(QStringLiteral("KensakuFrm"));
    setWindowTitle(QStringLiteral("検索"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    // No command is pending while the dialog is open and unused.
    m_state.search_command = search_command::none;
    const OptionRec& options = m_state.option_rec;
    const int32_t text = options.text_color(ColorArea::search);
    const int32_t back = options.back_color(ColorArea::search);
    set_text_colors(m_combo1, text, back);
    for (QLineEdit* box : m_text1) set_text_colors(box, text, back);
    // Copied once: the list is not refreshed while the dialog stays open.
    m_combo1->addItems(board_names);
    // Index -1 leaves no board chosen, which conditions() treats the same as the empty entry 0.
    m_combo1->setCurrentIndex(-1);
    // The size is frozen at the layout's hint after the board names are added, so the dialog
    // cannot be resized.
    setFixedSize(sizeHint());
}

void KensakuFrm::build() {
    m_frame2 = new QGroupBox(QStringLiteral("　検索条件　"), this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    auto* grid = new QGridLayout(m_frame2);

    m_label2 = new QLabel(QStringLiteral("BBS"), m_frame2);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_combo1 = new QComboBox(m_frame2);
    m_combo1->setObjectName(QStringLiteral("Combo1"));
    m_combo1->setEditable(false);
    m_combo1->setMinimumWidth(160);

    // Each label's caption is the field name of its box, and conditions() later reads that caption
    // back as the field.
    const std::array<ConditionBox, condition_box_count> boxes = condition_boxes();
    for (int j = 0; j < condition_box_count; ++j) {
        m_label1[j] = new QLabel(boxes[j].field, m_frame2);
        m_label1[j]->setObjectName(indexed("Label1", j));
        // The dialog filters its own labels' and boxes' events: a label press moves the focus to
        // its box (see eventFilter).
        m_label1[j]->installEventFilter(this);
        m_text1[j] = new QLineEdit(m_frame2);
        m_text1[j]->setObjectName(indexed("Text1", j));
        m_text1[j]->installEventFilter(this);
        // Enter in any box issues the same code as 検索開始, through the same enabled check.
        connect(m_text1[j], &QLineEdit::returnPressed, this,
                [this] { command(search_command::search); });
    }
    // First row the board and 題名, second 投稿日 and 投稿者, third the wide 内容 box.
    grid->addWidget(m_label2, 0, 0);
    grid->addWidget(m_combo1, 0, 1);
    // The placement here is visual only: conditions() still reads the boxes in index order 0 to 3,
    // whatever their row.
    grid->addWidget(m_label1[1], 0, 2);
    grid->addWidget(m_text1[1], 0, 3);
    grid->addWidget(m_label1[3], 1, 0);
    grid->addWidget(m_text1[3], 1, 1);
    grid->addWidget(m_label1[2], 1, 2);
    grid->addWidget(m_text1[2], 1, 3);
    grid->addWidget(m_label1[0], 2, 0);
    grid->addWidget(m_text1[0], 2, 1, 1, 3);

    m_check1 = new QCheckBox(QStringLiteral("大文字小文字を区別する"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    const char* const modes[] = {"AND", "OR", "＝"};
    auto* options = new QHBoxLayout;
    options->addWidget(m_check1);
    for (int i = 0; i < 3; ++i) {
        m_option1[i] = new QRadioButton(QString::fromUtf8(modes[i]), this);
        m_option1[i]->setObjectName(indexed("Option1", i));
        options->addWidget(m_option1[i]);
    }
    // AND is the default mode. The three radio buttons share a parent, so Qt keeps only one of
    // them checked.
    m_option1[0]->setChecked(true);
    options->addStretch();

    m_sscommand1 = command_button("SSCommand1", "検索開始(&F)", this);
    m_sscommand5 = command_button("SSCommand5", "検索結果一覧(&V)", this);
    m_sscommand7 = command_button("SSCommand7", "条件ｸﾘｱｰ(&C)", this);
    connect(m_sscommand1, &QPushButton::clicked, this, [this] { command(search_command::search); });
    connect(m_sscommand5, &QPushButton::clicked, this,
            [this] { command(search_command::result_list); });
    // The clear button goes through sscommand7_click, which empties the controls before it sends
    // the code.
    connect(m_sscommand7, &QPushButton::clicked, this, &KensakuFrm::sscommand7_click);

    auto* left = new QVBoxLayout;
    left->addWidget(m_frame2);
    left->addLayout(options);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_sscommand1);
    buttons->addWidget(m_sscommand5);
    buttons->addWidget(m_sscommand7);
    buttons->addStretch();
    auto* top = new QHBoxLayout(this);
    top->addLayout(left);
    top->addLayout(buttons);
}

SearchConditions KensakuFrm::conditions() const {
    SearchConditions c;
    for (int j = 0; j < condition_box_count; ++j)
        c.boxes[j] = {m_label1[j]->text(), m_text1[j]->text()};
    // The mode is read with "＝" first, then OR, and AND for everything else, including no button
    // checked.
    c.mode = m_option1[2]->isChecked()   ? SearchMode::Equal
             : m_option1[1]->isChecked() ? SearchMode::Or
                                         : SearchMode::And;
    c.case_sensitive = m_check1->isChecked();
    // Entry 0 is the empty entry: no board condition, as with no entry chosen.
    if (m_combo1->currentIndex() > 0) c.bbs = m_combo1->currentText();
    return c;
}

void KensakuFrm::centre_over(const QRect& main_window) {
    // For example, a main window at (100,100) sized 800×600 and a dialog sized 300×200 put the
    // dialog at (350,300).
    move(main_window.left() + (main_window.width() - width()) / 2,
         main_window.top() + (main_window.height() - height()) / 2);
}

void KensakuFrm::set_commands_enabled(bool enabled) {
    // The flag also gates command(), which stops Enter in a box; disabling the buttons alone would
    // not.
    m_commands_enabled = enabled;
    for (QPushButton* button : {m_sscommand1, m_sscommand5, m_sscommand7})
        button->setEnabled(enabled);
}

void KensakuFrm::command(int code) {
    // A refused command leaves state.search_command as it was.
    if (!m_commands_enabled) return;
    m_state.search_command = code;
    // The code is already stored in the shared state when the callback runs.
    if (m_run_command) m_run_command(code);
}

void KensakuFrm::sscommand7_click() {
    // The controls are not cleared while commands are disabled. The mode and the case check are
    // never cleared.
    if (!m_commands_enabled) return;
    for (QLineEdit* box : m_text1) box->clear();
    m_combo1->setCurrentIndex(-1);
    command(search_command::clear);
}

bool KensakuFrm::eventFilter(QObject* watched, QEvent* event) {
    for (int j = 0; j < condition_box_count; ++j) {
        if (watched == m_label1[j] && event->type() == QEvent::MouseButtonPress) {
            m_text1[j]->setFocus(Qt::MouseFocusReason);
            // Returning true consumes the press, so the label itself does nothing with it.
            return true;
        }
        if (watched == m_text1[j] && event->type() == QEvent::FocusIn) {
            // After the click that gave the focus has placed the cursor.
            QLineEdit* box = m_text1[j];
            // The selection is deferred by a zero-delay timer whose context is the box, so it is
            // dropped if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    // The FocusIn event is not consumed: the box still takes the focus normally.
    return QWidget::eventFilter(watched, event);
}

void KensakuFrm::closeEvent(QCloseEvent* event) {
    // WA_DeleteOnClose then destroys the dialog, so no command code outlives it.
    m_state.search_command = search_command::none;
    QWidget::closeEvent(event);
}

}  // namespace tobrin
