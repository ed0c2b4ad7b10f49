#include "logmake/log_cutting.h"

#include <stdexcept>

namespace tobrin {

namespace {
// Cuts [from, to) for slot s and processes it (to < 0: up to the end of the text).
void take_piece(const QString& text, qsizetype from, qsizetype to, int s, PieceTable& table,
                const DateContext& dates, CutState& state) {
    PieceSlot& slot = table.entries[s];
    if (slot.field.isEmpty()) return;
    state.slot = s;
    const QStringView cut =
        to < 0 ? QStringView(text).sliced(from) : QStringView(text).sliced(from, to - from);
    // Copied without the blanks process_piece would drop; a piece of blanks only is copied
    // whole, for its field to judge.
    const QStringView kept = without_blanks(cut);
    state.piece = (kept.isEmpty() ? cut : kept).toString();
    process_piece(state.piece, slot.field, state.keys, dates);
    slot.piece = state.piece;
}
}  // namespace

CutEnd cut_log(const QString& text, PieceTable& table, const DateContext& dates,
               const CutHandlers& handlers, CutState& state) {
    const QString& first = table.entries[0].delimiter;
    if (first.isEmpty()) throw std::invalid_argument("cut_log: the first delimiter is empty");
    state = CutState();

    qsizetype p = 0;  // 0-based index of the next character to cut
    if (!table.start_marker.isEmpty()) {
        const qsizetype m = text.indexOf(table.start_marker);
        if (m >= 0) p = m + table.start_marker.size();
    }
    const qsizetype start = text.indexOf(first, p);
    if (start < 0) return CutEnd::TextEnded;  // not one message in this text
    p = start + first.size();

    int c = 0;  // the slot whose delimiter was passed last
    bool ended = false;
    while (!ended) {
        const int s = c;
        const int n = table.next_slot(c);
        const QString& delimiter = table.entries[n].delimiter;
        const qsizetype i = text.indexOf(delimiter, p);
        if (i < 0) {
            ended = true;
            // The last message has no next 区切り1: its last piece is the rest of the text.
            // A message broken off in the middle of its cycle is dropped.
            if (n == 0) take_piece(text, p, -1, s, table, dates, state);
        } else {
            take_piece(text, p, i, s, table, dates, state);
            p = i + delimiter.size();
        }
        c = n;
        if (c == 0) {
            const bool stop = handlers.message(table, state.keys, ended ? 0 : p + 1);
            state.keys = DupKeys();
            // A stop after the text's last message leaves nothing undone.
            if (stop && !ended) return CutEnd::Stopped;
        }
        // Pending events run after the last piece too; a stop then has nothing left to stop.
        if (handlers.piece_done && handlers.piece_done() && !ended) return CutEnd::Stopped;
    }
    return CutEnd::TextEnded;
}

}  // namespace tobrin
