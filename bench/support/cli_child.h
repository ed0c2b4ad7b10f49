#pragma once
// tobrin-cli run as a child process, as a user runs it: its time and its own peak memory.
#include <QString>
#include <QStringList>

namespace tobrin::bench {

struct ChildRun {
    int exit_code = -1;
    double seconds = 0;
    double cpu_seconds = 0;  // user + system: what the machine's other load does not change
    double peak_rss_mb = 0;
    QString output;
};

// Runs tobrin-cli with its standard output in a file (read back, trimmed, into output).
ChildRun run_cli(const QStringList& args, const QString& output_path);

}  // namespace tobrin::bench
