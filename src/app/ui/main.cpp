// Tobrin: the desktop application.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "app/app_state.h"
#include "app/settings_store.h"
#include "app/ui/app_fonts.h"
#include "app/ui/main_window.h"
#include "app/ui/termination_signals.h"
#include "format/ui/set_format_window.h"
#include "logwin/ui/log_window.h"
#include "maint/ui/maint_commands.h"
#include "overview/ui/overview_command.h"
#include "platform/build_info.h"
#include "platform/paths.h"
#include "search/ui/search_commands.h"
#include "threads/ui/thread_import_command.h"

namespace {

// --version and --help are answered before the application object, which needs a display.
bool answered_without_window(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tobrin %s\n", tobrin::app_version().toUtf8().constData());
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "usage: tobrin [--version | --help]\n"
                "Starts Tobrin. The archives live in $XDG_DATA_HOME/tobrin "
                "(~/.local/share/tobrin);\nTOBRIN_HOME names another application "
                "folder. See tobrin(1).\n");
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (answered_without_window(argc, argv)) return 0;
    QApplication app(argc, argv);
    // The settings store is addressed by the executable's name without its extension.
    QApplication::setApplicationName(
        QFileInfo(QApplication::applicationFilePath()).completeBaseName());
    QApplication::setApplicationVersion(tobrin::app_version());
    // The desktop matches the window to its entry, and so to the menu's icon and name.
    QGuiApplication::setDesktopFileName(tobrin::app_id());
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("tobrin"), QIcon(QStringLiteral(":/icons/tobrin.png"))));
    tobrin::install_font_fallbacks();

    // Installed, the user's folder (with its parents) is new at the first start; the data
    // and transfer folders are then made inside it one level at a time, as in an
    // application folder, which is left as it is.
    const tobrin::AppFolders folders = tobrin::app_folders();
    if (folders.user != folders.shipped) QDir().mkpath(folders.user);

    tobrin::AppState state;
    tobrin::MainWindow main_window(state, tobrin::open_settings_store(), folders);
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
    tobrin::install_overview_command(*log);
    tobrin::install_thread_import(*log);
    main_window.show();
    starting = false;
    return app.exec();
}
