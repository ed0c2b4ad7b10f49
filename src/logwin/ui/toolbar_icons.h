#pragma once
// The pictures of the Log window's toolbar, drawn by the program itself so they stay
// sharp at any scale. Keyed like the toolbar's buttons.
#include <QIcon>
#include <QString>

namespace tobrin {

// The picture for a toolbar key ("start", "serchw", "folder", ...); letter case is
// ignored. An unknown key gives a null icon.
QIcon toolbar_icon(const QString& key);

}  // namespace tobrin
