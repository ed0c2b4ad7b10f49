#pragma once
// The piece table of a log creation run and the normalisation of each cut piece.
#include <QDate>
#include <QString>
#include <array>

namespace tobrin {

constexpr int piece_slots = 7;

struct PieceSlot {
    QString delimiter;  // "{ENTER}" already a carriage return; "" = the slot is unused
    QString field;      // field of table ログ that receives the piece; "" = not stored
    QString piece;      // kept from message to message until overwritten
};

struct PieceTable {
    QString start_marker;  // 区切り0: everything up to and including it is skipped
    std::array<PieceSlot, piece_slots> entries;

    // The slot whose delimiter is looked for after slot c's: c + 1 while it has one,
    // else slot 0 (slots behind a gap are never used).
    int next_slot(int c) const {
        return c + 1 < piece_slots && !entries[c + 1].delimiter.isEmpty() ? c + 1 : 0;
    }
};

// The keys of the duplicate test for the message being built.
struct DupKeys {
    QString date;     // key 1: "yyyy/mm/dd h:n:ss" after the year correction
    QString subject;  // key 2
    QString poster;   // key 3
};

// What the date normalisation needs to know of the run.
struct DateContext {
    QDate base_date;  // a date after this day is put one year back
    QDate today;      // the year of a date written without one
};

// Removes blanks: sides bit 1 leading, bit 2 trailing. A blank is any character up to
// U+0020 (space, tab, CR, LF, other controls) or the ideographic space U+3000.
QString trim_blanks(const QString& text, int sides);
// The text without its leading and trailing blanks.
QStringView without_blanks(QStringView text);

// Normalises a cut piece for its field and sets the matching key. `piece` is changed in
// place, so after a failure it shows the text that failed. EngineError 13 for a date piece
// that is not a date, 5 for a weekday bracket with fewer than two characters after it.
void process_piece(QString& piece, const QString& field, DupKeys& keys, const DateContext& dates);

}  // namespace tobrin
