/*
 * Loads and saves all persisted settings by calling the readers and writers of the store,
 * tobrin.ini and tobrin2.ini in a fixed order. tobrin.ini is read after the store, so its top and
 * left win. History clean-up and position clamping run last, on the merged values.
 */
#include "app/settings.h"

#include "app/history.h"
#include "app/options_record_file.h"
#include "app/settings_store.h"
#include "app/settings_text_file.h"
#include "platform/paths.h"

namespace tobrin {

void settings_load(SettingRec& setting_rec, OptionRec& option_rec, QSettings& store,
                   const AppFolders& folders, ScreenSize screen,
                   const std::function<bool(const QString&)>& exists) {
    read_settings_store(store, folders, setting_rec);
    read_settings_text_file(app_path(AppPart::SettingsFile, folders), setting_rec);
    read_options_file(app_path(AppPart::OptionsFile, folders), option_rec);
    // A missing options file leaves initialised at 0, so the defaults go in. A partial read that
    // already got initialised = 1 keeps the fields it read and skips the defaults.
    if (option_rec.initialised == 0) options_init(option_rec);
    history_clean_up(setting_rec.history, exists);
    clamp_window_position(setting_rec, screen);
}

void settings_load(SettingRec& setting_rec, OptionRec& option_rec, QSettings& store,
                   const AppFolders& folders, ScreenSize screen) {
    settings_load(setting_rec, option_rec, store, folders, screen,
                  [](const QString& path) { return tobrin::file_exists(path); });
}

bool settings_save(const SettingRec& setting_rec, const OptionRec& option_rec, QSettings& store,
                   const AppFolders& folders) {
    // All three writes run before their results are combined, so one failure does not stop the
    // other two.
    const bool store_ok = write_settings_store(store, setting_rec);
    const bool text_ok =
        write_settings_text_file(app_path(AppPart::SettingsFile, folders), setting_rec);
    const bool options_ok = write_options_file(app_path(AppPart::OptionsFile, folders), option_rec);
    return store_ok && text_ok && options_ok;
}

void clamp_window_position(SettingRec& setting_rec, ScreenSize screen) {
    // These tests run before the negative checks. With a screen height of 9000, a top of 12000
    // becomes 0, while a top of exactly 9000 is kept.
    if (setting_rec.top > screen.height) setting_rec.top = 0;
    if (setting_rec.left > screen.width) setting_rec.left = 0;
    if (setting_rec.top < 0) setting_rec.top = 0;
    if (setting_rec.left < 0) setting_rec.left = 0;
}

}  // namespace tobrin
