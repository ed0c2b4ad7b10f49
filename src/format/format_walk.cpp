#include "format/format_walk.h"

#include "logmake/format_identification.h"

namespace tobrin {

FormatWalk::FormatWalk(QString text, const QString& start_marker,
                       const std::array<QString, 7>& delimiters)
    : m_text(std::move(text)) {
    for (size_t k = 0; k < delimiters.size(); ++k)
        m_delimiters[k] = expand_delimiter(delimiters[k]);
    // An empty 区切り1 is found everywhere: the cutting would never advance.
    if (m_delimiters[0].isEmpty()) return;
    qsizetype p = 0;
    if (!start_marker.isEmpty()) {
        const qsizetype m = m_text.indexOf(start_marker);
        if (m >= 0) p = m + start_marker.size();
    }
    const qsizetype first = m_text.indexOf(m_delimiters[0], p);
    if (first >= 0) m_position = first + m_delimiters[0].size();
}

int FormatWalk::next_slot(int slot) const {
    const int n = slot < 6 ? slot + 1 : 0;
    return m_delimiters[n].isEmpty() ? 0 : n;
}

std::optional<WalkPiece> FormatWalk::next() {
    if (m_position < 0) return std::nullopt;
    const int s = m_slot;
    const int n = next_slot(s);
    const QString& delimiter = m_delimiters[n];
    const qsizetype i = m_text.indexOf(delimiter, m_position);
    WalkPiece piece{m_position, 0, s + 1};
    if (i < 0) {
        // The last message's last piece runs to the end; a message broken off in the
        // middle of its cycle is not cut.
        m_position = -1;
        if (n != 0) return std::nullopt;
        piece.length = m_text.size() - piece.start;
        return piece;
    }
    piece.length = i - piece.start;
    m_position = i + delimiter.size();
    m_slot = n;
    return piece;
}

}  // namespace tobrin
