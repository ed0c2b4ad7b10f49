#pragma once
// Line reflow: rewraps a text to a number of full-width characters per line.
#include <QString>

namespace tobrin {

// Values of cut_flags (callers pass 0 or both).
namespace reflow_cut {
constexpr int none = 0;
constexpr int tabs = 1;    // remove every tab
constexpr int spaces = 2;  // remove every half-width and full-width space
constexpr int blanks = tabs | spaces;
}  // namespace reflow_cut

// Joins the lines of a paragraph (a CR LF not preceded by "。", "｡" or "」" and followed by
// at least three characters), removes blanks by cut_flags, and breaks the text again with
// CR LF so that no line takes more than 2 × width columns of code page 932 (two for a
// double-byte character, one otherwise). A blank in the last position and a blank that
// opens a joined line stay. Linear in the length of the text.
// width must be at least 1 (callers pass 2 or more); a smaller width returns the text as is.
QString reflow_text(const QString& text, int width, int cut_flags);

}  // namespace tobrin
