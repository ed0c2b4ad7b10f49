/*
 * Copies the template per test function, named after it, runs optional SQL on the copy before the
 * engine opens it, and closes and deletes the copy afterwards.
 */
#include "support/template_copy_fixture.h"

#include <QFile>
#include <QTest>

#include "support/sql_fixture.h"

namespace tobrin::test {

void TemplateCopyFixture::open_copy(const QString& sql) {
    m_path = m_folder.copy_template(QStringLiteral("%1.mdb").arg(QTest::currentTestFunction()));
    if (!sql.isEmpty()) exec_sql(m_path, sql);
    m_db = Database::open(m_path);
}

void TemplateCopyFixture::close_copy() {
    m_db.reset();
    QFile::remove(m_path);
}

}  // namespace tobrin::test
