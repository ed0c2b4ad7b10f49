#pragma once
// What the fuzz targets share: a broken invariant stops the run with the reason, so that
// libFuzzer keeps the input and the corpus runner of the plain build fails its test.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tobrin::fuzz {

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
    std::abort();
}

// The fuzzer's bytes, taken from the front: a byte to choose with, then texts.
class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size)
        : m_bytes(reinterpret_cast<const char*>(data), qsizetype(size)) {}

    bool empty() const { return m_at >= m_bytes.size(); }
    uint8_t byte() { return empty() ? 0 : uint8_t(m_bytes[m_at++]); }
    // The bytes up to the next `separator` (dropped) or to the end.
    QByteArray until(char separator) {
        const qsizetype end = m_bytes.indexOf(separator, m_at);
        const qsizetype stop = end < 0 ? m_bytes.size() : end;
        const QByteArray part = m_bytes.mid(m_at, stop - m_at);
        m_at = end < 0 ? m_bytes.size() : end + 1;
        return part;
    }
    QByteArray rest() {
        const QByteArray part = m_bytes.mid(m_at);
        m_at = m_bytes.size();
        return part;
    }

  private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

// A text of the fuzzer's bytes taken as UTF-16 units (lone surrogates included), which
// the file readers never produce but pasted and typed texts can hold.
inline QString utf16_text(const QByteArray& bytes) {
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

}  // namespace tobrin::fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? void(0) : ::tobrin::fuzz::fail(#condition, __FILE__, __LINE__))
