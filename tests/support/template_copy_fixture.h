#pragma once
// A base for test classes whose every test function works on its own copy of the built
// template, open in the engine: call open_copy() from init() and close_copy() from cleanup().
#include <QObject>
#include <QString>
#include <memory>

#include "platform/storage/database.h"
#include "support/temp_database.h"

namespace tobrin::test {

class TemplateCopyFixture : public QObject {
  protected:
    // Copies the template under the running test function's name into m_path, runs sql on
    // the copy with SQLite directly when it is not empty, and opens the copy as m_db.
    void open_copy(const QString& sql = QString());
    // Closes m_db and deletes the copy.
    void close_copy();

    TempFolder m_folder;
    QString m_path;
    std::unique_ptr<Database> m_db;
};

}  // namespace tobrin::test
