/*
 * Gives the data sheet's column fields and each column's width: saved values with defaults for ID
 * and 内容, Flg and DelFlag hidden, and a floor of 180 twips elsewhere.
 */
#include "logwin/column_widths.h"

#include <cmath>

#include "db/log_schema.h"
#include "platform/text_compare.h"
#include "platform/vb_numbers.h"

namespace tobrin {

const QStringList& data_sheet_fields() {
    using namespace log_schema;
    // Built once on the first call; its order is the column order.
    static const QStringList fields = {field_id(),     field_board(),  field_subject(),
                                       field_number(), field_poster(), field_from(),
                                       field_date(),   field_body(),   field_flag()};
    return fields;
}

ColumnWidth column_width(const QString& caption, int32_t saved) {
    ColumnWidth column;
    column.twips = saved;
    if (text_equal(caption, log_schema::field_id())) {
        column.locked = true;
        if (saved == unsaved_column_width) column.twips = 720;
    } else if (text_equal(caption, log_schema::field_body())) {
        if (saved == unsaved_column_width) column.twips = 8895;
    } else if (text_equal(caption, log_schema::field_flag()) ||
               text_equal(caption, QStringLiteral("DelFlag"))) {
        // Practically no width (0.01 twips), whatever was saved.
        column.twips = 0;
        column.hidden = true;
    } else if (saved < min_column_width) {
        column.twips = min_column_width;
    }
    return column;
}

int32_t resized_column_width(double twips) {
    // Half-even: 1234.5 keeps 1234 and 1235.5 becomes 1236; anything that rounds below 180 becomes
    // 180.
    const double rounded = round_half_even(twips);
    return rounded < min_column_width ? min_column_width : static_cast<int32_t>(rounded);
}

}  // namespace tobrin
