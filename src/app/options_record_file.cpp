/*
 * Converts an OptionRec to and from its fixed binary form, and reads or writes that form as a
 * file. The template transfer walks every field in order and hands each one to a Writer, which
 * appends little-endian integers and length-prefixed texts, or to a Reader, which takes the same
 * fields back out of a byte array. Because both directions go through transfer, encoding and
 * decoding share one layout.
 */
#include "app/options_record_file.h"

#include <QFile>
#include <QtEndian>

#include "app/settings_encoding.h"
#include "platform/text_file.h"

namespace tobrin {

namespace {

constexpr int max_text_bytes = 0xFFFF;  // the byte count is 16 bits

class Writer {
  public:
    void i16(int16_t value) { put(qToLittleEndian(value)); }
    void i32(int32_t value) { put(qToLittleEndian(value)); }
    void text(const QString& value) {
        // The text is cut to 65535 bytes before it is counted, so the 16-bit prefix always matches
        // the bytes that follow it.
        const QByteArray bytes = encode_setting_text(value, max_text_bytes);
        put(qToLittleEndian(static_cast<uint16_t>(bytes.size())));
        m_bytes += bytes;
    }
    QByteArray bytes() const { return m_bytes; }

  private:
    template <typename T>
    void put(T little_endian) {
        m_bytes.append(reinterpret_cast<const char*>(&little_endian), sizeof little_endian);
    }
    QByteArray m_bytes;
};

// Each read succeeds only when the field is there completely; the target is left alone
// otherwise, and so is every later target once one read failed.
class Reader {
  public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
    bool complete() const { return m_ok; }

    void i16(int16_t& target) {
        if (auto raw = take(2)) target = qFromLittleEndian<int16_t>(raw);
    }
    void i32(int32_t& target) {
        if (auto raw = take(4)) target = qFromLittleEndian<int32_t>(raw);
    }
    void text(QString& target) {
        const char* count_raw = take(2);
        if (!count_raw) return;
        const int count = qFromLittleEndian<uint16_t>(count_raw);
        // When the count is larger than the bytes that remain, the text fails as a whole: the
        // count has already been consumed, target keeps its value and m_ok turns false.
        if (const char* raw = take(count)) target = decode_setting_text(QByteArray(raw, count));
    }

  private:
    const char* take(qsizetype size) {
        // Once m_ok is false, every later take fails, even a smaller one that would fit, so no
        // field after a gap is read from the wrong position.
        if (!m_ok || m_bytes.size() - m_pos < size) {
            m_ok = false;
            return nullptr;
        }
        const char* raw = m_bytes.constData() + m_pos;
        m_pos += size;
        return raw;
    }
    // This is a reference, so the array given to the constructor must outlive the Reader;
    // decode_option_rec keeps both within one call.
    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// The one description of the layout, shared by writing and reading.
template <typename Io, typename Rec>
void transfer(Io& io, Rec& option_rec) {
    // Rec is const OptionRec when writing, which matches the Writer's by-value parameters. It is a
    // non-const OptionRec when reading, which the Reader's reference parameters need.
    io.i16(option_rec.initialised);
    for (auto& item : option_rec.items) {
        io.text(item.field_name);
        io.text(item.disp_name);
        io.i16(item.show_name);
        io.i16(item.show_item);
        io.i16(item.disp_order);
    }
    for (auto& color : option_rec.colors) {
        io.text(color.area_name);
        io.i32(color.color);
    }
    for (auto& num : option_rec.nums) io.i16(num);
}

}  // namespace

QByteArray encode_option_rec(const OptionRec& option_rec) {
    Writer writer;
    transfer(writer, option_rec);
    return writer.bytes();
}

bool decode_option_rec(const QByteArray& bytes, OptionRec& option_rec) {
    Reader reader(bytes);
    transfer(reader, option_rec);
    return reader.complete();
}

bool read_options_file(const QString& path, OptionRec& option_rec) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return decode_option_rec(file.readAll(), option_rec);
}

bool write_options_file(const QString& path, const OptionRec& option_rec) {
    QByteArray bytes = encode_option_rec(option_rec);
    QFile old_file(path);
    if (old_file.open(QIODevice::ReadOnly)) {
        const QByteArray old_bytes = old_file.readAll();
        // Only the old bytes beyond the new record's length are appended; e.g. an old 500-byte
        // file and a 441-byte record give the 441 new bytes followed by old bytes 441 to 499.
        if (old_bytes.size() > bytes.size()) bytes += old_bytes.mid(bytes.size());
    }
    return write_file_replacing(path, bytes);
}

}  // namespace tobrin
