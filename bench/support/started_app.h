#pragma once
// The application as it starts over an application folder: main window, settings, the Log
// window and its opening.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <memory>

#include "app/app_state.h"
#include "app/ui/main_window.h"
#include "logwin/ui/log_window.h"

struct StartedApp {
    tobrin::AppState state;
    std::unique_ptr<tobrin::MainWindow> main;
    tobrin::LogWindow* log = nullptr;

    explicit StartedApp(const QString& folder) {
        qputenv("TOBRIN_HOME", QFile::encodeName(folder));
        auto store = std::make_unique<QSettings>(folder + QStringLiteral("/store.ini"),
                                                 QSettings::IniFormat);
        main = std::make_unique<tobrin::MainWindow>(state, std::move(store),
                                                    tobrin::AppFolders::single(folder));
        main->load();
        log = tobrin::show_log_window(*main);
    }
};
