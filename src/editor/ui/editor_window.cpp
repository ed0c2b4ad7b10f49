/*
 * The Editor's main window, of which show_editor keeps a single instance. It is tracked by a
 * QPointer that turns null once the window, deleted on close, goes away. Text comes in from the
 * clipboard at construction and at each activation while state.editor_mode is nonzero. It is read
 * back through the pane with CR LF line ends, for saving, printing and rewrapping. m_changed_flag
 * becomes -1 on any text change and returns to 0 after New, Open, a save, or a No at save_prompt.
 * save_prompt is asked before close, New and Open. Prompts come from set_prompts, or from a
 * QtPrompts made on first use.
 */
#include "editor/ui/editor_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFontDialog>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include "editor/editor_file.h"
#include "editor/reflow_prompt.h"
#include "editor/ui/editor_pane.h"
#include "editor/ui/pane_fill.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/colors.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/search_pane.h"
#include "platform/ui/twips.h"
#include "platform/ui/wait_cursor.h"
#include "platform/ui/window_placement.h"

namespace tobrin {

namespace {

// The design size in twips, turned into pixels for this window's resolution when it is sized.
constexpr int design_width = 9600;  // twips
constexpr int design_height = 7200;

// Null after the window is deleted, so the next show_editor builds a new one.
QPointer<EditorWindow> the_editor;

}  // namespace

EditorWindow::EditorWindow(AppState& state, QWidget* parent)
    : QMainWindow(parent),
      m_state(state),
      m_pane(new EditorPane(this)),
      m_search(new SearchPane(this)),
      m_font_marks(new QActionGroup(this)) {
    setObjectName(QStringLiteral("Editor"));
    setWindowTitle(QStringLiteral("Editer"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twips_to_pixels(QSize(design_width, design_height), twips_dpi(this)));

    // A plain-text pane lays out only the lines shown: a long result list stays responsive.
    setCentralWidget(m_pane);
    // Every change marks the text as changed, including one made by set_file_text. Loading code
    // resets the flag to 0 afterwards.
    connect(m_pane, &QPlainTextEdit::textChanged, this, [this] { m_changed_flag = -1; });

    m_search->set_target(m_pane);
    // This goes through prompts(), so set_prompts has to set it again.
    m_search->set_end_prompts(&prompts());
    build_menus();

    // Both stored colours must be nonzero; a 0 in either keeps the pane's own colours.
    if (m_state.result_back_color != 0 && m_state.result_text_color != 0)
        set_text_colors(m_pane, m_state.result_text_color, m_state.result_back_color);
    // The size first: a font set after a long text would lay it out again.
    menu_size_click(action(QStringLiteral("menu_mid")), 11);
    if (const std::optional<QString> handed = clipboard_text()) m_pane->set_file_text(*handed);
    // Clearing editor_mode stops activate from loading the clipboard a second time. The flag is
    // reset because set_file_text above has set it to -1.
    m_state.editor_mode = 0;
    m_changed_flag = 0;
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::build_menus() {
    // An empty shortcut string leaves the item without one. The object name is what action() looks
    // the item up by.
    const auto add = [this](QMenu* menu, const char* name, const QString& caption,
                            const char* shortcut, std::function<void()> click) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        if (shortcut[0]) item->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        connect(item, &QAction::triggered, this, std::move(click));
        return item;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    file->setObjectName(QStringLiteral("menu_file"));
    add(file, "menu_new", QStringLiteral("新規作成(&N)"), "Ctrl+N", [this] { menu_new_click(); });
    add(file, "menu_open", QStringLiteral("開く(&O)"), "Ctrl+O", [this] { menu_open_click(); });
    add(file, "menu_save", QStringLiteral("保存(&A)"), "Ctrl+S", [this] { menu_save_click(); });
    file->addSeparator();
    add(file, "menu_print", QStringLiteral("印刷(&P)"), "Ctrl+P", [this] { menu_print_click(); });
    file->addSeparator();
    add(file, "menu_end", QStringLiteral("終了(&X)"), "", [this] { close(); });

    QMenu* font = menuBar()->addMenu(QStringLiteral("フォント(&N)"));
    font->setObjectName(QStringLiteral("menu_font0"));
    // Exactly one of the four carries the mark once any of them was used.
    m_font_marks->setExclusive(true);
    const auto add_mark = [&](const char* name, const QString& caption,
                              std::function<void(QAction*)> click) {
        QAction* item = font->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(true);
        m_font_marks->addAction(item);
        // The item is captured so that each handler can check its own entry.
        connect(item, &QAction::triggered, this, [item, click = std::move(click)] { click(item); });
    };
    add_mark("menu_font", QStringLiteral("フォント(&N)"), [this](QAction*) { menu_font_click(); });
    add_mark("menu_large", QStringLiteral("大(&L)"),
             [this](QAction* item) { menu_size_click(item, 14); });
    add_mark("menu_mid", QStringLiteral("中(&M)"),
             [this](QAction* item) { menu_size_click(item, 11); });
    add_mark("menu_small", QStringLiteral("少(&S)"),
             [this](QAction* item) { menu_size_click(item, 9); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("編集"));
    edit->setObjectName(QStringLiteral("menu_edit"));
    add(edit, "menu_mojisu", QStringLiteral("文字数の変更"), "Ctrl+M",
        [this] { menu_mojisu_click(); });
    add(edit, "menu_serch", QStringLiteral("検索(&S)"), "", [this] { menu_serch_click(); });
}

// Returns null for a name that build_menus did not set.
QAction* EditorWindow::action(const QString& name) const { return findChild<QAction*>(name); }

QString EditorWindow::text() const { return m_pane->file_text(); }

void EditorWindow::set_text(const QString& text) { m_pane->set_file_text(text); }

// An injected Prompts wins. Otherwise a QtPrompts is made once and kept for the window's life.
Prompts& EditorWindow::prompts() {
    if (m_prompts) return *m_prompts;
    if (!m_own_prompts) m_own_prompts = std::make_unique<QtPrompts>(this);
    return *m_own_prompts;
}

void EditorWindow::set_prompts(Prompts* prompts) {
    m_prompts = prompts;
    // A null prompts falls back to the window's own QtPrompts.
    m_search->set_end_prompts(&this->prompts());
}

void EditorWindow::activate() {
    if (m_state.editor_mode == 0) return;
    // set_text fires textChanged, so the text counts as changed after the hand-over.
    if (const std::optional<QString> handed = clipboard_text()) set_text(*handed);
    m_state.editor_mode = 0;
}

void EditorWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The hand-over runs only when the window gains activation, not when it loses it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) activate();
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    // The window stays open when save_prompt returns false, that is, after a Yes whose save was
    // cancelled, declined or failed.
    if (save_prompt())
        event->accept();
    else
        event->ignore();
}

// The question is asked only while the flag is -1; at 0 this returns true without asking.
bool EditorWindow::save_prompt() {
    bool kept = true;
    if (m_changed_flag == -1 &&
        prompts().message_box(QStringLiteral("データーが変更されています。登録しますか？"),
                              box_style::yes_no) == box_answer::yes)
        kept = save();
    // Asked once: a No, or a save, leaves the text as not changed.
    if (kept) m_changed_flag = 0;
    return kept;
}

void EditorWindow::menu_new_click() {
    if (!save_prompt()) return;
    m_pane->clear_text();
    m_changed_flag = 0;
}

void EditorWindow::menu_open_click() {
    if (!save_prompt()) return;
    const QString path = ask_file_name(false);
    // A cancelled dialog leaves the text as it was.
    if (!path.isEmpty()) open_file(path);
}

bool EditorWindow::open_file(const QString& path) {
    QString reason;
    bool read = false;
    {
        // The wait cursor ends with this scope, before any message box is shown.
        WaitCursor wait;
        read = fill_pane_from_file(*m_pane, path, &reason);
    }
    if (!read) {
        prompts().message_box(open_failure_message(path, reason), box_style::exclamation);
        return false;
    }
    // Reached only after a successful read, whose filling of the pane set the flag to -1.
    m_changed_flag = 0;
    return true;
}

void EditorWindow::menu_save_click() { save(); }

bool EditorWindow::save() {
    const QString path = ask_file_name(true);
    // A cancelled dialog, a declined UTF-8 save and a failed write all return false and leave the
    // flag as it was.
    if (path.isEmpty()) return false;
    if (save_editor_file(prompts(), path, text()) != EditorSave::Saved) return false;
    m_changed_flag = 0;
    return true;
}

QString EditorWindow::ask_file_name(bool accept_save) {
    return choose_file(this, accept_save ? FileChoice::Save : FileChoice::Open,
                       QStringLiteral("ﾃｷｽﾄ (*.txt)"));
}

void EditorWindow::menu_print_click() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    if (dialog.exec() != QDialog::Accepted) return;
    if (!print_text(printer))
        prompts().message_box(QStringLiteral("印刷できませんでした。"), box_style::exclamation);
}

bool EditorWindow::print_text(QPrinter& printer) {
    // The wait cursor stays up until printing returns.
    WaitCursor wait;
    // One block per line: pages break between lines, where a block of several lines would
    // be drawn in part on both pages it spans.
    QTextDocument pages;
    pages.setDefaultFont(m_pane->font());
    // text() has CR LF line ends, so setPlainText makes one block per line.
    pages.setPlainText(text());
    pages.print(&printer);
    // Failure is judged only by the printer's state after printing.
    return printer.printerState() != QPrinter::Error;
}

void EditorWindow::menu_font_click() {
    // The mark moves to this entry before the dialog opens, so it stays there even when the dialog
    // is cancelled.
    action(QStringLiteral("menu_font"))->setChecked(true);
    bool chosen = false;
    const QFont current = m_pane->font();
    const QFont font = QFontDialog::getFont(&chosen, current, this);
    if (!chosen) return;
    // Name, size, bold and italic are taken; strikethrough and underline are not.
    QFont applied = current;
    applied.setFamilies(font.families());
    applied.setPointSizeF(font.pointSizeF());
    applied.setBold(font.bold());
    applied.setItalic(font.italic());
    m_pane->setFont(applied);
}

void EditorWindow::menu_size_click(QAction* entry, int size) {
    entry->setChecked(true);
    QFont font = m_pane->font();
    // Only the point size changes; family and style are kept.
    font.setPointSize(size);
    m_pane->setFont(font);
}

void EditorWindow::menu_mojisu_click() {
    QString rewrapped = text();
    // The offered default comes from the option record. cut_flags 0 means no blanks are removed.
    const int16_t width = m_state.option_rec.nums[option_num::line_width];
    // set_text marks the text as changed only when the user confirmed the rewrap.
    if (reflow_prompt(prompts(), rewrapped, width, 0)) set_text(rewrapped);
}

void EditorWindow::menu_serch_click() {
    // The search pane opens at the text pane's top-left corner.
    m_search->move(m_pane->pos());
    m_search->start_search_mode();
}

// Null when no editor window exists.
EditorWindow* open_editor() { return the_editor.data(); }

EditorWindow* show_editor(AppState& state, const QWidget* main_window) {
    // The window is created without a parent, as its own top-level window.
    if (!the_editor) the_editor = new EditorWindow(state);
    EditorWindow* editor = the_editor.data();
    // The window is placed over the main window on every call, including one that finds it already
    // open.
    place_centred_over(editor, main_window);
    editor->show();
    editor->raise();
    editor->activateWindow();
    // Where the desktop does not activate the window (or it was active already), the
    // hand-over runs here; it runs once, as editor_mode is cleared.
    editor->activate();
    return editor;
}

}  // namespace tobrin
