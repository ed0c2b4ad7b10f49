#pragma once
// The Editor window: a small stand-alone text editor, a top-level window of its own. It
// shows the texts other commands hand over through the clipboard (the result list, the
// ReadMe) and lets the user edit, rewrap, search, print and save them or open a file.
#include <QMainWindow>
#include <QPointer>
#include <memory>

#include "app/app_state.h"
#include "editor/ui/editor_pane.h"
#include "platform/prompts.h"

class QAction;
class QActionGroup;
class QPrinter;

namespace tobrin {

class SearchPane;

class EditorWindow : public QMainWindow {
    Q_OBJECT
  public:
    // The Load handler runs here: the result colours, the clipboard's text, editor_mode
    // and changed_flag back to 0, then the middle size.
    explicit EditorWindow(AppState& state, QWidget* parent = nullptr);
    ~EditorWindow() override;

    EditorPane* rich_text_box1() const { return m_pane; }
    SearchPane* kensaku() const { return m_search; }
    // An item of the menus by its design name ("menu_save"); null when there is none.
    QAction* action(const QString& name) const;

    // -1 when the text was changed since it was last loaded, emptied or saved; else 0.
    int changed_flag() const { return m_changed_flag; }

    // The pane's text with CR LF line ends, as it is saved, printed and rewrapped.
    QString text() const;
    // Replaces the text; an ordinary change (changed_flag becomes -1).
    void set_text(const QString& text);

    // Message boxes of the window (real dialogs unless a test sets its own).
    Prompts& prompts();
    void set_prompts(Prompts* prompts);

    // Becoming active: with editor_mode set, takes the clipboard's text and clears it.
    void activate();

    // Shows the file at path (CR LF line ends) as not changed; false, the text kept, when it
    // cannot be read (a message named it).
    bool open_file(const QString& path);

    // The menu commands.
    void menu_new_click();
    void menu_open_click();
    void menu_save_click();
    void menu_print_click();
    void menu_font_click();
    void menu_size_click(QAction* entry, int size);
    void menu_mojisu_click();
    void menu_serch_click();

    // Prints the text on printer with the pane's font; false when the printer failed.
    bool print_text(QPrinter& printer);

  protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void build_menus();
    // Asks "データーが変更されています。登録しますか？" when the text changed; Yes saves.
    // False when the user said Yes and the text was not saved after all.
    bool save_prompt();
    // Saves through the file dialog; false when cancelled or not written.
    bool save();
    // The file dialog CommonDialog1 (accept_save for saving); "" when cancelled.
    QString ask_file_name(bool accept_save);

    AppState& m_state;
    EditorPane* m_pane;
    SearchPane* m_search;
    QActionGroup* m_font_marks;
    int m_changed_flag = 0;
    Prompts* m_prompts = nullptr;
    std::unique_ptr<Prompts> m_own_prompts;
};

// The Editor window that is open, or null; a caller that finds it open shows it again.
EditorWindow* open_editor();

// Shows the Editor window as the callers hand it a text: the text is on the clipboard and
// editor_mode is 1. Creates the window when none is open, centres it over main_window (a
// negative place becomes 0), shows it modeless and lets it take the text.
EditorWindow* show_editor(AppState& state, const QWidget* main_window);

}  // namespace tobrin
