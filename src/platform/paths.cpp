/*
 * Decides which folder holds the shipped files and which holds the user's files, then builds each
 * named file or folder path from them. app_folders gathers the environment variable, the program
 * folder and the standard data location and hands them to decide_app_folders. app_path turns that
 * choice into a full path. Both folders end with a native separator, so app_path appends names
 * directly. file_exists and path_exists treat an empty path as absent.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "platform/build_info.h"

namespace tobrin {

namespace {

// Converts slashes to the native form before adding the separator, so on Windows "C:/x" becomes
// "C:\x\".
QString native_folder(const QString& folder) {
    return with_trailing_separator(QDir::toNativeSeparators(folder));
}

}  // namespace

QChar path_separator() { return QDir::separator(); }

AppFolders AppFolders::single(const QString& folder) {
    const QString native = native_folder(folder);
    return AppFolders{native, native};
}

AppFolders decide_app_folders(const QString& tobrin_home, const QString& program_folder,
                              const QString& shipped_relative, const QString& user_data_home) {
    // A nonempty tobrin_home takes precedence over everything else and serves as both the shipped
    // and the user folder.
    if (!tobrin_home.isEmpty()) return AppFolders::single(tobrin_home);
    const QDir programs(program_folder);
    // Log.org beside the program marks a self-contained copy, so both roles share the program
    // folder.
    if (file_exists(programs.filePath(QStringLiteral("Log.org"))))
        return AppFolders::single(program_folder);
    const QString shipped = QDir::cleanPath(programs.filePath(shipped_relative));
    // An empty relative path, or one that is not an existing folder, falls back to the program
    // folder for both roles.
    if (shipped_relative.isEmpty() || !QFileInfo(shipped).isDir())
        return AppFolders::single(program_folder);
    // Otherwise shipped files come from the cleaned relative folder and user files from "tobrin"
    // under user_data_home; for example, program folder /opt/t/bin with ../share/tobrin gives
    // shipped /opt/t/share/tobrin/.
    return AppFolders{native_folder(shipped),
                      native_folder(QDir(user_data_home).filePath(QStringLiteral("tobrin")))};
}

AppFolders app_folders() {
    // Without an application object (some tools and tests) the working folder stands in.
    const QString program_folder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return decide_app_folders(
        qEnvironmentVariable("TOBRIN_HOME"), program_folder, shipped_folder_from_programs(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString app_path(AppPart part, const AppFolders& folders) {
    // The template and ReadMe come from the shipped folder; settings, options, the standby
    // database, and the data and transfer folders come from the user folder, and the folder parts
    // end with a separator like their roots.
    switch (part) {
        case AppPart::Template:
            return folders.shipped + QStringLiteral("Log.org");
        case AppPart::ReadMe:
            return folders.shipped + QStringLiteral("ReadMe.txt");
        case AppPart::SettingsFile:
            return folders.user + QStringLiteral("tobrin.ini");
        case AppPart::OptionsFile:
            return folders.user + QStringLiteral("tobrin2.ini");
        case AppPart::StandbyDatabase:
            return folders.user + QStringLiteral("rec_m78.mdb");
        case AppPart::DataFolder:
            return folders.user + QStringLiteral("data") + path_separator();
        case AppPart::TransferFolder:
            return folders.user + QStringLiteral("loghld") + path_separator();
    }
    // Reached only for a value outside the listed cases, which gives an empty path.
    return QString();
}

// Recomputes the folders on every call, reading the environment variable and checking the files
// again each time.
QString app_path(AppPart part) { return app_path(part, app_folders()); }

QString with_trailing_separator(const QString& path) {
    // An empty path stays empty: appending a separator would turn it into the root.
    if (path.isEmpty() || path.endsWith(path_separator()) || path.endsWith(u'/')) return path;
    return path + path_separator();
}

bool file_exists(const QString& path) {
    if (path.isEmpty()) return false;
    // isFile is false for a folder, so a directory of that name does not count; path_exists
    // accepts either.
    return QFileInfo(path).isFile();
}

bool path_exists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo::exists(path);
}

}  // namespace tobrin
