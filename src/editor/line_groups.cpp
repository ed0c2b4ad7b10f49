#include "editor/line_groups.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tobrin {

namespace {

constexpr char16_t line_separator = u'\u2028';
constexpr char16_t paragraph_separator = u'\u2029';

inline bool is_line_end(char16_t c) { return c == u'\n' || c == u'\r' || c == paragraph_separator; }

#if defined(__SSE2__)
// Bits (two per character) of the characters among eight that need a look: anything below
// U+000E and the two separators.
inline unsigned special_units(__m128i units) {
    const __m128i low =
        _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(0x000D)), _mm_setzero_si128());
    // U+2028 and U+2029 differ in their last bit only.
    const __m128i separator =
        _mm_cmpeq_epi16(_mm_or_si128(units, _mm_set1_epi16(1)), _mm_set1_epi16(0x2029));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(low, separator)));
}
#endif

}  // namespace

QString LineGrouper::group(QString part) {
    if (part.isEmpty()) return part;
    // The text never grows (a CR LF becomes one character): it is rewritten where it lies.
    char16_t* const begin = reinterpret_cast<char16_t*>(part.data());
    char16_t* const end = begin + part.size();
    const bool ends_with_cr = end[-1] == u'\r';
    char16_t* in = begin;
    if (m_after_cr && *in == u'\n') ++in;  // the rest of a CR LF
    m_after_cr = false;
    if (!m_grouped) {
        m_after_cr = ends_with_cr;
        return in == begin ? part : part.sliced(1);
    }
    char16_t* to = begin;
    // The current block holds `carried` characters of earlier parts and those from `block`.
    qsizetype carried = m_in_block;
    char16_t* block = begin;
    while (in < end) {
#if defined(__SSE2__)
        // Runs of characters that are no line end pass eight at a time: left where they are
        // while nothing was taken out before them (a text with LF line ends), moved down
        // otherwise. A store never reaches past what was loaded, as `to` never passes `in`.
        unsigned special = 0;
        if (to == in) {
            while (end - in >= 8) {
                special = special_units(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)));
                if (special != 0) break;
                in += 8;
            }
            to = in;
        } else {
            while (end - in >= 8) {
                const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
                special = special_units(units);
                if (special != 0) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to), units);
                in += 8;
                to += 8;
            }
        }
        if (special != 0) {
            const int plain = __builtin_ctz(special) / 2;
            for (int k = 0; k < plain; ++k) to[k] = in[k];
            in += plain;
            to += plain;
        }
        if (in == end) break;
#endif
        const char16_t c = *in++;
        if (c == line_separator) {
            // One of the text's own: no grouping from here on.
            m_grouped = false;
            m_grouped_chars += to - begin;
            const qsizetype rest = end - in + 1;
            std::memmove(to, in - 1, rest * sizeof(char16_t));
            to += rest;
            m_after_cr = ends_with_cr;
            break;
        }
        if (!is_line_end(c)) {
            *to++ = c;
            continue;
        }
        if (c == u'\r') {
            if (in == end)
                m_after_cr = true;
            else if (*in == u'\n')
                ++in;
        }
        if (carried + (to - block) >= m_block_chars) {
            *to++ = u'\n';
            block = to;
            carried = 0;
        } else {
            *to++ = line_separator;
        }
    }
    m_in_block = carried + (to - block);
    if (m_grouped) m_grouped_chars += to - begin;
    part.truncate(to - begin);
    return part;
}

QString text_with_crlf(QStringView raw, bool grouped) {
    const auto ends_line = [grouped](char16_t c) {
        return c == paragraph_separator || (grouped && c == line_separator);
    };
    const char16_t* in = raw.utf16();
    const qsizetype size = raw.size();
    qsizetype ends = 0;
    for (qsizetype i = 0; i < size; ++i) ends += ends_line(in[i]);
    QString out(size + ends, Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i) {
        if (ends_line(in[i])) {
            *to++ = u'\r';
            *to++ = u'\n';
        } else {
            *to++ = in[i];
        }
    }
    return out;
}

}  // namespace tobrin
