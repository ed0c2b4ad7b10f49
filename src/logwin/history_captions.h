#pragma once
// What the history menu shows: entry k (1 to 20) shows history slot k − 1.
#include <QString>

namespace tobrin {

// "&" + access digit + " " + the database's name: the digit is k for the first nine
// entries and "0" for all later ones; the name is the path without its extension, relative
// to the data folder when the path contains it (letter case ignored).
QString history_caption(int k, const QString& path, const QString& data_folder);

// Slot i (0-based) is shown when it holds a path and lies within the first `shown_count`
// entries (the options' number of history entries shown).
bool history_entry_shown(int slot, const QString& path, int shown_count);

}  // namespace tobrin
