#include "logwin/column_widths.h"

#include <cmath>

#include "platform/text_compare.h"
#include "platform/vb_numbers.h"

namespace tobrin {

const QStringList& data_sheet_fields() {
    static const QStringList fields = {
        QStringLiteral("ID"),     QStringLiteral("BBS"),    QStringLiteral("題名"),
        QStringLiteral("番号"),   QStringLiteral("投稿者"), QStringLiteral("フロム"),
        QStringLiteral("投稿日"), QStringLiteral("内容"),   QStringLiteral("Flg")};
    return fields;
}

ColumnWidth column_width(const QString& caption, int32_t saved) {
    ColumnWidth column;
    column.twips = saved;
    if (text_equal(caption, QStringLiteral("ID"))) {
        column.locked = true;
        if (saved == unsaved_column_width) column.twips = 720;
    } else if (text_equal(caption, QStringLiteral("内容"))) {
        if (saved == unsaved_column_width) column.twips = 8895;
    } else if (text_equal(caption, QStringLiteral("Flg")) ||
               text_equal(caption, QStringLiteral("DelFlag"))) {
        column.hidden = true;
    } else if (saved < min_column_width) {
        column.twips = min_column_width;
    }
    return column;
}

int32_t resized_column_width(double twips) {
    const double rounded = round_half_even(twips);
    return rounded < min_column_width ? min_column_width : static_cast<int32_t>(rounded);
}

}  // namespace tobrin
