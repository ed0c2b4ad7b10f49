/*
 * Pulls drawn text out of a PDF by scanning its raw bytes. Numbered objects are collected first,
 * with Flate streams inflated. Each font's ToUnicode map is built next. Content streams are then
 * walked in object-number order, switching maps at each Tf and translating the four-hex-digit
 * glyph codes of each Tj. Only generation-0 objects, references of the form /F7 7 0 R and hex
 * strings drawn with Tj are recognised.
 */
#include "support/pdf_text.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QtEndian>
#include <algorithm>

namespace tobrin::test {

namespace {

struct PdfObject {
    QByteArray dictionary;
    QByteArray stream;  // inflated when it was compressed
};

QByteArray inflate(const QByteArray& data) {
    // qUncompress wants the expected size in front; it grows its buffer when that is short.
    QByteArray framed(4, '\0');
    // The guess is four times the compressed size, so 100 compressed bytes announce 400, and the
    // zlib data follows the four bytes.
    qToBigEndian<quint32>(static_cast<quint32>(data.size() * 4), framed.data());
    return qUncompress(framed + data);
}

QHash<int, PdfObject> read_objects(const QByteArray& bytes) {
    QHash<int, PdfObject> objects;
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj"));
    // Latin-1 maps each byte to one character, so a match position in the text is also a valid
    // index into the bytes.
    const QString text = QString::fromLatin1(bytes);
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const qsizetype start = match.capturedEnd();
        const qsizetype end = bytes.indexOf("endobj", start);
        // An object with no endobj after it ends the scan, so it and any later objects are left
        // out.
        if (end < 0) break;
        QByteArray body = bytes.mid(start, end - start);
        PdfObject parsed;
        const qsizetype stream = body.indexOf("stream");
        if (stream >= 0) {
            parsed.dictionary = body.left(stream);
            // This skips the six letters of the keyword and the CRLF or LF that ends its line, so
            // the data starts at its first byte.
            qsizetype data = stream + 6;
            if (body.mid(data, 2) == "\r\n")
                data += 2;
            else if (body.at(data) == '\n')
                data += 1;
            // The last endstream in the body marks the end, so stream data that contains the word
            // is not cut short.
            const qsizetype data_end = body.lastIndexOf("endstream");
            QByteArray raw = body.mid(data, data_end - data);
            if (raw.endsWith('\n')) raw.chop(1);
            parsed.stream = parsed.dictionary.contains("/FlateDecode") ? inflate(raw) : raw;
        } else {
            parsed.dictionary = body;
        }
        objects.insert(match.captured(1).toInt(), parsed);
    }
    return objects;
}

// A ToUnicode map: glyph code → text.
QHash<uint, QString> character_map(const QByteArray& cmap) {
    QHash<uint, QString> map;
    // Reads UTF-16 code units four hex digits at a time and drops a trailing partial group, so
    // 00410042 gives AB.
    const auto hex_text = [](const QString& hex) {
        QString text;
        for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
            text += QChar(hex.mid(i, 4).toUShort(nullptr, 16));
        return text;
    };
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    const QString text = QString::fromLatin1(cmap);
    const qsizetype ranges = text.indexOf(QStringLiteral("beginbfrange"));
    if (ranges >= 0) {
        for (auto it = range.globalMatch(text, ranges); it.hasNext();) {
            const auto m = it.next();
            const uint first = m.captured(1).toUInt(nullptr, 16);
            const uint last = m.captured(2).toUInt(nullptr, 16);
            const QString target = m.captured(3);
            if (target.startsWith(QLatin1Char('['))) {
                // An array target gives successive codes its strings in turn, so <01> <03> [<0041>
                // <0042>] maps 1 to A and 2 to B, and leaves 3 unmapped.
                uint code = first;
                for (auto h = hex.globalMatch(target); h.hasNext() && code <= last; ++code)
                    map.insert(code, hex_text(h.next().captured(1)));
            } else {
                // A single target is raised in its last unit once per code, so <05> <07> <0061>
                // maps 5, 6 and 7 to a, b and c.
                const QString base = hex_text(target.mid(1, target.size() - 2));
                for (uint code = first; code <= last && !base.isEmpty(); ++code)
                    map.insert(code, base.left(base.size() - 1) +
                                         QChar(base.back().unicode() + (code - first)));
            }
        }
    }
    return map;
}

}  // namespace

QString pdf_text(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    const QHash<int, PdfObject> objects = read_objects(file.readAll());

    // Font resource names (/F7 7 0 R) and each font's map.
    static const QRegularExpression to_unicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    static const QRegularExpression font_name(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    QHash<QString, QHash<uint, QString>> fonts;
    // Every object's dictionary is searched for font references. A font whose dictionary has no
    // ToUnicode entry gets no map, so its glyphs add nothing.
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        for (auto m = font_name.globalMatch(QString::fromLatin1(it->dictionary)); m.hasNext();) {
            const auto match = m.next();
            const PdfObject font = objects.value(match.captured(2).toInt());
            const auto map = to_unicode.match(QString::fromLatin1(font.dictionary));
            if (map.hasMatch())
                fonts.insert(match.captured(1),
                             character_map(objects.value(map.captured(1).toInt()).stream));
        }
    }

    // Page contents: "/F7 150 Tf" chooses the font, "<0001> Tj" draws glyphs. The pages'
    // contents are written in page order, so their objects are read by number.
    static const QRegularExpression draw(QStringLiteral("/(F\\d+) [\\d.]+ Tf|<([0-9A-Fa-f]+)> Tj"));
    QList<int> numbers = objects.keys();
    std::sort(numbers.begin(), numbers.end());
    QString text;
    for (const int number : numbers) {
        const PdfObject& object = objects[number];
        // Streams without a Tj draw no text and are skipped, which also passes over font and
        // character-map streams.
        if (object.stream.isEmpty() || !object.stream.contains(" Tj")) continue;
        // The map starts empty for each stream, so glyphs drawn before the stream's first Tf add
        // nothing.
        QHash<uint, QString> font;
        for (auto m = draw.globalMatch(QString::fromLatin1(object.stream)); m.hasNext();) {
            const auto match = m.next();
            if (!match.captured(1).isEmpty()) {
                font = fonts.value(match.captured(1));
                continue;
            }
            const QString codes = match.captured(2);
            // Each group of four hex digits is one glyph code, so <00030004> draws codes 3 and 4,
            // and an unmapped code adds an empty string.
            for (qsizetype i = 0; i + 4 <= codes.size(); i += 4)
                text += font.value(codes.mid(i, 4).toUInt(nullptr, 16));
        }
    }
    return text;
}

}  // namespace tobrin::test
