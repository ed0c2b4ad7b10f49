#pragma once
// Converting a log database of the old engine (read through a JetReader) into a new log
// database made from the template: the messages of ログ and the formats keep their IDs, so
// bookmarks stay valid and the counters continue after them; 名称 is taken from the old
// file only where it differs from the template's. The old file is only read.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "jet/jet_reader.h"

namespace tobrin {

class Progress;
class Prompts;

namespace jet {

struct ConversionResult {
    // Why no new file was made ("" when it was): the old file is not a log database (the
    // message names what is missing), the new file exists, or the work failed or stopped
    // (the new file is then removed).
    QString failure;
    bool stopped = false;
    int64_t log_rows = 0;     // rows of ログ written
    int64_t format_rows = 0;  // rows of format written
    QStringList notes;        // what the user should know: 名称 taken over, columns left out
    QStringList refused;      // a line per row not converted: its table, its ID and why
};

// The tables and columns of ours that the old file lacks, as one message naming them; "" for
// a file that can be converted.
QString missing_log_layout(const JetReader& source);

// Makes `target` (which must not exist) from the template and fills it from `source`, in
// one transaction, with the progress panel over the rows of ログ and format. Prompts tell
// a missing template.
ConversionResult convert_log_database(JetReader& source, const QString& target, Prompts& prompts,
                                      Progress& progress);

// "ログ : N　format : M".
QString conversion_summary(const ConversionResult& result);

}  // namespace jet
}  // namespace tobrin
