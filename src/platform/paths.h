#pragma once
// Where each part of the application lives, and path helpers. The separator is the platform's.
#include <QString>

namespace tobrin {

QChar path_separator();

// The parts of the application folder.
enum class AppPart {
    Template,         // Log.org, every new database's source (shipped, read only)
    ReadMe,           // ReadMe.txt (shipped, read only)
    SettingsFile,     // tobrin.ini
    OptionsFile,      // tobrin2.ini
    StandbyDatabase,  // rec_m78.mdb, compaction's stand-by copy
    DataFolder,       // data/, the default of the data folder setting
    TransferFolder,   // loghld/, the default of the transfer folder setting
};

// The two folders the parts live in, each ending with the separator: what ships with the
// program and what the user writes. One application folder is both.
struct AppFolders {
    QString shipped;
    QString user;

    // Both parts in the one application folder `folder`.
    static AppFolders single(const QString& folder);
    bool operator==(const AppFolders&) const = default;
};

// Decides the folders from these facts (the environment, for app_folders):
// - tobrin_home not empty ($TOBRIN_HOME): that folder, whatever else holds;
// - the program's folder holds Log.org (a build folder): that folder;
// - the program is installed (shipped_relative, share/tobrin seen from bin/, is a folder
//   beside it): the shipped parts there, the user's in user_data_home/tobrin;
// - otherwise (a test program below the build folder) the program's folder.
AppFolders decide_app_folders(const QString& tobrin_home, const QString& program_folder,
                              const QString& shipped_relative, const QString& user_data_home);

// The folders for this run: decide_app_folders over $TOBRIN_HOME, the executable's folder
// (the working folder when no QCoreApplication exists), the installed layout and
// $XDG_DATA_HOME (default ~/.local/share; the platform's equivalent elsewhere).
AppFolders app_folders();

// Where part lives among folders; a folder ends with the separator. The one place that names
// the application's files and folders.
QString app_path(AppPart part, const AppFolders& folders);
QString app_path(AppPart part);  // among app_folders()

// The path with one separator at its end (unchanged when it has one, and "" stays "").
QString with_trailing_separator(const QString& path);

// A normal file (not a folder) exists at path.
bool file_exists(const QString& path);

// A file or a folder exists at path.
bool path_exists(const QString& path);

}  // namespace tobrin
