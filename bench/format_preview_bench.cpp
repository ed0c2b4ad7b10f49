// The format editor's status line over a 5 MB sample against log creation's own cutting of
// the same text with the same piece table, nothing stored: the preview should be the
// cutting and little more (recognition walks the formats once).
#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

#include "format/format_preview.h"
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
        options.messages = 10'000;  // about 5 MB at 500 bytes a message
        int64_t bytes = 0;
        const QString text = generated_capture_text(folder, options, &bytes);
        report("format_preview_sample_mb", bytes / 1e6);

        // The template's formats, then the board being edited; the template's 名称.
        std::vector<FormatValues> formats;
        NameFields names;
        read_template_tables(folder, &formats, &names);
        formats.push_back(generated_format_values());
        const int edited = static_cast<int>(formats.size()) - 1;
        const DateContext dates{QDate::currentDate(), QDate::currentDate()};

        int64_t cut = 0;
        FormatPreview preview;
        const PairedFigure ratio = paired_rounds(
            Clock::processor, {[&] { cut = cut_only(text, formats.back(), names, dates); }},
            {[&] { preview = format_preview(text, formats, edited, names, dates); }});
        const bool ok = cut == options.messages && preview.messages == options.messages &&
                        preview.recognised_index == edited && preview.failure.isEmpty();
        report_paired("format_preview_ratio", ratio, nullptr, "format_preview_cut_cpu_s");
        report("format_preview_ok", ok ? 1 : 0);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "format_preview_bench: %s\n", e.what());
        return 1;
    }
}
