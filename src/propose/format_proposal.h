#pragma once
// A format proposed from a capture of a board no format knows yet: learnt from the lines
// the messages repeat, checked by cutting the capture with log creation's own cutting.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "format/format_values.h"
#include "logmake/piece_processing.h"

namespace tobrin {

// What one delimiter (区切り0 … 区切り7) does to the capture.
struct DelimiterEvidence {
    int64_t found = 0;  // messages it cuts (for 区切り0: 1 when the cutting starts after it)
    QString first;      // what it cuts first, shortened to one line
    QString why;        // why it was chosen, and for its piece why that field
};

struct FormatProposal {
    // Nothing when the capture shows no repeated structure; `message` then says why.
    std::optional<FormatValues> format;
    int score = 0;         // 0 … 100: share of the messages cut whole and storable
    int64_t messages = 0;  // messages log creation would store into an empty database
    int64_t expected = 0;  // messages the first delimiter opens
    std::array<DelimiterEvidence, 8> evidence;
    QString message;  // why there is no proposal; or what to check in it ("" when all is well)
};

// `text` as log creation reads it (CR LF line ends); `names` is table 名称, whose ids the
// proposal routes its pieces to; `dates` are those of a log creation run.
FormatProposal propose_format(const QString& text, const NameFields& names,
                              const DateContext& dates);

// The score from which a proposal may be used without a person looking at it first.
constexpr int trusted_score = 80;

}  // namespace tobrin
