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

// Groups the lines of a text that comes in parts, each part as it comes: every line end
// (CR LF, a lone CR or LF, a paragraph separator) becomes U+2028 within a block and LF where
// a block closes, at the first line end after block_chars characters. A CR LF split between
// two parts is one line end. Parts are rewritten in place when they are not shared.
//
// A text that holds a line separator of its own is not grouped, as its separators could not
// be told from those that join lines: where the first one shows, grouping stops, and from
// there on every part comes back with line ends of their own kind; the grouped_chars()
// characters given back before it are then to be read as ungrouped (their U+2028 as line
// ends).
class LineGrouper {
  public:
    explicit LineGrouper(qsizetype block_chars = line_group_chars) : m_block_chars(block_chars) {}

    QString group(QString part);
    // False once a line separator of the text's own was met.
    bool grouped() const { return m_grouped; }
    // Characters given back while grouping: all of them while grouped() holds.
    qsizetype grouped_chars() const { return m_grouped_chars; }

  private:
    qsizetype m_block_chars;
    qsizetype m_in_block = 0;  // characters since the current block began
    bool m_after_cr = false;   // the previous part ended with a CR
    bool m_grouped = true;
    qsizetype m_grouped_chars = 0;
};

// A pane's raw text (its blocks joined by U+2029) with every line end CR LF: each block end
// and, when the lines were grouped, each U+2028. Every other character stays as it is.
QString text_with_crlf(QStringView raw, bool grouped);

}  // namespace tobrin
