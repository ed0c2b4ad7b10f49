#pragma once
// The data sheet's columns: their fields (captions equal), the widths they take from the
// saved slots, and the width a column resized by the user keeps.
#include <QStringList>
#include <cstdint>

namespace tobrin {

// ID, BBS, 題名, 番号, 投稿者, フロム, 投稿日, 内容, Flg: caption and field of each column.
const QStringList& data_sheet_fields();

constexpr int32_t unsaved_column_width = 1500;  // what a slot never saved reads as
constexpr int32_t min_column_width = 180;

struct ColumnWidth {
    int32_t twips = 0;
    bool locked = false;  // the column takes no edits
    bool hidden = false;  // practically invisible, whatever was saved
};

// apply_column_widths for the column with this caption and saved slot (twips). The
// unsaved value 1500 stands for a width never chosen: ID then starts at 720 and 内容 at
// 8895. Flg and DelFlag are hidden, 0 wide; other columns are at least 180 wide.
ColumnWidth column_width(const QString& caption, int32_t saved);

// ColResize: the width a column dragged to this many twips keeps (rounded, at least 180).
int32_t resized_column_width(double twips);

}  // namespace tobrin
