#pragma once
// SettingRec: the settings persisted between runs in the settings store and tobrin.ini.
#include <QString>
#include <array>
#include <cstdint>

namespace tobrin {

constexpr int history_size = 20;       // recent databases kept
constexpr int grid_column_count = 10;  // data-sheet column widths kept

// Paths of recently opened databases, most recent first; "" marks a free slot.
using History = std::array<QString, history_size>;

struct SettingRec {
    int32_t top = 0;        // main window top, twips
    int32_t left = 0;       // main window left, twips
    int32_t width = 0;      // kept and written back unchanged
    int32_t height = 0;     // kept and written back unchanged
    int32_t treeWidth = 0;  // folder tree width, twips
    int32_t treeDSP = 0;    // 0 = folder tree hidden, other = shown
    // Data-sheet column widths by column index, twips.
    std::array<int32_t, grid_column_count> DBGlidwidth{};
    History history;          // slot 0 = the database re-opened at the next start
    uint8_t fontsz = 0;       // kept and written back unchanged
    QString HomeADR;          // address of the support web page
    QString TensouHld;        // transfer folder: captured logs waiting for continuous processing
    QString DataHld;          // data folder: where log databases live
    int32_t searchIndex = 1;  // 0 = no full-text index: searches read every message
    friend bool operator==(const SettingRec&, const SettingRec&) = default;
};

}  // namespace tobrin
