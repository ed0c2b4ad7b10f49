/*
 * Builds a fresh application folder in scratch, with data and loghld folders, the template copied
 * in as Log.org, the database placed as data/log.mdb and the index setting written to store.ini.
 */
#include "support/app_folder.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <stdexcept>

namespace tobrin::bench {

QString make_app_folder(const QString& scratch, const QString& name, const QString& database,
                        bool search_index) {
    const QString folder = QDir(scratch).filePath(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/data"));
    QDir().mkpath(folder + QStringLiteral("/loghld"));
    if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), folder + QStringLiteral("/Log.org")))
        throw std::runtime_error("cannot copy the template");
    const QString target = folder + QStringLiteral("/data/log.mdb");
    // The folder was just removed, so the link target cannot already exist; when linking fails,
    // for example across file systems, a full copy is made, and only both failing throws.
    if (::link(QFile::encodeName(database).constData(), QFile::encodeName(target).constData()) !=
            0 &&
        !QFile::copy(database, target))
        throw std::runtime_error("cannot place the database");
    QSettings store(folder + QStringLiteral("/store.ini"), QSettings::IniFormat);
    store.setValue(QStringLiteral("Window/searchIndex"), search_index ? 1 : 0);
    return folder;
}

}  // namespace tobrin::bench
