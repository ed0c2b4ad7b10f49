#pragma once
// The text drawn on the pages of a PDF file written by Qt's PDF printer, read back through
// the fonts' character maps. Spaces are not drawn as glyphs, so they do not appear.
#include <QString>

namespace tobrin::test {

// The drawn characters in drawing order; "" when the file cannot be read.
QString pdf_text(const QString& path);

}  // namespace tobrin::test
