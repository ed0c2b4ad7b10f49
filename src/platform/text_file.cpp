#include "platform/text_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QFile>
#include <QSaveFile>

#include "platform/cp932.h"
#include "platform/memory_advice.h"

namespace tobrin {

namespace {

constexpr char16_t replacement_char = 0xFFFD;

// Bytes read and decoded at a time: small enough to stay in the processor's cache.
constexpr qsizetype piece_size = 64 * 1024;

// Where decoded characters go: straight into the text, line ends made CR LF or LF on the way
// as `ends` asks. A CR at the end of one piece and an LF at the start of the next are one
// line end.
template <LineEnds ends>
struct Sink {
    static constexpr bool mends_ends = ends != LineEnds::Keep;
    char16_t* out;
    bool after_cr;

    void put(char16_t c) {
        if constexpr (mends_ends) {
            if (c <= u'\r') {
                put_control(c);
                return;
            }
            after_cr = false;
        }
        *out++ = c;
    }

#if defined(__SSE2__)
    // Eight characters, none of them below U+000E.
    void put8(__m128i units) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), units);
        out += 8;
        if constexpr (mends_ends) after_cr = false;
    }
#endif

  private:
    void put_control(char16_t c) {
        if (c == u'\r' || (c == u'\n' && !after_cr)) {
            if constexpr (ends == LineEnds::CrLf) *out++ = u'\r';
            *out++ = u'\n';
        } else if (c != u'\n') {
            *out++ = c;
        }
        after_cr = c == u'\r';
    }
};

#if defined(__SSE2__)
// Lanes of a block of characters that may need a sink's care (anything below U+000E).
inline __m128i low_units(__m128i units) {
    return _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(0x000D)), _mm_setzero_si128());
}
#endif

// Decodes UTF-8 from p[0, size) into the sink. Returns the bytes used: all, or all but the
// start of a sequence cut by the end of the piece when `more` bytes follow. An ill-formed
// sequence (overlong form, surrogate, beyond U+10FFFF, cut short) ends the decoding with -1,
// or, with `replace`, becomes one U+FFFD per ill-formed part.
template <class S>
qsizetype decode_utf8(const uint8_t* p, qsizetype size, bool more, bool replace, S& sink) {
    qsizetype i = 0;
    while (i < size) {
#if defined(__SSE2__)
        // Runs of ASCII without controls are widened sixteen bytes at a time.
        const __m128i zero = _mm_setzero_si128();
        while (i + 16 <= size) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i low = _mm_cmpeq_epi8(_mm_subs_epu8(bytes, _mm_set1_epi8(0x0D)), zero);
            if (_mm_movemask_epi8(_mm_or_si128(bytes, low)) != 0) break;
            sink.put8(_mm_unpacklo_epi8(bytes, zero));
            sink.put8(_mm_unpackhi_epi8(bytes, zero));
            i += 16;
        }
        if (i >= size) break;
#endif
        const uint8_t b = p[i];
        if (b < 0x80) {
            sink.put(b);
            ++i;
            continue;
        }
        int length = 0;
        uint8_t low = 0x80, high = 0xBF;  // range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        }
        int good = 0;  // bytes that begin a well-formed sequence
        if (length > 0) {
            good = 1;
            if (i + 1 < size && p[i + 1] >= low && p[i + 1] <= high) {
                good = 2;
                while (good < length && i + good < size && (p[i + good] & 0xC0) == 0x80) ++good;
            }
        }
        if (length > 0 && good == length) {
            char32_t c = b & (0xFF >> (length + 1));
            for (int k = 1; k < length; ++k) c = c << 6 | (p[i + k] & 0x3F);
            if (c >= 0x10000) {
                sink.put(QChar::highSurrogate(c));
                sink.put(QChar::lowSurrogate(c));
            } else {
                sink.put(static_cast<char16_t>(c));
            }
            i += length;
            continue;
        }
        if (more && i + good == size) break;  // the rest comes with the next piece
        if (!replace) return -1;
        sink.put(replacement_char);
        i += std::max(good, 1);
    }
    return i;
}

// UTF-16 units from byte pairs; an odd byte waits for the next piece (or is dropped at the
// end).
template <class S>
qsizetype decode_utf16(const uint8_t* p, qsizetype size, bool big_endian, S& sink) {
    const qsizetype count = size / 2;
    for (qsizetype k = 0; k < count; ++k) {
        const uint8_t first = p[2 * k], second = p[2 * k + 1];
        sink.put(static_cast<char16_t>(big_endian ? first << 8 | second : second << 8 | first));
    }
    return 2 * count;
}

// Characters already decoded, into the sink.
template <class S>
void copy_units(const char16_t* p, qsizetype size, S& sink) {
    qsizetype i = 0;
#if defined(__SSE2__)
    while (i + 8 <= size) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (_mm_movemask_epi8(low_units(units)) == 0) {
            sink.put8(units);
        } else {
            for (int k = 0; k < 8; ++k) sink.put(p[i + k]);
        }
        i += 8;
    }
#endif
    for (; i < size; ++i) sink.put(p[i]);
}

// The index of the first line end that is not CR LF; `size` when there is none.
qsizetype first_lone_line_end(const char16_t* p, qsizetype size) {
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight characters at a time: every LF must follow a CR, every CR precede an LF (the
    // masks hold two bits per character). A mismatch is then placed one by one below.
    const __m128i cr = _mm_set1_epi16(u'\r');
    const __m128i lf = _mm_set1_epi16(u'\n');
    unsigned carried_cr = 0;  // the previous block ended with a CR
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const unsigned crs = _mm_movemask_epi8(_mm_cmpeq_epi16(units, cr));
        const unsigned lfs = _mm_movemask_epi8(_mm_cmpeq_epi16(units, lf));
        if (lfs != ((crs << 2 | carried_cr) & 0xFFFF)) break;
        carried_cr = crs >> 14;
    }
    if (carried_cr != 0) --i;  // start at that CR
#endif
    for (; i < size; ++i) {
        if (p[i] == u'\n') return i;
        if (p[i] == u'\r') {
            if (i + 1 == size || p[i + 1] != u'\n') return i;
            ++i;
        }
    }
    return size;
}

// The text as it is decoded, written in place into one buffer that grows only when a text
// turns out longer than expected.
class TextBuilder {
  public:
    TextBuilder(LineEnds ends, qsizetype expected_units) : m_ends(ends) {
        m_text.resize(expected_units);
        // A text of tens of megabytes is written once from start to end: in pages of 2 MB
        // the system provides it with a few dozen faults instead of tens of thousands.
        advise_huge_pages(m_text.data(), size_t(expected_units) * sizeof(char16_t));
    }

    // Runs decode(sink) with room for `room` more characters; returns what decode returns.
    template <class Decode>
    qsizetype write(qsizetype room, Decode&& decode) {
        if (m_size + room > m_text.size()) m_text.resize(std::max(m_size + room, m_size * 3 / 2));
        char16_t* const begin = reinterpret_cast<char16_t*>(m_text.data());
        switch (m_ends) {
            case LineEnds::CrLf:
                return write_with(Sink<LineEnds::CrLf>{begin + m_size, m_after_cr}, begin, decode);
            case LineEnds::Lf:
                return write_with(Sink<LineEnds::Lf>{begin + m_size, m_after_cr}, begin, decode);
            case LineEnds::Keep:
                break;
        }
        return write_with(Sink<LineEnds::Keep>{begin + m_size, m_after_cr}, begin, decode);
    }

    qsizetype size() const { return m_size; }

    void clear() {
        m_size = 0;
        m_after_cr = false;
    }

    QString take() {
        m_text.resize(m_size);
        m_text.squeeze();
        return std::move(m_text);
    }

    // What is written so far; what follows goes into a new buffer of `next_units`, a CR
    // just written still joining an LF that comes next.
    QString take_part(qsizetype next_units) {
        m_text.resize(m_size);
        QString part = std::move(m_text);
        m_text = QString(next_units, Qt::Uninitialized);
        m_size = 0;
        return part;
    }

  private:
    template <class S, class Decode>
    qsizetype write_with(S sink, const char16_t* begin, Decode& decode) {
        const qsizetype result = decode(sink);
        m_size = sink.out - begin;
        m_after_cr = sink.after_cr;
        return result;
    }

    QString m_text;  // its size is the room; m_size characters are written
    qsizetype m_size = 0;
    LineEnds m_ends;
    bool m_after_cr = false;
};

// The bytes a text is decoded from, piece by piece; read again from the start when they
// prove not to be UTF-8.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Up to `max` bytes, fewer only at the end; -1 when reading fails.
    virtual qsizetype read(char* buffer, qsizetype max) = 0;
    virtual bool rewind() = 0;
};

class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(QByteArrayView bytes) : m_bytes(bytes) {}
    qsizetype read(char* buffer, qsizetype max) override {
        const qsizetype n = std::min(max, m_bytes.size() - m_at);
        // An empty view may have no data at all, and memcpy must not be given a null pointer.
        if (n > 0) std::memcpy(buffer, m_bytes.data() + m_at, n);
        m_at += n;
        return n;
    }
    bool rewind() override {
        m_at = 0;
        return true;
    }

  private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

class FileSource final : public ByteSource {
  public:
    explicit FileSource(QFile& file) : m_file(file) {}
    qsizetype read(char* buffer, qsizetype max) override {
        qsizetype total = 0;
        while (total < max) {
            const qint64 n = m_file.read(buffer + total, max - total);
            if (n < 0) return -1;
            if (n == 0) break;
            total += n;
        }
        return total;
    }
    bool rewind() override { return m_file.seek(0); }

  private:
    QFile& m_file;
};

// The one decoding loop behind decode_text and read_text_file. nullopt when reading fails.
// With `parts`, the text is handed to it in parts of about `part_chars` characters as they
// are decoded, and what is returned is the last part.
std::optional<QString> decode_from(ByteSource& source, qsizetype size_hint, LineEnds ends,
                                   TextEncoding* encoding, TextParts* parts = nullptr,
                                   qsizetype part_chars = 0) {
    // A piece of bytes, behind the few bytes of a character the previous piece cut.
    const auto buffer = std::make_unique<uint8_t[]>(piece_size);
    // Each byte gives at most one character, which a line end may make two.
    const qsizetype part_room = part_chars + 2 * piece_size;
    TextBuilder text(ends, parts ? part_room : size_hint + size_hint / 16 + 2 * piece_size);
    bool handed = false;  // parts were handed on
    // UTF-8 until a byte proves otherwise.
    TextEncoding reading = TextEncoding::Utf8;
    bool first = true;
    qsizetype carried = 0;
    for (;;) {
        const qsizetype got =
            source.read(reinterpret_cast<char*>(buffer.get()) + carried, piece_size - carried);
        if (got < 0) return std::nullopt;
        const bool more = got == piece_size - carried;
        const uint8_t* p = buffer.get();
        qsizetype size = carried + got;
        if (first) {
            first = false;
            // Text saved as "Unicode" by Windows editors carries a UTF-16 mark; code page
            // 932 never begins with FF FE or FE FF.
            qsizetype mark = 0;
            if (size >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
                reading = TextEncoding::Utf8Marked;
                mark = 3;
            } else if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
                reading = TextEncoding::Utf16Le;
                mark = 2;
            } else if (size >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
                reading = TextEncoding::Utf16Be;
                mark = 2;
            }
            p += mark;
            size -= mark;
        }
        // Each byte gives at most one character, which a line end may make two.
        const qsizetype used = text.write(2 * size, [&](auto& sink) -> qsizetype {
            switch (reading) {
                case TextEncoding::Utf8:
                case TextEncoding::Utf8Marked:
                    return decode_utf8(p, size, more, reading == TextEncoding::Utf8Marked, sink);
                case TextEncoding::Utf16Le:
                case TextEncoding::Utf16Be:
                    return decode_utf16(p, size, reading == TextEncoding::Utf16Be, sink);
                case TextEncoding::Cp932:
                    return decode_cp932(reinterpret_cast<const char*>(p), size, more,
                                        [&sink](char16_t c) { sink.put(c); });
            }
            return size;
        });
        if (used < 0) {
            // Not UTF-8 after all: the whole text is code page 932.
            reading = TextEncoding::Cp932;
            text.clear();
            carried = 0;
            if (!source.rewind()) return std::nullopt;
            if (handed) parts->restart();
            handed = false;
            continue;
        }
        if (!more) break;
        if (parts && text.size() >= part_chars) {
            if (!parts->take_part(text.take_part(part_room))) break;
            handed = true;
        }
        carried = size - used;
        std::memmove(buffer.get(), p + used, carried);
    }
    if (encoding) *encoding = reading;
    return text.take();
}

QString char_name(const QString& text, qsizetype i) {
    const char32_t code = QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size() &&
                                  text[i + 1].isLowSurrogate()
                              ? QChar::surrogateToUcs4(text[i], text[i + 1])
                              : text[i].unicode();
    const QString shown = QChar::isSurrogate(code) ? QString() : QString::fromUcs4(&code, 1);
    const QString hex = QString::number(static_cast<uint>(code), 16).toUpper();
    return QStringLiteral("「%1」(U+%2)").arg(shown, hex.rightJustified(4, QChar(u'0')));
}

}  // namespace

QString decode_text(QByteArrayView bytes, LineEnds ends, TextEncoding* encoding) {
    MemorySource source(bytes);
    return *decode_from(source, bytes.size(), ends, encoding);
}

namespace {

// read_text_file and read_text_file_parts: the whole text, or its last part when `parts`.
bool read_file(const QString& path, QString* text, LineEnds ends, QString* reason, TextParts* parts,
               qsizetype part_chars) {
    QFile file(path);
    const auto failed = [&] {
        if (reason) *reason = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return failed();
    std::optional<QString> read;
    if (file.isSequential()) {
        // A pipe cannot be read again from its start: its bytes are kept until decoded.
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) return failed();
        MemorySource source(bytes);
        read = decode_from(source, bytes.size(), ends, nullptr, parts, part_chars);
    } else {
        FileSource source(file);
        read = decode_from(source, file.size(), ends, nullptr, parts, part_chars);
    }
    if (!read || file.error() != QFileDevice::NoError) return failed();
    if (text) *text = std::move(*read);
    return true;
}

}  // namespace

bool read_text_file(const QString& path, QString* text, LineEnds ends, QString* reason) {
    return read_file(path, text, ends, reason, nullptr, 0);
}

bool read_text_file_parts(const QString& path, TextParts& parts, qsizetype part_chars,
                          LineEnds ends, QString* reason) {
    QString last;
    if (!read_file(path, &last, ends, reason, &parts, std::max<qsizetype>(part_chars, 1)))
        return false;
    if (!last.isEmpty()) parts.take_part(std::move(last));
    return true;
}

QString normalise_line_ends(const QString& text) {
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    // Most captured texts have CR LF throughout (decoded files always): kept without a copy.
    if (first_lone_line_end(p, size) == size) return text;
    TextBuilder out(LineEnds::CrLf, 2 * size);
    out.write(2 * size, [&](auto& sink) {
        copy_units(p, size, sink);
        return size;
    });
    return out.take();
}

bool write_text_file_cp932(const QString& path, const QString& text, QString* error) {
    bool ok = false;
    const QByteArray bytes = to_cp932(text, &ok);
    if (!ok) {
        // Name the first character that cannot be held, and its line, before writing.
        qsizetype line = 1;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c == u'\n' || (c == u'\r' && !(i + 1 < text.size() && text[i + 1] == u'\n')))
                ++line;
            const qsizetype n =
                QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()
                    ? 2
                    : 1;
            if (!cp932_can_encode(text.mid(i, n))) {
                if (error)
                    *error = QStringLiteral(
                                 "%1 行目の文字 %2 はシフト JIS で保存できないため、"
                                 "ファイルに書き込めませんでした。")
                                 .arg(line)
                                 .arg(char_name(text, i));
                return false;
            }
            i += n - 1;
        }
    }
    if (!write_file_replacing(path, bytes)) {
        if (error) *error = QStringLiteral("ファイル %1 に書き込めませんでした。").arg(path);
        return false;
    }
    return true;
}

bool write_file_replacing(const QString& path, const QByteArray& bytes, QString* reason) {
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    const auto failed = [&] {
        if (reason) *reason = file.errorString();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) return failed();
    if (file.write(bytes) != bytes.size()) {
        const bool result = failed();
        file.cancelWriting();
        return result;
    }
    return file.commit() || failed();
}

}  // namespace tobrin
