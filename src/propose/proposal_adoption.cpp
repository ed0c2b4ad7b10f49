/*
 * Decides whether a capture's proposed format is stored. It returns early when a stored format
 * already recognises the text. Otherwise it proposes a format, checks the score against
 * trusted_score and checks that recognition would pick the new format. Only then does it import
 * the format and report what was added.
 */
#include "propose/proposal_adoption.h"

#include "format/format_file.h"
#include "format/format_recognition.h"

namespace tobrin {

ProposalAdoption adopt_proposal(Database& db, const QString& text, const DateContext& dates) {
    ProposalAdoption adoption;
    std::vector<FormatValues> formats = read_all_formats(db);
    // A text that is already recognised gets an empty message and an empty proposal.
    if (recognise_format(formats, text) >= 0) return adoption;

    adoption.proposal = propose_format(text, read_name_fields(db), dates);
    const FormatProposal& proposal = adoption.proposal;
    if (!proposal.format) {
        adoption.message = QStringLiteral("書式を提案できません: ") + proposal.message;
        return adoption;
    }
    if (proposal.score < trusted_score) {
        adoption.message =
            QStringLiteral("提案した書式の得点が %1 のため使いません（%2 以上で使います）。")
                .arg(proposal.score)
                .arg(trusted_score);
        return adoption;
    }
    formats.push_back(*proposal.format);
    // The proposal is appended last, so only the last index means recognition picks it; an earlier
    // format winning or no match both refuse it.
    if (recognise_format(formats, text) != static_cast<int>(formats.size()) - 1) {
        adoption.message =
            QStringLiteral("提案した書式ではログ作成がこのテキストを識別できないため使いません。");
        return adoption;
    }
    // Any count other than one added format is taken to mean a format with the same name is
    // already stored.
    if (import_formats(db, {*proposal.format}).added != 1) {
        adoption.message = QStringLiteral(
            "同じ BBS名称と識別名の書式がすでにあるため、提案した書式を追加できません。");
        return adoption;
    }
    adoption.adopted = true;
    adoption.message = QStringLiteral("書式「%1」を提案して追加しました（得点 %2、記事 %3 件）。")
                           .arg(proposal.format->name.value_or(QString()))
                           .arg(proposal.score)
                           .arg(proposal.messages);
    return adoption;
}

}  // namespace tobrin
