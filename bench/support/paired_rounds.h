#pragma once
// Figures that compare our work with a reference: each is the median of at least five rounds,
// a round timing both sides back to back in alternating order, so that the machine's drift
// over seconds falls on both alike; the spread of the rounds is printed beside it.
#include <QString>
#include <functional>

namespace tobrin::bench {

enum class Clock {
    processor,  // user + system time of this process and of the children it has waited for
    wall,       // elapsed time: where threads or the disk are part of the work
};

// One side of a comparison. prepare() sets up each run (a fresh copy, an open database) and
// finish() checks or clears what it left; only run() is timed.
struct Trial {
    std::function<void()> run;
    std::function<void()> prepare = {};
    std::function<void()> finish = {};
};

struct PairedFigure {
    double ratio = 0;  // the median of the rounds' ours ÷ reference
    double ratio_min = 0;
    double ratio_max = 0;
    double ours_s = 0;  // the median time of one run of each side
    double reference_s = 0;
};

constexpr int minimum_rounds = 5;

struct PairedFigures {
    PairedFigure processor;
    PairedFigure wall;
};

// Within a round each side runs again until its runs last half a second together, so that a
// short span is not decided by one tick of the scheduler; one run's time is their mean.
PairedFigures paired_rounds(const Trial& reference, const Trial& ours, int rounds = minimum_rounds);

// The figure of one clock.
PairedFigure paired_rounds(Clock clock, const Trial& reference, const Trial& ours,
                           int rounds = minimum_rounds);

// Seconds of one run of work by the clock, as a round measures it (repeated to half a second).
double median_seconds(Clock clock, const Trial& work, int rounds = minimum_rounds);

// The sqlite3 shell writing the result list's fields of every message of the database to `out`
// in its list mode; `out` is removed after each run.
Trial shell_list_trial(const QString& database, const QString& out);

// "name: ratio" and "name_spread: min–max"; the medians of one run under the other names when
// they are given.
void report_paired(const char* name, const PairedFigure& figure, const char* ours_name = nullptr,
                   const char* reference_name = nullptr);

}  // namespace tobrin::bench
