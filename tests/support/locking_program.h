#pragma once
// Another program holding a database locked: the sqlite3 shell inside an exclusive
// transaction, until release() (or the end of the object) lets go.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QtTest>

namespace tobrin::test {

class LockingProgram {
  public:
    // Starts the shell and waits until it holds the lock; false (with the shell's error
    // in `problem`) when it could not.
    bool lock(const QString& path) {
        m_shell.start(QStringLiteral("sqlite3"), {path});
        if (!m_shell.waitForStarted()) return false;
        m_shell.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        QByteArray said;
        while (!said.contains("locked") && m_shell.waitForReadyRead(10000))
            said += m_shell.readAllStandardOutput();
        problem = QString::fromLocal8Bit(m_shell.readAllStandardError());
        return said.contains("locked");
    }
    // Rolls back and quits; true when the shell ended.
    bool release() {
        if (m_shell.state() == QProcess::NotRunning) return true;
        m_shell.write("ROLLBACK;\n.quit\n");
        m_shell.closeWriteChannel();
        return m_shell.waitForFinished();
    }
    ~LockingProgram() {
        if (!release()) m_shell.kill();
    }

    QString problem;

  private:
    QProcess m_shell;
};

}  // namespace tobrin::test
