/*
 * Turns a format proposal into report lines: the score and counts, the name, one line per
 * delimiter that is set together with its evidence, then the proposal's message.
 */
#include "propose/proposal_report.h"

namespace tobrin {

QStringList proposal_report(const FormatProposal& proposal) {
    QStringList lines;
    if (proposal.format) {
        const FormatValues& format = *proposal.format;
        lines << QStringLiteral("得点 %1　記事 %2/%3 件")
                     .arg(proposal.score)
                     .arg(proposal.messages)
                     .arg(proposal.expected);
        lines
            << QStringLiteral("BBS名称: %1").arg(format.name.value_or(QStringLiteral("（なし）")));
        // The eight slots share their index in delimiters and evidence; unset slots are skipped,
        // so with only slots 0 and 3 set the lines read 区切り0 and 区切り3.
        for (int k = 0; k < 8; ++k) {
            if (!format.delimiters[k]) continue;
            const DelimiterEvidence& e = proposal.evidence[k];
            lines << QStringLiteral("区切り%1: 「%2」　%3 件　最初: %4　%5")
                         .arg(k)
                         .arg(*format.delimiters[k])
                         .arg(e.found)
                         .arg(e.first, e.why);
        }
    }
    // Added whether or not there is a format, one line per line feed.
    if (!proposal.message.isEmpty()) lines << proposal.message.split(QLatin1Char('\n'));
    return lines;
}

}  // namespace tobrin
