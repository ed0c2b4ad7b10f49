// The format editor's status line over a 5 MB sample against log creation's own cutting of
// the same text with the same piece table, nothing stored: the preview should be the
// cutting and little more (recognition walks the formats once).
#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "format/format_preview.h"
#include "logmake/log_cutting.h"
#include "platform/storage/database.h"
#include "platform/text_file.h"
#include "support/bench_util.h"
#include "support/capture_generator.h"

using namespace tobrin;
using namespace tobrin::bench;

namespace {

double cpu_seconds(const std::function<void()>& work) {
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    };
    const double start = now();
    work();
    return now() - start;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The generated board's format as the editor holds it.
FormatValues generated_format() {
    const CaptureFormat format = capture_format();
    FormatValues values;
    values.name = format.name;
    for (int k = 0; k < 8; ++k)
        if (!format.delimiters[k].isEmpty()) values.delimiters[k] = format.delimiters[k];
    for (int k = 0; k < 7; ++k)
        if (format.names[k] > 0) values.names[k] = format.names[k];
    return values;
}

// Log creation's cutting alone: every message handed over and dropped.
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
        options.messages = 10'000;  // about 5 MB at 500 bytes a message
        const QString capture = QDir(folder).filePath(QStringLiteral("preview_capture.txt"));
        const int64_t bytes = write_capture(capture, options);
        if (bytes < 0) throw std::runtime_error("cannot write the capture");
        QString text;
        if (!read_text_file(capture, &text, LineEnds::CrLf))
            throw std::runtime_error("cannot read the capture");
        QFile::remove(capture);
        report("format_preview_sample_mb", bytes / 1e6);

        // The template's formats, then the board being edited; the template's 名称.
        const QString path = QDir(folder).filePath(QStringLiteral("preview.mdb"));
        QFile::remove(path);
        if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path))
            throw std::runtime_error("cannot copy the template");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        std::vector<FormatValues> formats;
        NameFields names;
        {
            const auto db = Database::open(path);
            formats = read_all_formats(*db);
            names = read_name_fields(*db);
        }
        QFile::remove(path);
        formats.push_back(generated_format());
        const int edited = static_cast<int>(formats.size()) - 1;
        const DateContext dates{QDate::currentDate(), QDate::currentDate()};

        // Rounds of both measured together, in alternating order, the median ratio kept: a
        // shared machine's speed drifts over seconds. Processor time, which the other
        // programs' load changes less than the elapsed time.
        constexpr int rounds = 9;
        std::vector<double> ratios;
        bool ok = true;
        double reference_seconds = 1e9;
        for (int round = 0; round < rounds; ++round) {
            int64_t cut = 0;
            FormatPreview preview;
            const auto reference = [&] {
                return cpu_seconds([&] { cut = cut_only(text, formats.back(), names, dates); });
            };
            const auto previewing = [&] {
                return cpu_seconds(
                    [&] { preview = format_preview(text, formats, edited, names, dates); });
            };
            double ref = 0;
            double seconds = 0;
            if (round % 2 == 0) {
                ref = reference();
                seconds = previewing();
            } else {
                seconds = previewing();
                ref = reference();
            }
            ok = ok && cut == options.messages && preview.messages == options.messages &&
                 preview.recognised_index == edited && preview.failure.isEmpty();
            ratios.push_back(seconds / ref);
            reference_seconds = std::min(reference_seconds, ref);
        }
        report("format_preview_cut_cpu_s", reference_seconds);
        report("format_preview_ratio", median(ratios));
        report("format_preview_ok", ok ? 1 : 0);
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "format_preview_bench: %s\n", e.what());
        return 1;
    }
}
