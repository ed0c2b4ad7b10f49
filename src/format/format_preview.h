#pragma once
// The editor's status line: which format log creation would recognise the sample as, and
// how many messages the format being edited cuts from it with log creation's own cutting.
#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

#include "format/format_values.h"
#include "logmake/piece_processing.h"

namespace tobrin {

struct FormatPreview {
    // Index in `formats` of the format log creation would pick; -1 when none matches.
    int recognised_index = -1;
    // Messages the edited format cuts from the sample, each one normalised as log creation
    // does. The count is what log creation would store into a database without duplicates:
    // it stops at the first message log creation could not store (a piece that fails its
    // normalisation, such as a date that is not a date, or a message without a date), and
    // `failure` then says which message and why.
    int64_t messages = 0;
    QString failure;  // "" when the whole sample was cut
    // Why the sample is not recognised as the edited format; "" when it is.
    QString reason;
    // The line shown under the sample pane: "識別: 〇〇BBS　この書式で 25 件", then the failure
    // and the reason when there are any, each after an ideographic space.
    QString status_line;
    bool cancelled = false;  // `cancel` was set: the other fields are incomplete
};

// `sample` has CR LF line ends (as the clipboard's text is given to log creation).
// `formats` are all formats in table order with the edited one's current values at
// `edited_index` (which must be a valid index). `names` is table 名称 (read_name_fields);
// `dates` are those of a log creation run today. Touches no database and no shared state,
// so it may run on a worker thread over copies of its arguments; it stops early (cancelled)
// when `cancel` becomes true.
FormatPreview format_preview(const QString& sample, const std::vector<FormatValues>& formats,
                             int edited_index, const NameFields& names, const DateContext& dates,
                             const std::atomic<bool>* cancel = nullptr);

}  // namespace tobrin
