/*
 * Applies log creation's identification rule to plain format values and puts each outcome into
 * words. Recognition and explanation share identify and first_line_of, so the stated reason agrees
 * with the format chosen.
 */
#include "format/format_recognition.h"

namespace tobrin {

QStringView first_line_of(const QString& text) {
    const qsizetype cr = text.indexOf(QLatin1Char('\r'));
    // A view into text, valid only while text lives: "ab\r\ncd" gives "ab".
    return cr < 0 ? QStringView(text) : QStringView(text).left(cr);
}

int recognise_format(const std::vector<FormatValues>& formats, const QString& text) {
    // A text without CR is refused before any format is tried.
    if (!text.contains(QLatin1Char('\r'))) return -1;
    const QStringView first_line = first_line_of(text);
    for (size_t i = 0; i < formats.size(); ++i)
        if (formats[i].has_delimiters() &&
            identify(formats[i].identifying_texts(), text, first_line).matched())
            return static_cast<int>(i);
    return -1;
}

QString explain_identification(const Identification& identification) {
    const QString quoted = QStringLiteral("識別名「") + identification.name + QStringLiteral("」");
    switch (identification.place) {
        case IdentificationPlace::NoName:
            return QStringLiteral("識別名がありません（識別名もBBS名称も空白です）。");
        case IdentificationPlace::FirstLine:
            return quoted + QStringLiteral("が1行目と一致します。");
        case IdentificationPlace::Tail:
            return quoted + QStringLiteral("が末尾100文字の中にあります。");
        case IdentificationPlace::Head:
            return quoted + QStringLiteral("が最初の区切りの前にあります。");
        case IdentificationPlace::Nowhere:
            break;
    }
    // When delimiter 1 is absent from the text, the search before the first delimiter could not
    // run, and the message says so.
    if (!identification.first_delimiter_found)
        return quoted + QStringLiteral(
                            "は1行目にも末尾100文字にもありません（区切り1がテキストに"
                            "ないため、最初の区切りの前は探せません）。");
    return quoted +
           QStringLiteral("は1行目にも、末尾100文字にも、最初の区切りの前にもありません。");
}

QString explain_identification(const FormatValues& format, const QString& text) {
    return explain_identification(identify(format.identifying_texts(), text, first_line_of(text)));
}

}  // namespace tobrin
