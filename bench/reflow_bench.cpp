// Line reflow on a large text: reflow_scaling = time(4 MB) ÷ (4 × time(1 MB)), about 1.0
// when the work grows linearly; reflow_mb_per_s = MB of UTF-8 text rewrapped per
// second of processor time.
#include <QString>
#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <random>

#include "editor/reflow.h"
#include "support/bench_util.h"

using namespace tobrin;

namespace {

// Message bodies as captured: lines of mixed Japanese and ASCII with blanks, sentence ends
// and empty lines between paragraphs.
QString make_text(qsizetype utf8_bytes) {
    static const QString words[] = {QStringLiteral("掲示板"),
                                    QStringLiteral("のログを"),
                                    QStringLiteral("保存しました"),
                                    QStringLiteral("ありがとうございます"),
                                    QStringLiteral("ﾃｽﾄ"),
                                    QStringLiteral("BBS"),
                                    QStringLiteral("2024/05/12"),
                                    QStringLiteral("　"),
                                    QStringLiteral(" "),
                                    QStringLiteral("\t"),
                                    QStringLiteral("。"),
                                    QStringLiteral("「了解」"),
                                    QStringLiteral("カタカナ"),
                                    QStringLiteral("漢字の文章"),
                                    QStringLiteral("hello")};
    std::mt19937 random(7);
    std::uniform_int_distribution<int> word(0, std::size(words) - 1);
    std::uniform_int_distribution<int> line_length(10, 40);
    QString text;
    qsizetype bytes = 0;
    while (bytes < utf8_bytes) {
        QString line;
        const int length = line_length(random);
        while (line.size() < length) line += words[word(random)];
        line += random() % 8 == 0 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
        bytes += line.toUtf8().size();
        text += line;
    }
    return text;
}

// Processor time of one call. On a machine shared with other work, wall time would mostly
// measure the neighbours, and long runs more so than short ones.
double cpu_seconds(const std::function<void()>& work) {
    const std::clock_t start = std::clock();
    work();
    return double(std::clock() - start) / CLOCKS_PER_SEC;
}

}  // namespace

int main(int argc, char** argv) {
    bench::scratch_folder(argc, argv);
    constexpr qsizetype mb = 1024 * 1024;
    const QString one = make_text(mb);
    const QString four = one + one + one + one;
    const double one_mb = one.toUtf8().size() / double(mb);

    qsizetype sink = 0;
    for (const int cut_flags : {reflow_cut::none, reflow_cut::blanks})
        sink += reflow_text(one, 38, cut_flags).size();  // warm up
    // The two sizes take turns and the best run of each counts, so that a busy machine
    // slows both alike.
    double time_one = std::numeric_limits<double>::max();
    double time_four = std::numeric_limits<double>::max();
    for (int run = 0; run < 9; ++run) {
        for (int k = 0; k < 2; ++k)
            time_one =
                std::min(time_one, cpu_seconds([&] { sink += reflow_text(one, 38, 0).size(); }));
        time_four =
            std::min(time_four, cpu_seconds([&] { sink += reflow_text(four, 38, 0).size(); }));
    }
    if (sink == 0) return 1;

    bench::report("reflow_scaling", time_four / (4 * time_one));
    bench::report("reflow_mb_per_s", one_mb / time_one);
    return 0;
}
