#pragma once
// The per-user settings store: group "Window" of QSettings, one decimal or path text per key.
#include <QSettings>
#include <QString>
#include <memory>

#include "app/setting_rec.h"
#include "platform/paths.h"

namespace tobrin {

// The support page address used when the store has none.
inline const QString default_home_address = QStringLiteral("https://tobrin.example/");

// The store's application name: the executable's file name without extension ("tobrin"
// when there is no application object).
QString settings_app_name();

// The user's settings store for that application name (a QSettings of the native format).
std::unique_ptr<QSettings> open_settings_store(const QString& app_name = settings_app_name());

// Reads every key into setting_rec; a missing key, or a number that is not a decimal in its
// field's range, takes the default. The folder defaults are the data and transfer folders
// among `folders` (app_path).
void read_settings_store(QSettings& store, const AppFolders& folders, SettingRec& setting_rec);

// Writes every key, numbers as decimal text; false when the store could not be written.
bool write_settings_store(QSettings& store, const SettingRec& setting_rec);

}  // namespace tobrin
