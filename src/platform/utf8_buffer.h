#pragma once
// Texts made UTF-8 one after another into storage kept from one to the next: encoding many
// short texts (a row's fields, a message's keys) costs no allocation.
#include <QByteArrayView>
#include <QStringView>
#include <memory>

namespace tobrin {

class Utf8Buffer {
  public:
    // The UTF-8 of `text`, valid until the next call; *exact (when given) is false when the
    // text held half a surrogate pair, written as U+FFFD.
    QByteArrayView encode(QStringView text, bool* exact = nullptr);

  private:
    std::unique_ptr<char[]> m_bytes;
    qsizetype m_capacity = 0;
};

}  // namespace tobrin
