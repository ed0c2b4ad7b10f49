#pragma once
// The options file tobrin2.ini: one OptionRec in a fixed binary layout without header,
// integers little-endian, fields in order without gaps:
//   initialised (2); items[0..10]: field_name, disp_name, show_name (2), show_item (2),
//   disp_order (2); colors[0..20]: area_name, color (4); nums[0..10] (2 each).
// A text is an unsigned 16-bit byte count followed by its bytes (settings_encoding.h).
#include <QByteArray>
#include <QString>

#include "app/options_record.h"

namespace tobrin {

// The record in the file layout (441 bytes for the defaults, 260 with every text empty).
QByteArray encode_option_rec(const OptionRec& option_rec);

// Reads a record from the start of bytes into option_rec. Reading stops at the first field
// that the bytes do not hold completely; that field and the ones after it keep their values.
// Bytes after the record are ignored. Returns false when the record was incomplete.
bool decode_option_rec(const QByteArray& bytes, OptionRec& option_rec);

// Reads the file into option_rec as decode_option_rec does; a missing or unreadable file
// leaves option_rec as it was. Returns false when the record could not be read completely.
bool read_options_file(const QString& path, OptionRec& option_rec);

// Writes the record from the file's first byte. A longer existing file keeps its tail
// (it is never read). The file is replaced at once, so a failure leaves the old one whole.
bool write_options_file(const QString& path, const OptionRec& option_rec);

}  // namespace tobrin
