// Tobrin: the desktop application.
#include <QApplication>
#include <QFileInfo>

#include "app/app_state.h"
#include "app/settings_store.h"
#include "app/ui/app_fonts.h"
#include "app/ui/main_window.h"
#include "app/ui/termination_signals.h"
#include "format/ui/set_format_window.h"
#include "logwin/ui/log_window.h"
#include "maint/ui/maint_commands.h"
#include "platform/paths.h"
#include "search/ui/search_commands.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The settings store is addressed by the executable's name without its extension.
    QApplication::setApplicationName(
        QFileInfo(QApplication::applicationFilePath()).completeBaseName());
    tobrin::install_font_fallbacks();

    tobrin::AppState state;
    tobrin::MainWindow main_window(state, tobrin::open_settings_store(), tobrin::app_folder());
    tobrin::TerminationSignals signals_;
    bool starting = true;
    tobrin::close_on_termination(signals_, main_window, 1, [&starting] { return starting; });

    // A quit that bypasses the window (a session manager, a library) still saves.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &main_window, &QWidget::close);

    main_window.load();
    tobrin::LogWindow* log = tobrin::show_log_window(main_window);
    tobrin::install_format_editor(*log);
    tobrin::install_search_commands(*log);
    tobrin::install_maint_commands(*log);
    main_window.show();
    starting = false;
    return app.exec();
}
