#pragma once
// A proposed format put to use: when no format of a database recognises a capture, the
// proposal is added to table format, so that log creation recognises the capture by it,
// provided its score can be trusted.
#include <QString>

#include "propose/format_proposal.h"

namespace tobrin {

class Database;

struct ProposalAdoption {
    bool adopted = false;  // the proposal was added to table format
    QString message;       // what was done, or why not; "" when a format recognised the text
    FormatProposal proposal;
};

// `text` has CR LF line ends. Nothing is added when a format recognises the text already,
// when there is no proposal, when its score is under trusted_score, or when log creation
// would not recognise the text by it (no heading, or a format earlier in the table that
// holds the same name and nameFRM). EngineError propagates.
ProposalAdoption adopt_proposal(Database& db, const QString& text, const DateContext& dates);

}  // namespace tobrin
