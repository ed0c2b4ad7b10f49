#pragma once
// Lines held several to a block of the Editor's text pane. A text document spends most of a
// load on its blocks, one per line, so a result list of hundreds of thousands of lines took
// seconds to show; joined by the line separator U+2028, which the pane shows as a line break,
// a few thousand characters of lines make one block instead.
#include <QString>
#include <QStringView>

namespace tobrin {

// Characters after which a block is closed at the next line end: small enough that laying
// out a block on screen or after a key press stays quick.
constexpr qsizetype line_group_chars = 2048;

// True when the text holds a line separator of its own: such a text is not grouped, as its
// separators could not be told from those that join lines.
bool holds_line_separator(QStringView text);

// The text with every line end (CR LF, a lone CR or LF, a paragraph separator) made U+2028
// within a block and LF where a block closes: a block is closed at the first line end after
// block_chars characters. Written in place when the text is not shared.
QString grouped_lines(QString text, qsizetype block_chars = line_group_chars);

// A pane's raw text (its blocks joined by U+2029) with every line end CR LF: each block end
// and, when the lines were grouped, each U+2028. Every other character stays as it is.
QString text_with_crlf(QStringView raw, bool grouped);

}  // namespace tobrin
