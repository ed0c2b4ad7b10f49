#pragma once
// Fonts the windows name that today's desktops do not have: "ＭＳ ゴシック" (fixed pitch) and
// "ＭＳ Ｐゴシック" (proportional) fall back to the system's Japanese fonts, so Japanese text
// never shows as empty boxes and logs keep their columns.
#include <QString>
#include <QStringList>

namespace tobrin {

inline const QString ms_gothic = QStringLiteral("ＭＳ ゴシック");
inline const QString ms_pgothic = QStringLiteral("ＭＳ Ｐゴシック");

// The fixed-pitch Japanese families tried in order for "ＭＳ ゴシック".
QStringList fixed_pitch_japanese_families();

// Registers the substitutions with Qt; call once the application object exists.
void install_font_fallbacks();

}  // namespace tobrin
