#pragma once
// The cutting loop: walks a captured text with the delimiters of a piece table and hands
// over each complete message. Storing, progress and the stop request are the caller's.
#include <QString>
#include <cstdint>
#include <functional>

#include "logmake/piece_processing.h"

namespace tobrin {

struct CutHandlers {
    // A complete message: the pieces are in the table, the keys in `keys`. `position` is
    // the 1-based position where the next message starts (0 at the end of the text).
    // Returns true to stop the run after it (after the last message the text has ended).
    std::function<bool(const PieceTable& table, const DupKeys& keys, int64_t position)> message;
    // After every piece (pending events run here). Returns true to stop the run; the
    // message being built is then dropped.
    std::function<bool()> piece_done;
};

// Stopped only when a stop left part of the text uncut.
enum class CutEnd { TextEnded, Stopped };

// Where the loop is, for the error message of a failure raised by a handler or by the
// processing of a piece.
struct CutState {
    int slot = -1;  // slot of the piece being processed; -1 before the first
    QString piece;  // its text as far as it was processed
    DupKeys keys;   // keys of the message being built
};

// Cuts `text` (line ends CR LF). A text in which the first delimiter never occurs gives no
// message. The last piece of the last message runs to the end of the text. The table's
// slot 0 must have a delimiter. Failures (EngineError) propagate; `state` then tells where.
CutEnd cut_log(const QString& text, PieceTable& table, const DateContext& dates,
               const CutHandlers& handlers, CutState& state);

}  // namespace tobrin
