#pragma once
// Temporary folders for tests: plain ones with copies of the built template, and
// application folders as the program finds them. Removed with the object.
#include <QString>
#include <QTemporaryDir>

namespace tobrin::test {

class TempFolder {
  public:
    TempFolder();
    QString path() const;                     // without a trailing separator
    QString file(const QString& name) const;  // path joined to name
    // A copy of the built template named `name` in this folder (or a subfolder of it, made
    // when missing), writable by its owner; its full path.
    QString copy_template(const QString& name = QStringLiteral("test.mdb")) const;

  private:
    QTemporaryDir m_dir;
};

// An application folder: the template beside the program as Log.org and TOBRIN_HOME naming
// the folder, so the program's opening finds its template without asking. The data and
// transfer folders the settings name lie below it; neither is made here, as the first
// start makes them.
class AppFolder : public TempFolder {
  public:
    AppFolder();
    QString data_folder() const;      // with a trailing separator, as the settings keep it
    QString transfer_folder() const;  // the same
    QString data_file(const QString& name) const { return data_folder() + name; }
    // A copy of the template in the data folder; its full path.
    QString make_database(const QString& name) const;
};

}  // namespace tobrin::test
