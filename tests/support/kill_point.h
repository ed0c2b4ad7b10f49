#pragma once
// The progress a child process of a kill test runs with: silent, but at its kill point it
// tells the parent "ready" and waits to be killed. The test's own point decides where that is.
#include <QCoreApplication>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/silent_progress.h"

namespace tobrin::test {

class KillPointProgress : public SilentProgress {
  protected:
    [[noreturn]] static void wait_for_kill() {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
};

// Starts this program again with `args` as a child whose progress is a KillPointProgress,
// waits until it has reached its kill point and kills it there (SIGKILL). Returns "" when
// the child was killed waiting at its kill point, else what went wrong.
inline QString kill_at_kill_point(const QStringList& args) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForStarted()) return QStringLiteral("the child did not start");
    QByteArray said;
    while (!said.contains("ready") && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        said += child.readAllStandardOutput();
    }
    if (!said.contains("ready"))
        return QStringLiteral("the run ended first: ") +
               QString::fromUtf8(child.readAllStandardError());
    child.kill();
    if (!child.waitForFinished() || child.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("the child was not killed");
    return QString();
}

}  // namespace tobrin::test
