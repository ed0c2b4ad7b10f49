// Proposing a format from a 1 MB capture against cutting the same capture with the format
// written for it by hand (log creation's own cutting, nothing stored): the proposer learns
// from the lines and then checks itself by cutting, so it should cost a few cuttings.
#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "logmake/log_cutting.h"
#include "platform/storage/database.h"
#include "platform/text_file.h"
#include "propose/format_proposal.h"
#include "support/bench_util.h"
#include "support/capture_generator.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

// The generated board's format as written by hand.
FormatValues handwritten_format() {
    const CaptureFormat format = capture_format();
    FormatValues values;
    values.name = format.name;
    for (int k = 0; k < 8; ++k)
        if (!format.delimiters[k].isEmpty()) values.delimiters[k] = format.delimiters[k];
    for (int k = 0; k < 7; ++k)
        if (format.names[k] > 0) values.names[k] = format.names[k];
    return values;
}

// Processor time of the fastest of a few calls: other programs' load and the scheduler's
// interruptions change it less than the elapsed time, and the work takes only milliseconds.
double cpu_seconds(const std::function<void()>& work) {
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    };
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        const double start = now();
        work();
        best = std::min(best, now() - start);
    }
    return best;
}

int64_t cut_only(const QString& text, const FormatValues& format, const NameFields& names,
                 const DateContext& dates) {
    PieceTable table = piece_table_for(format, names);
    int64_t messages = 0;
    CutHandlers handlers;
    handlers.message = [&messages](const PieceTable&, const DupKeys&, int64_t) {
        ++messages;
        return false;
    };
    CutState state;
    cut_log(text, table, dates, handlers, state);
    return messages;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = scratch_folder(argc, argv);
    try {
        CaptureOptions options;
        options.messages = 2'000;  // about 1 MB at 500 bytes a message
        const QString capture = QDir(folder).filePath(QStringLiteral("propose_capture.txt"));
        const int64_t bytes = write_capture(capture, options);
        if (bytes < 0) throw std::runtime_error("cannot write the capture");
        QString text;
        if (!read_text_file(capture, &text, LineEnds::CrLf))
            throw std::runtime_error("cannot read the capture");
        QFile::remove(capture);
        report("propose_capture_mb", bytes / 1e6);

        const QString path = QDir(folder).filePath(QStringLiteral("propose.mdb"));
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path))
            throw std::runtime_error("cannot copy the template");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        NameFields names;
        {
            const auto db = Database::open(path);
            names = read_name_fields(*db);
        }
        QFile::remove(path);
        const FormatValues by_hand = handwritten_format();
        const DateContext dates{QDate::currentDate(), QDate::currentDate()};

        // Rounds of both, in alternating order, the median ratio kept: a shared machine's
        // speed drifts over seconds.
        constexpr int rounds = 7;
        std::vector<double> ratios;
        bool ok = true;
        for (int round = 0; round < rounds; ++round) {
            int64_t cut = 0;
            FormatProposal proposal;
            const auto reference = [&] {
                return cpu_seconds([&] { cut = cut_only(text, by_hand, names, dates); });
            };
            const auto proposing = [&] {
                return cpu_seconds([&] { proposal = propose_format(text, names, dates); });
            };
            double ref = 0;
            double seconds = 0;
            if (round % 2 == 0) {
                ref = reference();
                seconds = proposing();
            } else {
                seconds = proposing();
                ref = reference();
            }
            ok = ok && cut == options.messages && proposal.format &&
                 proposal.messages == options.messages && proposal.score == 100;
            ratios.push_back(seconds / ref);
        }
        std::sort(ratios.begin(), ratios.end());
        report("propose_1mb_ratio", ratios[ratios.size() / 2]);
        report("propose_ok", ok ? 1 : 0);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "propose_bench: %s\n", e.what());
        return 1;
    }
}
