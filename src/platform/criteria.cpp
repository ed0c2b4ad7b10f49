#include "platform/criteria.h"

namespace tobrin {

QString before_line_end(const QString& text) {
    const qsizetype cr = text.indexOf(QChar(13));
    return cr < 0 ? text : text.left(cr);
}

QString quote_criteria(const QString& text) {
    QString kept = before_line_end(text);
    // QString::replace scans on after each inserted pair, so every apostrophe is doubled once.
    kept.replace(QChar(u'\''), QStringLiteral("''"));
    return kept;
}

}  // namespace tobrin
