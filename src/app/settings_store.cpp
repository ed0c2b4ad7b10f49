/*
 * Reads and writes SettingRec fields in the "Window" group of a per-user QSettings store.
 * for_each_setting names each key, field and default once. Reading passes lambdas that fill each
 * field from the store or from its default; writing passes lambdas that store each field as text.
 * The history is not among these keys.
 */
#include "app/settings_store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <limits>
#include <type_traits>

#include "app/settings_encoding.h"
#include "platform/paths.h"

namespace tobrin {

namespace {

const QString group = QStringLiteral("Window");

// The one list of keys, in the order they are read and written, with their defaults.
// `text` and `number` are called with (key, field, default).
template <typename Rec, typename TextFn, typename NumberFn>
void for_each_setting(Rec& rec, const AppFolders& folders, TextFn text, NumberFn number) {
    text(QStringLiteral("DataHld"), rec.DataHld, app_path(AppPart::DataFolder, folders));
    text(QStringLiteral("TensouHld"), rec.TensouHld, app_path(AppPart::TransferFolder, folders));
    text(QStringLiteral("HomeADR"), rec.HomeADR, default_home_address);
    number(QStringLiteral("left"), rec.left, 0);
    number(QStringLiteral("top"), rec.top, 0);
    number(QStringLiteral("width"), rec.width, 0);
    number(QStringLiteral("height"), rec.height, 0);
    number(QStringLiteral("fontsz"), rec.fontsz, 1);
    number(QStringLiteral("treeWidth"), rec.treeWidth, 1800);
    number(QStringLiteral("treeDSP"), rec.treeDSP, 1);
    number(QStringLiteral("searchIndex"), rec.searchIndex, 1);
    // These are the keys DBGlidwidth0 to DBGlidwidth9, one for each data-sheet column.
    for (int i = 0; i < grid_column_count; ++i)
        number(QStringLiteral("DBGlidwidth") + QString::number(i), rec.DBGlidwidth[i], 1500);
}

}  // namespace

QString settings_app_name() {
    if (!QCoreApplication::instance()) return QStringLiteral("tobrin");
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

std::unique_ptr<QSettings> open_settings_store(const QString& app_name) {
    // The same name serves as both organization and application.
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, app_name,
                                       app_name);
}

void read_settings_store(QSettings& store, const AppFolders& folders, SettingRec& setting_rec) {
    store.beginGroup(group);
    for_each_setting(
        setting_rec, folders,
        [&](const QString& key, QString& field, const QString& default_value) {
            // A key that is present is taken as text without any check, even when it is empty.
            field = store.contains(key) ? store.value(key).toString() : default_value;
        },
        [&](const QString& key, auto& field, int default_value) {
            using Field = std::remove_reference_t<decltype(field)>;
            // The default goes in first, so a present value that does not parse or is out of the
            // field's range also ends at the default; e.g. treeWidth "abc" gives 1800, and fontsz
            // "300" gives 1 because fontsz is 8-bit unsigned.
            field = static_cast<Field>(default_value);
            if (!store.contains(key)) return;
            const auto number = parse_setting_number(store.value(key).toString());
            if (number && *number >= std::numeric_limits<Field>::min() &&
                *number <= std::numeric_limits<Field>::max())
                field = static_cast<Field>(*number);
        });
    store.endGroup();
}

bool write_settings_store(QSettings& store, const SettingRec& setting_rec) {
    store.beginGroup(group);
    // An empty AppFolders is enough here because the writing lambdas ignore their third argument.
    for_each_setting(
        setting_rec, AppFolders(),
        [&](const QString& key, const QString& field, const QString&) {
            store.setValue(key, field);
        },
        [&](const QString& key, const auto& field, int) {
            // Numbers are stored as decimal text, which parse_setting_number accepts when they are
            // read back.
            store.setValue(key, QString::number(field));
        });
    store.endGroup();
    store.sync();
    // sync runs before status is checked, so a failed write shows in the result.
    return store.status() == QSettings::NoError;
}

}  // namespace tobrin
