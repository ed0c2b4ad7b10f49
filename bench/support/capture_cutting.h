#pragma once
// Cutting a generated capture the way log creation does, nothing stored: the reference that
// format work (the editor's preview, a proposal) is measured against.
#include <QString>
#include <cstdint>
#include <vector>

#include "format/format_values.h"
#include "logmake/log_cutting.h"
#include "support/capture_generator.h"

namespace tobrin::bench {

// The generated board's format as a row of table format holds it.
FormatValues generated_format_values();

// The text of a capture generated in folder, read as log creation reads it; *bytes gets the
// size of the file, which is removed afterwards. Throws when it cannot be written or read.
QString generated_capture_text(const QString& folder, const CaptureOptions& options,
                               int64_t* bytes);

// The template's formats and 名称, read from a copy of it in folder. Throws when the copy fails.
void read_template_tables(const QString& folder, std::vector<FormatValues>* formats,
                          NameFields* names);

// Log creation's cutting alone: the number of messages it hands over.
int64_t cut_only(const QString& text, const FormatValues& format, const NameFields& names,
                 const DateContext& dates);

}  // namespace tobrin::bench
