#include "app/settings.h"

#include "app/history.h"
#include "app/options_record_file.h"
#include "app/settings_store.h"
#include "app/settings_text_file.h"
#include "platform/paths.h"

namespace tobrin {

QString settings_text_file_path(const QString& folder) {
    return with_trailing_separator(folder) + QStringLiteral("tobrin.ini");
}

QString options_file_path(const QString& folder) {
    return with_trailing_separator(folder) + QStringLiteral("tobrin2.ini");
}

void settings_load(SettingRec& setting_rec, OptionRec& option_rec, QSettings& store,
                   const QString& folder, ScreenSize screen,
                   const std::function<bool(const QString&)>& exists) {
    read_settings_store(store, folder, setting_rec);
    read_settings_text_file(settings_text_file_path(folder), setting_rec);
    read_options_file(options_file_path(folder), option_rec);
    if (option_rec.initialised == 0) options_init(option_rec);
    history_clean_up(setting_rec.history, exists);
    clamp_window_position(setting_rec, screen);
}

void settings_load(SettingRec& setting_rec, OptionRec& option_rec, QSettings& store,
                   const QString& folder, ScreenSize screen) {
    settings_load(setting_rec, option_rec, store, folder, screen,
                  [](const QString& path) { return tobrin::file_exists(path); });
}

bool settings_save(const SettingRec& setting_rec, const OptionRec& option_rec, QSettings& store,
                   const QString& folder) {
    const bool store_ok = write_settings_store(store, setting_rec);
    const bool text_ok = write_settings_text_file(settings_text_file_path(folder), setting_rec);
    const bool options_ok = write_options_file(options_file_path(folder), option_rec);
    return store_ok && text_ok && options_ok;
}

void clamp_window_position(SettingRec& setting_rec, ScreenSize screen) {
    if (setting_rec.top > screen.height) setting_rec.top = 0;
    if (setting_rec.left > screen.width) setting_rec.left = 0;
    if (setting_rec.top < 0) setting_rec.top = 0;
    if (setting_rec.left < 0) setting_rec.left = 0;
}

}  // namespace tobrin
