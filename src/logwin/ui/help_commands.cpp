/*
 * Wires the three help items to their handlers when constructed and carries each one out through
 * the host's document, prompts and window. The handlers show the About box, open the support
 * address kept in the settings in the browser, and show the ReadMe in an Editor window. For the
 * ReadMe, the text is first read, then put on the clipboard, and then an Editor is opened with
 * that title.
 */
#include "logwin/ui/help_commands.h"

#include <QAction>
#include <QFont>
#include <QPlainTextEdit>

#include "app/readme.h"
#include "app/ui/about_box.h"
#include "editor/editor_file.h"
#include "editor/ui/editor_window.h"
#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "platform/paths.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/desktop_opener.h"

namespace tobrin {

// Parented to the host window, so the commands live as long as it does; connect_click enables each
// item as it wires it.
HelpCommands::HelpCommands(const LogCommandHost& host) : QObject(&host.window), m_host(host) {
    const LogMenus& menus = host.menus;
    connect_click(menus.action(Command::menu_ver), [this] { menu_ver_click(); });
    connect_click(menus.action(Command::menu_saport), [this] { menu_saport_click(); });
    connect_click(menus.action(Command::menu_readme), [this] { menu_readme_click(); });
}

void HelpCommands::menu_ver_click() { show_about_box(&m_host.window); }

void HelpCommands::menu_saport_click() {
    shell_open_web(shell_opener(), m_host.document.prompts(),
                   m_host.document.app_state().setting_rec.HomeADR);
}

void HelpCommands::menu_readme_click() {
    const QString path = app_path(AppPart::ReadMe);
    QString reason;
    // When the file cannot be read, readme_text fills reason; the message then names the path and
    // that reason, and neither the clipboard nor the Editor is touched.
    const std::optional<QString> text = readme_text(path, &reason);
    if (!text) {
        m_host.document.prompts().message_box(open_failure_message(path, reason));
        return;
    }
    set_clipboard_text(*text);
    AppState& state = m_host.document.app_state();
    // Set before show_editor, which is handed the same state.
    state.editor_mode = 1;
    EditorWindow* editor =
        show_editor(state, m_host.host ? m_host.window.window() : &m_host.window);
    editor->setWindowTitle(QStringLiteral("ReadMe.txt"));
    // Only the family is replaced; the box's current size and style are kept.
    QFont font = editor->rich_text_box1()->font();
    font.setFamily(QStringLiteral("ＭＳ ゴシック"));
    editor->rich_text_box1()->setFont(font);
}

}  // namespace tobrin
