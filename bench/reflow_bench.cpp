// Line reflow on a large text: reflow_scaling = time(4 MB) ÷ (4 × time(1 MB)), about 1.0
// when the work grows linearly; reflow_mb_per_s = MB of UTF-8 text rewrapped per
// second of processor time.
#include <QString>
#include <random>

#include "editor/reflow.h"
#include "support/bench_util.h"
#include "support/paired_rounds.h"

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
    // A quarter of the text four times against the whole text once: a reflow that grows
    // faster than the text shows above 1.
    const bench::PairedFigure scaling =
        paired_rounds(bench::Clock::processor, {[&] {
                          for (int k = 0; k < 4; ++k) sink += reflow_text(one, 38, 0).size();
                      }},
                      {[&] { sink += reflow_text(four, 38, 0).size(); }});
    if (sink == 0) return 1;

    bench::report_paired("reflow_scaling", scaling);
    bench::report("reflow_mb_per_s", 4 * one_mb / scaling.reference_s);
    return 0;
}
