/*
 * Builds throw-away folders for tests. TempFolder wraps a temporary directory that must be valid
 * on construction, and it copies the built template database into it under any relative name.
 * AppFolder sets TOBRIN_HOME in this process to its own path and puts Log.org at its root. Its
 * data and loghld paths end in a separator.
 */
#include "support/temp_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace tobrin::test {

TempFolder::TempFolder() {
    if (!m_dir.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

QString TempFolder::path() const { return m_dir.path(); }

QString TempFolder::file(const QString& name) const { return m_dir.filePath(name); }

QString TempFolder::copy_template(const QString& name) const {
    const QString target = file(name);
    // Intermediate folders are made first, so a name like data/x.org works.
    QDir().mkpath(QFileInfo(target).path());
    // QFile::copy also fails when the target already exists, so each name can be copied only once
    // per folder.
    if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), target))
        throw std::runtime_error("cannot copy the template (was Log.org built?)");
    // The copy is left readable and writable by its owner only, whatever permissions the template
    // had.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

AppFolder::AppFolder() {
    qputenv("TOBRIN_HOME", QFile::encodeName(path()));
    copy_template(QStringLiteral("Log.org"));
}

QString AppFolder::data_folder() const { return file(QStringLiteral("data")) + QDir::separator(); }

QString AppFolder::transfer_folder() const {
    return file(QStringLiteral("loghld")) + QDir::separator();
}

QString AppFolder::make_database(const QString& name) const {
    return copy_template(QStringLiteral("data/") + name);
}

}  // namespace tobrin::test
