/*
 * Registers fallback font lists for the two Japanese family names the windows ask for, so Qt can
 * try the listed system families in turn when a named family is missing.
 */
#include "app/ui/app_fonts.h"

#include <QFont>

namespace tobrin {

// The list runs from named Japanese fonts to the generic monospace family, which comes last.
QStringList fixed_pitch_japanese_families() {
    return {QStringLiteral("MS Gothic"),    QStringLiteral("IPAGothic"),
            QStringLiteral("IPAゴシック"),  QStringLiteral("Noto Sans Mono CJK JP"),
            QStringLiteral("Takao Gothic"), QStringLiteral("VL Gothic"),
            QStringLiteral("Osaka−等幅"),   QStringLiteral("Osaka-Mono"),
            QStringLiteral("monospace")};
}

void install_font_fallbacks() {
    QFont::insertSubstitutions(ms_gothic, fixed_pitch_japanese_families());
    // The proportional list ends in the generic sans-serif family in the same way.
    QFont::insertSubstitutions(ms_pgothic,
                               {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                QStringLiteral("IPA Pゴシック"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("Takao PGothic"), QStringLiteral("VL PGothic"),
                                QStringLiteral("Osaka"), QStringLiteral("sans-serif")});
}

}  // namespace tobrin
