// Captured bytes as the readers decode them: line ends made CR LF while decoding give what
// normalise_line_ends gives afterwards (and LF alone where CR LF would be), and a text decodes the
// same wherever the reading pieces cut it (a character, a mark-free start or a CR LF split between
// two pieces).
#include <cstdint>

#include "platform/text_file.h"
#include "support/fuzz_check.h"

using namespace tobrin;

namespace {

// Decoding reads 64 KiB at a time; ASCII padding puts the input across that boundary.
constexpr qsizetype reading_piece = 64 * 1024;

bool starts_with_mark(const QByteArray& bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

// No lone CR and no lone LF.
bool only_crlf(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) return false;
    }
    return true;
}

QString without_line_ends(QString text) {
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tobrin::fuzz::FuzzInput input(data, size);
    const uint8_t choice = input.byte();
    const QByteArray bytes = input.rest();

    TextEncoding kept_encoding{}, crlf_encoding{};
    const QString kept = decode_text(bytes, LineEnds::Keep, &kept_encoding);
    const QString crlf = decode_text(bytes, LineEnds::CrLf, &crlf_encoding);
    FUZZ_CHECK(kept_encoding == crlf_encoding);
    FUZZ_CHECK(crlf == normalise_line_ends(kept));
    FUZZ_CHECK(only_crlf(crlf));
    FUZZ_CHECK(without_line_ends(crlf) == without_line_ends(kept));
    FUZZ_CHECK(normalise_line_ends(crlf) == crlf);
    // LF alone where CR LF would be: the same line ends, one character each.
    const QString lf = decode_text(bytes, LineEnds::Lf);
    FUZZ_CHECK(lf == QString(crlf).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Each byte gives at most one character.
    FUZZ_CHECK(kept.size() <= bytes.size());

    // One input in eight: a padded decode costs a hundred plain ones.
    if ((choice & 7) == 1 && !starts_with_mark(bytes)) {
        const QByteArray padding(reading_piece - (choice >> 3) % 8, 'a');
        const LineEnds ends = (choice & 0x80) != 0 ? LineEnds::CrLf : LineEnds::Keep;
        TextEncoding padded_encoding{};
        const QString padded = decode_text(padding + bytes, ends, &padded_encoding);
        FUZZ_CHECK(padded_encoding == kept_encoding);
        FUZZ_CHECK(padded == QString::fromLatin1(padding) + (ends == LineEnds::CrLf ? crlf : kept));
    }
    return 0;
}
