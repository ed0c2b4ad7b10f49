#include "support/temp_database.h"

#include <QFile>
#include <stdexcept>

namespace tobrin::test {

TempFolder::TempFolder() {
    if (!m_dir.isValid()) throw std::runtime_error("cannot create a temporary folder");
}

QString TempFolder::path() const { return m_dir.path(); }

QString TempFolder::file(const QString& name) const { return m_dir.filePath(name); }

QString TempFolder::copy_template(const QString& name) const {
    const QString target = file(name);
    if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), target))
        throw std::runtime_error("cannot copy the template (was Log.org built?)");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

}  // namespace tobrin::test
