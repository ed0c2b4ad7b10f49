#pragma once
// A proposal in words, a line per delimiter: what it is, how many messages it cuts, what it
// cuts first and why it was chosen.
#include <QStringList>

#include "propose/format_proposal.h"

namespace tobrin {

// The score and message count, the name, then every delimiter the proposal sets, then the
// notes of its message. Only the message when there is no proposal.
QStringList proposal_report(const FormatProposal& proposal);

}  // namespace tobrin
