#include "platform/utf8_buffer.h"

#include <QStringEncoder>
#include <algorithm>

namespace tobrin {

QByteArrayView Utf8Buffer::encode(QStringView text, bool* exact) {
    // A UTF-16 unit never takes more than three bytes; one more keeps an empty text non-null.
    const qsizetype needed = 3 * text.size() + 1;
    if (m_capacity < needed) {
        m_capacity = std::max(needed, 2 * m_capacity);
        m_bytes = std::make_unique_for_overwrite<char[]>(size_t(m_capacity));
    }
    QStringEncoder encoder(QStringEncoder::Utf8);
    const char* end = encoder.appendToBuffer(m_bytes.get(), text);
    if (exact) *exact = !encoder.hasError();
    return QByteArrayView(m_bytes.get(), end - m_bytes.get());
}

}  // namespace tobrin
