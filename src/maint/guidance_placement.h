#pragma once
// Where the file chooser puts a guidance box, in twips of the dialog's inner area.
#include <QPoint>
#include <QSize>

namespace tobrin {

// Centred on the anchor horizontally, 360 twips below it, or 360 twips above it when below
// would start past the inner area's height.
QPoint guidance_top_left(QPoint anchor, QSize box, int inner_height);

}  // namespace tobrin
