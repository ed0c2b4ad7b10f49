#pragma once
// settings_load and settings_save: SettingRec from the settings store and tobrin.ini,
// OptionRec from tobrin2.ini, all read once at start and written at exit.
#include <QSettings>
#include <QString>
#include <cstdint>
#include <functional>

#include "app/options_record.h"
#include "app/setting_rec.h"
#include "platform/paths.h"

namespace tobrin {

// The screen's size in twips, for keeping the main window on the screen.
struct ScreenSize {
    int32_t width = 0;
    int32_t height = 0;
};

// tobrin.ini and tobrin2.ini are where app_path puts them among `folders`.
//
// Reads the store (missing keys take their defaults), then tobrin.ini (its top and left win
// over the store's) and tobrin2.ini (the defaults when it was never written); drops history
// paths whose file does not exist, packing the rest; puts a position off the screen at 0.
// Nothing is reported: what cannot be read keeps its default or the value it had.
void settings_load(SettingRec& setting_rec, OptionRec& option_rec, QSettings& store,
                   const AppFolders& folders, ScreenSize screen,
                   const std::function<bool(const QString&)>& exists);
void settings_load(SettingRec& setting_rec, OptionRec& option_rec, QSettings& store,
                   const AppFolders& folders, ScreenSize screen);

// Writes the store, tobrin.ini and tobrin2.ini. A failed write is passed over (the run is
// ending); false when any of the three failed.
bool settings_save(const SettingRec& setting_rec, const OptionRec& option_rec, QSettings& store,
                   const AppFolders& folders);

// Position clamping: top beyond the screen's height, left beyond its width, and negative
// values become 0.
void clamp_window_position(SettingRec& setting_rec, ScreenSize screen);

}  // namespace tobrin
