// The settings text file as the program meets it at start: read over the settings it had,
// the history cleaned up and a database added to it. What is written back reads back as
// the same bytes.
#include <cstdint>

#include "app/history.h"
#include "app/settings.h"
#include "app/settings_text_file.h"
#include "support/fuzz_check.h"

using namespace tobrin;

namespace {

bool packed(const History& history) {
    bool empty_seen = false;
    for (const QString& slot : history) {
        if (slot.isEmpty())
            empty_seen = true;
        else if (empty_seen)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SettingRec settings;
    settings.top = 1200;
    settings.left = 900;
    decode_settings_text(bytes, settings);

    const QByteArray written = encode_settings_text(settings);
    SettingRec again;
    decode_settings_text(written, again);
    FUZZ_CHECK(encode_settings_text(again) == written);

    // Whether a file exists is a function of its name here, so the run is repeatable.
    history_clean_up(settings.history, [](const QString& path) { return path.size() % 3 != 0; });
    FUZZ_CHECK(packed(settings.history));
    clamp_window_position(settings, ScreenSize{19200, 14400});
    FUZZ_CHECK(settings.top >= 0 && settings.top <= 14400);
    FUZZ_CHECK(settings.left >= 0 && settings.left <= 19200);

    int current = -1;
    const QString opened = settings.history[1].isEmpty() ? QStringLiteral("/data/ログ.mdb")
                                                         : settings.history[1].toUpper();
    history_add(settings.history, current, opened);
    FUZZ_CHECK(settings.history[0] == opened && current == 0);
    FUZZ_CHECK(packed(settings.history));
    return 0;
}
