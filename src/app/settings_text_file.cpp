/*
 * Converts the top, left and history of a SettingRec to and from the line-based tobrin.ini, and
 * reads or writes the file. Encoding always writes 23 lines, each ended by CR LF, with the first
 * one empty. Decoding splits on any line end and reads each value from a fixed line index.
 */
#include "app/settings_text_file.h"

#include <QFile>
#include <QList>
#include <limits>

#include "app/settings_encoding.h"
#include "platform/text_file.h"

namespace tobrin {

namespace {

const QByteArray line_end("\r\n");
constexpr int first_history_line = 3;  // 0-based: reserved, top, left, then the history

// Lines end with CR LF; a lone CR or LF (a file edited by hand) ends a line too.
QList<QByteArray> split_lines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.append(bytes.mid(start, i - start));
        // CR LF counts as one line end, and CR or LF alone as one each, so "a\r\n\nb" gives "a",
        // "" and "b".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without a line end still counts; a trailing line end adds no empty line.
    if (start < bytes.size()) lines.append(bytes.mid(start));
    return lines;
}

void read_long(const QList<QByteArray>& lines, int index, int32_t& target) {
    // A missing line, or a line that is not a number in int32 range, leaves target as it was.
    if (index >= lines.size()) return;
    const auto number = parse_setting_number(decode_setting_text(lines[index]));
    if (number && *number >= std::numeric_limits<int32_t>::min() &&
        *number <= std::numeric_limits<int32_t>::max())
        target = static_cast<int32_t>(*number);
}

}  // namespace

QByteArray encode_settings_text(const SettingRec& setting_rec) {
    QByteArray bytes = line_end;
    bytes += QByteArray::number(setting_rec.top) + line_end;
    bytes += QByteArray::number(setting_rec.left) + line_end;
    // An empty slot gives an empty line, so the history always takes 20 lines and slot i stays at
    // 0-based line i + 3.
    for (const QString& path : setting_rec.history) bytes += encode_setting_text(path) + line_end;
    return bytes;
}

void decode_settings_text(const QByteArray& bytes, SettingRec& setting_rec) {
    const QList<QByteArray> lines = split_lines(bytes);
    read_long(lines, 1, setting_rec.top);
    read_long(lines, 2, setting_rec.left);
    for (int slot = 0; slot < history_size; ++slot) {
        const int line = first_history_line + slot;
        // Every slot is overwritten, so a short file empties the slots past its end instead of
        // keeping the old paths.
        setting_rec.history[slot] =
            line < lines.size() ? decode_setting_text(lines[line]) : QString();
    }
}

bool read_settings_text_file(const QString& path, SettingRec& setting_rec) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file ends like an empty one, where every history line is missing; top and left
        // keep their values in both cases.
        setting_rec.history.fill(QString());
        return false;
    }
    decode_settings_text(file.readAll(), setting_rec);
    return true;
}

bool write_settings_text_file(const QString& path, const SettingRec& setting_rec) {
    const QByteArray bytes = encode_settings_text(setting_rec);
    return write_file_replacing(path, bytes);
}

}  // namespace tobrin
