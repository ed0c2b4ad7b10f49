#pragma once
// Reading captured texts and writing text files.
#include <QByteArray>
#include <QString>

namespace tobrin {

// A UTF-8 byte-order mark, or valid UTF-8 with non-ASCII bytes, is read as UTF-8 (a
// UTF-16 mark as UTF-16); anything else as code page 932. Marks are dropped; invalid bytes
// become U+FFFD.
QString decode_text(const QByteArray& bytes);

// Reads a whole file with decode_text; false when it cannot be read.
bool read_text_file(const QString& path, QString* text);

// Makes every line end CR LF (a lone LF or a lone CR becomes CR LF).
QString normalise_line_ends(const QString& text);

// Replaces the file's content by bytes in one step, so a failure midway leaves the old file;
// in a folder that allows no new file it writes in place. false when it cannot be written.
bool write_file_replacing(const QString& path, const QByteArray& bytes);

// Writes the text in code page 932, replacing the file only once all is written. Fails
// (false, the old file untouched) when a character cannot be held or the file cannot be
// written; *error then says which in Japanese, naming the character and its line.
bool write_text_file_cp932(const QString& path, const QString& text, QString* error = nullptr);

}  // namespace tobrin
