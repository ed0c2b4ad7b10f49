#include "platform/ui/color_dialog.h"

#include <QColorDialog>

#include "platform/ui/colors.h"

namespace tobrin {

int32_t pick_color(QWidget* parent, int32_t start) {
    QColorDialog dialog(color_from_bgr(start), parent);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    // The same dialog on every desktop, and one a test can answer.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return start;
    return bgr_from_color(dialog.selectedColor());
}

}  // namespace tobrin
