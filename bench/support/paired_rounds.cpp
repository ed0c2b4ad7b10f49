/*
 * Times two trials against each other for the benchmarks. one_run_seconds repeats a trial until
 * its timed runs add up to half a second and returns the mean per run on both clocks.
 * paired_rounds does this for both sides in each round, alternating which side goes first, and
 * Rounds keeps the per-round times and ratios whose medians and extremes become the figures.
 */
#include "support/paired_rounds.h"

#include <sys/resource.h>

#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "support/bench_util.h"

namespace tobrin::bench {

namespace {

constexpr double minimum_span_seconds = 0.5;

double seconds_of(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

// Children's times count only once they have been waited for, so a trial's child processes must be
// reaped inside run() to be included.
double processor_seconds() {
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds_of(self.ru_utime) + seconds_of(self.ru_stime) + seconds_of(children.ru_utime) +
           seconds_of(children.ru_stime);
}

double wall_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Times {
    double processor = 0;
    double wall = 0;
};

// The mean time of one run by both clocks, over as many runs as fill the minimum span.
Times one_run_seconds(const Trial& trial) {
    Times total;
    int runs = 0;
    // A do-while, so a trial runs at least once even when one run exceeds the span; a run of 0.12
    // s runs five times (0.60 s) and counts as 0.12. prepare and finish lie outside the timed
    // part.
    do {
        if (trial.prepare) trial.prepare();
        const double processor_start = processor_seconds();
        const double wall_start = wall_seconds();
        trial.run();
        total.wall += wall_seconds() - wall_start;
        total.processor += processor_seconds() - processor_start;
        ++runs;
        if (trial.finish) trial.finish();
    } while (total.wall < minimum_span_seconds);
    return {total.processor / runs, total.wall / runs};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    // With an even count this is the mean of the two middle values: {1, 2, 3, 4} gives 2.5.
    // Callers here always pass at least minimum_rounds values.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Rounds {
    std::vector<double> ratios, ours, reference;

    void add(double ours_s, double reference_s) {
        // Ours over reference, so a ratio below 1 means our side was faster in that round.
        ratios.push_back(ours_s / reference_s);
        ours.push_back(ours_s);
        reference.push_back(reference_s);
    }
    PairedFigure figure() const {
        return {median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()), median(ours), median(reference)};
    }
};

}  // namespace

PairedFigures paired_rounds(const Trial& reference, const Trial& ours, int rounds) {
    Rounds processor, wall;
    // A rounds value below minimum_rounds is raised to it.
    for (int round = 0; round < std::max(rounds, minimum_rounds); ++round) {
        Times ours_t, reference_t;
        // Even rounds run the reference first and odd rounds run ours first.
        if (round % 2 == 0) {
            reference_t = one_run_seconds(reference);
            ours_t = one_run_seconds(ours);
        } else {
            ours_t = one_run_seconds(ours);
            reference_t = one_run_seconds(reference);
        }
        // Both clocks come from the same runs, so one set of rounds yields both figures.
        processor.add(ours_t.processor, reference_t.processor);
        wall.add(ours_t.wall, reference_t.wall);
    }
    return {processor.figure(), wall.figure()};
}

PairedFigure paired_rounds(Clock clock, const Trial& reference, const Trial& ours, int rounds) {
    const PairedFigures figures = paired_rounds(reference, ours, rounds);
    return clock == Clock::processor ? figures.processor : figures.wall;
}

double median_seconds(Clock clock, const Trial& work, int rounds) {
    std::vector<double> times;
    for (int round = 0; round < std::max(rounds, minimum_rounds); ++round) {
        const Times t = one_run_seconds(work);
        times.push_back(clock == Clock::processor ? t.processor : t.wall);
    }
    return median(times);
}

Trial shell_list_trial(const QString& database, const QString& out) {
    // The trial has no prepare step; finish deletes out after each run, so every run starts
    // without the file.
    return {[=] {
                shell_seconds(database,
                              QStringLiteral("SELECT \"題名\", \"番号\", \"投稿者\", \"フロム\", "
                                             "\"投稿日\", \"内容\" FROM \"ログ\";"),
                              out);
            },
            {},
            [=] { QFile::remove(out); }};
}

void report_paired(const char* name, const PairedFigure& figure, const char* ours_name,
                   const char* reference_name) {
    if (ours_name) report(ours_name, figure.ours_s);
    if (reference_name) report(reference_name, figure.reference_s);
    report(name, figure.ratio);
    // The spread is the lowest and the highest ratio of the rounds.
    std::printf("%s_spread: %.3f–%.3f\n", name, figure.ratio_min, figure.ratio_max);
    std::fflush(stdout);
}

}  // namespace tobrin::bench
