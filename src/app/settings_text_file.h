#pragma once
// The settings text file tobrin.ini: line 1 reserved (written empty, skipped when read),
// line 2 top, line 3 left, lines 4..23 the history slots; lines end with CR LF, texts in
// code page 932 (settings_encoding.h).
#include <QByteArray>
#include <QString>

#include "app/setting_rec.h"

namespace tobrin {

QByteArray encode_settings_text(const SettingRec& setting_rec);

// Fills the history from the lines (a missing line leaves its slot empty) and replaces top
// and left when their lines hold numbers; any other line leaves the value it had.
void decode_settings_text(const QByteArray& bytes, SettingRec& setting_rec);

// A missing or unreadable file empties the history and keeps top and left; false then.
bool read_settings_text_file(const QString& path, SettingRec& setting_rec);

// Replaces the file at once, so a failure leaves the old one whole.
bool write_settings_text_file(const QString& path, const SettingRec& setting_rec);

}  // namespace tobrin
