/*
 * Measuring helpers shared by the benchmark programs: wall time of one call, resident memory read
 * from /proc/self/status, a reset of the kernel's peak mark, timed runs of the sqlite3 shell, and
 * report lines flushed as soon as they are printed.
 */
#include "support/bench_util.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace tobrin::bench {

double time_seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

namespace {

// Finds the line starting with key, such as "VmHWM:   20480 kB", takes the first number after the
// key and divides it by 1024, so 20480 kB gives 20.0 MB; gives -1 when the file cannot be opened
// or the key is absent.
double status_mb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

}  // namespace

double peak_rss_mb() { return status_mb("VmHWM:"); }

double current_rss_mb() { return status_mb("VmRSS:"); }

bool reset_peak_rss() {
    FILE* file = std::fopen("/proc/self/clear_refs", "w");
    if (!file) return false;
    // The value written is the kernel's request to reset the peak mark; a failed write or close
    // gives false.
    const bool ok = std::fputs("5", file) >= 0;
    return std::fclose(file) == 0 && ok;
}

double shell_seconds(const QString& database, const QString& sql, const QString& out) {
    return time_seconds([&] {
        QProcess shell;
        shell.setStandardOutputFile(out.isEmpty() ? QProcess::nullDevice() : out);
        shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-list"), database, sql});
        // A crash, a nonzero exit or a failed wait throws from inside the timed call, so no time
        // is returned.
        if (!shell.waitForFinished(-1) || shell.exitStatus() != QProcess::NormalExit ||
            shell.exitCode() != 0)
            throw std::runtime_error("the sqlite3 shell failed: " +
                                     shell.readAllStandardError().toStdString());
    });
}

void report(const char* name, double value) {
    std::printf("%s: %.3f\n", name, value);
    std::fflush(stdout);
}

QString scratch_folder(int argc, char** argv) {
    if (argc > 1) return QString::fromLocal8Bit(argv[1]);
    // Static, so every call without an argument gives the same folder, which lasts until the
    // program ends.
    static QTemporaryDir fallback;
    return fallback.path();
}

QString fresh_database(const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path))
        throw std::runtime_error("cannot copy the template");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

}  // namespace tobrin::bench
