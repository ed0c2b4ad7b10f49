#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tobrin {

QChar path_separator() { return QDir::separator(); }

QString app_folder() {
    QString folder = qEnvironmentVariable("TOBRIN_HOME");
    if (folder.isEmpty()) {
        // Without an application object (some tools and tests) the working folder stands in.
        folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                              : QDir::currentPath();
    }
    return with_trailing_separator(QDir::toNativeSeparators(folder));
}

QString app_file(const QString& name) { return app_folder() + name; }

QString with_trailing_separator(const QString& path) {
    // An empty path stays empty: appending a separator would turn it into the root.
    if (path.isEmpty() || path.endsWith(path_separator()) || path.endsWith(u'/')) return path;
    return path + path_separator();
}

bool file_exists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(path).isFile();
}

bool path_exists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo::exists(path);
}

}  // namespace tobrin
