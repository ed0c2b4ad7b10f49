#include "support/cli_child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace tobrin::bench {

namespace {

double cpu_of(const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

}  // namespace

// Runs tobrin-cli with its standard output in a file; its time and its own peak memory.
ChildRun run_cli(const QStringList& args, const QString& output_path) {
    std::vector<std::string> owned{TOBRIN_CLI_PATH};
    for (const QString& a : args) owned.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output_path.toLocal8Bit().constData(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ChildRun run;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start tobrin-cli");
    // The child's own peak: VmHWM of its memory after exec, read while it runs (ru_maxrss
    // would also count this process's memory, which the spawned child inherits before exec).
    const QString status_path = QStringLiteral("/proc/%1/status").arg(pid);
    int status = 0;
    rusage usage{};
    double peak_kb = 0;
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        QFile proc_status(status_path);
        if (proc_status.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : proc_status.readAll().split('\n'))
                if (line.startsWith("VmHWM:"))
                    peak_kb =
                        std::max(peak_kb, line.mid(6).trimmed().split(' ').first().toDouble());
        }
        usleep(5000);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_rss_mb = peak_kb / 1024.0;
    run.cpu_seconds = cpu_of(usage);
    QFile out(output_path);
    if (out.open(QIODevice::ReadOnly)) run.output = QString::fromUtf8(out.readAll()).trimmed();
    return run;
}

}  // namespace tobrin::bench
