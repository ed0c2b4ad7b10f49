#include "logwin/ui/option_commands.h"

#include <QAction>
#include <QWidget>
#include <cstdlib>

#include "app/app_state.h"
#include "app/ui/mdi_host.h"
#include "logwin/log_window_state.h"
#include "logwin/ui/log_menus.h"
#include "options/ui/optionset_dialog.h"

namespace tobrin {

OptionCommands::OptionCommands(LogMenus& menus, AppState& state, LogWindowState& window_state,
                               Prompts& prompts, MdiHost* host, QWidget& window)
    : QObject(&window),
      end_program([] { std::_Exit(0); }),
      m_state(state),
      m_window_state(window_state),
      m_prompts(prompts),
      m_host(host),
      m_window(window) {
    connect_click(menus.action(Command::menu_option), [this] { menu_option_click(); });
}

void OptionCommands::menu_option_click() {
    OptionsetDialog dialog(m_state.setting_rec, m_state.option_rec, m_prompts, &m_window);
    // Centred over the main window (over the Log window when it stands alone): the top-level
    // window holding this one.
    const QRect frame = m_window.window()->frameGeometry();
    dialog.move(frame.x() + (frame.width() - dialog.frameGeometry().width()) / 2,
                frame.y() + (frame.height() - dialog.frameGeometry().height()) / 2);
    dialog.exec();

    switch (dialog.outcome()) {
        case OptionsetDialog::Outcome::EndProgram:
            end_program();
            return;
        case OptionsetDialog::Outcome::Accepted:
            // Written at once, so that a crash later does not lose them.
            if (m_host) m_host->settings_save();
            break;
        case OptionsetDialog::Outcome::Closed:
            break;
    }
    m_window_state.set_tree_built(false);
    emit options_closed();
}

}  // namespace tobrin
