// Proposing a format from a 1 MB capture against cutting the same capture with the format
// written for it by hand (log creation's own cutting, nothing stored): the proposer learns
// from the lines and then checks itself by cutting, so it should cost a few cuttings.
#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

#include "propose/format_proposal.h"
#include "support/bench_util.h"
#include "support/capture_cutting.h"
#include "support/paired_rounds.h"

using namespace tobrin;
using namespace tobrin::bench;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString folder = scratch_folder(argc, argv);
    try {
        CaptureOptions options;
        options.messages = 2'000;  // about 1 MB at 500 bytes a message
        int64_t bytes = 0;
        const QString text = generated_capture_text(folder, options, &bytes);
        report("propose_capture_mb", bytes / 1e6);

        std::vector<FormatValues> formats;
        NameFields names;
        read_template_tables(folder, &formats, &names);
        const FormatValues by_hand = generated_format_values();
        const DateContext dates{QDate::currentDate(), QDate::currentDate()};

        int64_t cut = 0;
        FormatProposal proposal;
        const PairedFigure ratio =
            paired_rounds(Clock::processor, {[&] { cut = cut_only(text, by_hand, names, dates); }},
                          {[&] { proposal = propose_format(text, names, dates); }});
        const bool ok = cut == options.messages && proposal.format &&
                        proposal.messages == options.messages && proposal.score == 100;
        report_paired("propose_1mb_ratio", ratio);
        report("propose_ok", ok ? 1 : 0);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "propose_bench: %s\n", e.what());
        return 1;
    }
}
