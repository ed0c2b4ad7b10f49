#include "logwin/ui/option_commands.h"

#include <QAction>
#include <cstdlib>

#include "app/ui/main_window.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "options/ui/optionset_dialog.h"

namespace tobrin {

OptionCommands::OptionCommands(LogWindow& window)
    : QObject(&window), end_program([] { std::_Exit(0); }), m_log(window) {
    connect_click(window.menus().action(Command::menu_option), [this] { menu_option_click(); });
}

void OptionCommands::menu_option_click() {
    AppState& state = m_log.state();
    OptionsetDialog dialog(state.setting_rec, state.option_rec, m_log.prompts(), &m_log);
    // Centred over the main window (over the Log window when it stands alone).
    const QWidget* over = m_log.main_window() ? static_cast<QWidget*>(m_log.main_window())
                                              : static_cast<QWidget*>(&m_log);
    const QRect frame = over->frameGeometry();
    const QPoint origin = over->isWindow() ? frame.topLeft() : over->mapToGlobal(QPoint(0, 0));
    dialog.move(origin.x() + (frame.width() - dialog.frameGeometry().width()) / 2,
                origin.y() + (frame.height() - dialog.frameGeometry().height()) / 2);
    dialog.exec();

    switch (dialog.outcome()) {
        case OptionsetDialog::Outcome::EndProgram:
            end_program();
            return;
        case OptionsetDialog::Outcome::Accepted:
            // Written at once, so that a crash later does not lose them.
            if (MainWindow* main = m_log.main_window()) main->settings_save();
            break;
        case OptionsetDialog::Outcome::Closed:
            break;
    }
    m_log.tree_built = 0;
    m_log.apply_view_options();
}

}  // namespace tobrin
