// Line reflow against its own promises: no character is lost but the blanks it was asked
// to cut and the line breaks it joined, and no line is wider than the width, unless it
// holds one character alone.
#include <cstdint>

#include "editor/reflow.h"
#include "platform/cp932.h"
#include "support/fuzz_check.h"

using namespace tobrin;

namespace {

bool is_cut_blank(QChar c, int cut_flags) {
    if (c == u'\t') return (cut_flags & reflow_cut::tabs) != 0;
    if (c == u' ' || c == u'\u3000') return (cut_flags & reflow_cut::spaces) != 0;
    return false;
}

QString kept_characters(const QString& text, int cut_flags) {
    QString kept;
    for (QChar c : text)
        if (c != u'\r' && c != u'\n' && !is_cut_blank(c, cut_flags)) kept += c;
    return kept;
}

// Lines end at CR LF, a lone CR or a lone LF; each takes 2 × width columns at most.
void check_line_widths(const QString& text, int width) {
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
        const QString line = text.mid(start, i - start);
        const bool one_character =
            line.size() == 1 ||
            (line.size() == 2 && line[0].isHighSurrogate() && line[1].isLowSurrogate());
        if (!one_character) {
            int columns = 0;
            for (QChar c : line) columns += cp932_char_width(c);
            FUZZ_CHECK(columns <= 2 * width);
        }
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tobrin::fuzz::FuzzInput input(data, size);
    const uint8_t choice = input.byte();
    const int width = 1 + input.byte() % 40;
    const int cut_flags = choice & reflow_cut::blanks;
    const QByteArray bytes = input.rest();
    // Bodies come from the database (any UTF-16) or from files (decoded UTF-8).
    const QString text =
        (choice & 4) != 0 ? tobrin::fuzz::utf16_text(bytes) : QString::fromUtf8(bytes);

    const QString wrapped = reflow_text(text, width, cut_flags);
    FUZZ_CHECK(kept_characters(wrapped, cut_flags) == kept_characters(text, cut_flags));
    check_line_widths(wrapped, width);
    return 0;
}
