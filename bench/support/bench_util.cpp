#include "support/bench_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <limits>

namespace tobrin::bench {

double time_seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double best_of(int runs, const std::function<void()>& work) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) best = std::min(best, time_seconds(work));
    return best;
}

double peak_rss_mb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            const QByteArray kb = line.mid(6).trimmed().split(' ').first();
            return kb.toDouble() / 1024.0;
        }
    }
    return -1;
}

void report(const char* name, double value) {
    std::printf("%s: %.3f\n", name, value);
    std::fflush(stdout);
}

QString scratch_folder(int argc, char** argv) {
    if (argc > 1) return QString::fromLocal8Bit(argv[1]);
    static QTemporaryDir fallback;
    return fallback.path();
}

}  // namespace tobrin::bench
