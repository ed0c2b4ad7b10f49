#pragma once
// The browse menu's entries without the menu: one per format of the board list that has an
// address, captioned "&1. name" … "&9. name", then "&0. name" for the tenth and later; a
// click finds the format again by the name in its caption and opens its address.
#include <QString>
#include <QStringList>
#include <optional>

namespace tobrin {

class Recordset;

// The captions of build_browse_menu, from the board list (Combo1's entries in list order,
// the empty entry first) and format_rs. A format counts when its address is greater than
// a single space under text comparison (so an empty or Null address does not).
QStringList browse_menu_captions(const QStringList& board_list, Recordset& format_rs);

// The format name of a caption: what follows its first space.
QString browse_caption_name(const QString& caption);

// The address a click on the caption opens: that of the first format with the caption's
// name; nothing when there is none or its address is empty or Null.
std::optional<QString> browse_address(Recordset& format_rs, const QString& caption);

}  // namespace tobrin
