#pragma once
// Small helpers every benchmark program shares: timing, peak memory, output lines.
#include <QString>
#include <chrono>
#include <functional>

namespace tobrin::bench {

// Seconds taken by one call of work (wall clock, steady).
double time_seconds(const std::function<void()>& work);

// Peak resident set size of this process so far (or since reset_peak_rss), in MB (VmHWM).
double peak_rss_mb();

// Resident set size of this process now, in MB (VmRSS).
double current_rss_mb();

// Resets the kernel's peak-memory mark, so the peak reported is that of what follows;
// false when the kernel does not allow it.
bool reset_peak_rss();

// Seconds of one run of the sqlite3 shell executing sql on database in its list mode, its
// output written to `out` (discarded when `out` is empty); a failing shell throws.
double shell_seconds(const QString& database, const QString& sql, const QString& out = QString());

// Prints one "name: value" line on standard output.
void report(const char* name, double value);

// A fresh copy of the built template named `name` in folder (an old one replaced); its path.
// Throws when it cannot be made.
QString fresh_database(const QString& folder, const QString& name);

// The scratch folder given as the program's first argument (a temporary one otherwise).
QString scratch_folder(int argc, char** argv);

}  // namespace tobrin::bench
