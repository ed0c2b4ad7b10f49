#pragma once
// The cutting as the format editor's step test shows it, one piece at a time: the same rules
// as log creation's cutting (start marker, the delimiter cycle, a text without 区切り1 gives
// no message, the last piece of the text runs to its end), but giving the place of each
// piece instead of processing it.
#include <QString>
#include <array>
#include <optional>

namespace tobrin {

struct WalkPiece {
    qsizetype start = 0;   // 0-based position of the piece in the text
    qsizetype length = 0;  // characters
    int delimiter = 1;     // 1..7: the 区切り that opens the piece
};

class FormatWalk {
  public:
    // `delimiters` are 区切り1 … 区切り7 as typed ("{ENTER}" stands for a carriage return);
    // `start_marker` is 区切り0, taken as it is. `text` has CR LF line ends.
    FormatWalk(QString text, const QString& start_marker, const std::array<QString, 7>& delimiters);

    // The next piece, or nothing when the cutting has ended.
    std::optional<WalkPiece> next();

  private:
    int next_slot(int slot) const;

    QString m_text;
    std::array<QString, 7> m_delimiters;
    qsizetype m_position = -1;  // where the next piece starts; -1 when the walk has ended
    int m_slot = 0;             // the slot whose delimiter was passed last
};

}  // namespace tobrin
