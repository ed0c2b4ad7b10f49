#include "platform/criteria.h"

namespace tobrin {

QString quote_criteria(const QString& text) {
    const qsizetype cr = text.indexOf(QChar(13));
    QString kept = cr < 0 ? text : text.left(cr);
    // QString::replace scans on after each inserted pair, so every apostrophe is doubled once.
    kept.replace(QChar(u'\''), QStringLiteral("''"));
    return kept;
}

}  // namespace tobrin
