/*
 * Turns formats into a JSON document and back, and adds imported formats to table format.
 * format_file_text writes the text by hand, so each object's keys follow column order, one per
 * line. read_format_file parses with QJsonDocument and then checks each element in turn with
 * check_element, stopping at the first fault. QJsonDocument keeps no byte positions, so
 * locate_elements rescans the raw bytes to let a fault name its line. import_formats then skips
 * the formats already held.
 */
#include "format/format_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <map>
#include <set>

#include "platform/cp932.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/transaction.h"

namespace tobrin {

namespace {
const QString formats_key = QStringLiteral("formats");
// Column numbers as format_column_name counts them: 0 to 2 are name, nameFRM and adress, 3 to 10
// the delimiters, and 11 on the name numbers, so column 11 is names[0].
constexpr int first_delimiter_column = 3;
constexpr int first_name_column = 11;

QByteArray json_value(const QJsonValue& value) {
    // A one-element array is the shortest document that writes a bare value with escapes.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Keeps the middle of the compact array: a string key gives ["name"], whose middle is "name",
    // and a null gives [null] and then null.
    return array.mid(1, array.size() - 2);
}

QJsonValue column_value(const FormatValues& format, int column) {
    const auto text = [](const std::optional<QString>& v) {
        return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null);
    };
    if (column == 0) return text(format.name);
    if (column == 1) return text(format.name_frm);
    if (column == 2) return text(format.adress);
    if (column < first_name_column) return text(format.delimiters[column - first_delimiter_column]);
    const std::optional<int>& number = format.names[column - first_name_column];
    return number ? QJsonValue(*number) : QJsonValue(QJsonValue::Null);
}

// Where the parts of the document begin, as byte offsets: each element of the "formats"
// array and each key inside an element. QJsonDocument keeps no positions.
struct ElementPlaces {
    qsizetype start = 0;
    std::map<QString, qsizetype> keys;
};

QString decode_key(const QByteArray& token) {
    // Parsing the quoted token inside brackets undoes its escapes, so an escaped key compares
    // equal to its plain spelling.
    return QJsonDocument::fromJson('[' + token + ']').array().at(0).toString();
}

// Called only on bytes QJsonDocument already accepted. It keeps a stack of open brackets, each
// with the last key read in it. The "formats" array is the second level whose outer level's last
// key is "formats". After that array's '[' or one of its commas, the next non-blank byte starts an
// element, unless it is the ']' of an empty array.
std::vector<ElementPlaces> locate_elements(const QByteArray& bytes) {
    std::vector<ElementPlaces> elements;
    struct Level {
        char kind;
        QString last_key;
    };
    std::vector<Level> stack;
    bool expect_element = false;
    const auto in_formats_array = [&stack] {
        return stack.size() == 2 && stack[1].kind == '[' && stack[0].last_key == formats_key;
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (expect_element) {
            expect_element = false;
            if (c != ']') elements.push_back({i, {}});
        }
        if (c == '"') {
            const qsizetype begin = i;
            // A backslash skips the byte after it, so an escaped quote does not end the string,
            // and commas or brackets inside strings are never taken as structure.
            for (++i; i < bytes.size() && bytes[i] != '"'; ++i)
                if (bytes[i] == '\\') ++i;
            qsizetype next = i + 1;
            while (next < bytes.size() && QChar::isSpace(uchar(bytes[next]))) ++next;
            // A string followed by ':' is a key. Places are recorded only at the third level, in
            // an element object of the formats array, and emplace keeps the first place of a
            // repeated key.
            if (next < bytes.size() && bytes[next] == ':' && !stack.empty()) {
                const QString key = decode_key(bytes.mid(begin, i + 1 - begin));
                stack.back().last_key = key;
                if (stack.size() == 3 && stack[1].kind == '[' && stack[0].last_key == formats_key &&
                    !elements.empty())
                    elements.back().keys.emplace(key, begin);
            }
        } else if (c == '{' || c == '[') {
            stack.push_back({c, QString()});
            if (in_formats_array()) expect_element = true;
        } else if (c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
        } else if (c == ',' && in_formats_array()) {
            expect_element = true;
        }
    }
    return elements;
}

int line_at(const QByteArray& bytes, qsizetype offset) {
    return static_cast<int>(bytes.left(offset).count('\n')) + 1;
}

// Matched without case, so a field reported as NAME still limits key name.
const FieldInfo* column_info(const std::vector<FieldInfo>& columns, const QString& name) {
    for (const FieldInfo& info : columns)
        if (info.name.compare(name, Qt::CaseInsensitive) == 0) return &info;
    return nullptr;
}

// The first fault of one element, "" when it is sound; *value gets what it holds.
QString check_element(const QJsonValue& element, const ElementPlaces& places,
                      const std::vector<FieldInfo>& columns, const QByteArray& bytes, int number,
                      FormatValues* values) {
    // The first fault wins, in this order: not an object; an unknown key in the object's iteration
    // order; then, column by column in table order, a missing key, a wrong type or a text too
    // long. A fault is placed at its key's line, or at the element's start when the key was not
    // located.
    const QString which = QStringLiteral("%1 番目のフォーマット").arg(number);
    const auto at = [&](qsizetype offset, const QString& what) {
        return QStringLiteral("%1 行目: ").arg(line_at(bytes, offset)) + which + what;
    };
    const auto key_at = [&](const QString& key) {
        const auto found = places.keys.find(key);
        return found == places.keys.end() ? places.start : found->second;
    };
    if (!element.isObject())
        return at(places.start, QStringLiteral("がオブジェクトではありません。"));
    const QJsonObject object = element.toObject();

    // Keys are compared with case, so "Name" is unknown even though the column lookup below
    // ignores case.
    QStringList known;
    for (int column = 0; column < format_column_count; ++column)
        known << format_column_name(column);
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!known.contains(it.key()))
            return at(key_at(it.key()),
                      QStringLiteral("に不明なキー「%1」があります。").arg(it.key()));

    for (int column = 0; column < format_column_count; ++column) {
        const QString key = known[column];
        if (!object.contains(key))
            return at(places.start, QStringLiteral("にキー「%1」がありません。").arg(key));
        const QJsonValue v = object.value(key);
        if (column >= first_name_column) {
            const double d = v.toDouble();
            // 12 passes; 12.5, 40000, true and "12" fail; null leaves the number unset.
            const bool whole = v.isDouble() && d >= -32768 && d <= 32767 && d == std::floor(d);
            if (!v.isNull() && !whole)
                return at(key_at(key),
                          QStringLiteral("の「%1」は -32768 から 32767 の整数か null でなければ"
                                         "なりません。")
                              .arg(key));
            if (!v.isNull()) values->names[column - first_name_column] = static_cast<int>(d);
            continue;
        }
        if (!v.isNull() && !v.isString())
            return at(key_at(key),
                      QStringLiteral("の「%1」は文字列か null でなければなりません。").arg(key));
        if (v.isNull()) continue;
        const QString text = v.toString();
        const FieldInfo* info = column_info(columns, key);
        // Only Text columns found in `columns` are measured, and they are measured in code page
        // 932 bytes, not characters.
        if (info && info->type == FieldType::Text && cp932_length(text) > info->size)
            return at(key_at(key), QStringLiteral("の「%1」が列の大きさ %2 バイトを超えています"
                                                  "（%3 バイト）。")
                                       .arg(key)
                                       .arg(info->size)
                                       .arg(cp932_length(text)));
        if (column == 0)
            values->name = text;
        else if (column == 1)
            values->name_frm = text;
        else if (column == 2)
            values->adress = text;
        else
            values->delimiters[column - first_delimiter_column] = text;
    }
    return QString();
}

QString plain(const std::optional<QString>& text) { return text.value_or(QString()); }
}  // namespace

QByteArray format_file_text(const std::vector<FormatValues>& formats) {
    // With no formats the array closes right after its '[' on the same line.
    QByteArray out = "{\n  \"formats\": [";
    for (size_t i = 0; i < formats.size(); ++i) {
        out += i == 0 ? "\n    {\n" : ",\n    {\n";
        for (int column = 0; column < format_column_count; ++column) {
            out += "      " + json_value(format_column_name(column)) + ": " +
                   json_value(column_value(formats[i], column));
            out += column + 1 < format_column_count ? ",\n" : "\n";
        }
        out += "    }";
    }
    out += formats.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

FormatFileContent read_format_file(const QByteArray& bytes, const std::vector<FieldInfo>& columns) {
    FormatFileContent content;
    QJsonParseError parse_error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse_error);
    if (parse_error.error != QJsonParseError::NoError) {
        content.error = QStringLiteral("%1 行目: JSON として読めません（%2）。")
                            .arg(line_at(bytes, parse_error.offset))
                            .arg(parse_error.errorString());
        return content;
    }
    const QJsonValue list = document.object().value(formats_key);
    // On a document that is not an object, object() is empty and value() is undefined, so both
    // cases give this message.
    if (!document.isObject() || !list.isArray()) {
        content.error = QStringLiteral("1 行目: {\"formats\": [ ... ]} の形の文書ではありません。");
        return content;
    }
    const QJsonArray elements = list.toArray();
    const std::vector<ElementPlaces> places = locate_elements(bytes);
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const ElementPlaces where =
            i < static_cast<qsizetype>(places.size()) ? places[i] : ElementPlaces{};
        FormatValues values;
        const QString fault =
            check_element(elements[i], where, columns, bytes, static_cast<int>(i + 1), &values);
        if (!fault.isEmpty()) {
            // One fault rejects the whole file, including the formats already checked.
            content.formats.clear();
            content.error = fault;
            return content;
        }
        content.formats.push_back(values);
    }
    return content;
}

FormatImportCounts import_formats(Database& db, const std::vector<FormatValues>& formats) {
    // Pairs of name and nameFRM, with Null read as empty text. Each added format is also put into
    // the set, so a second copy inside the same file counts as existing.
    std::set<std::pair<QString, QString>> held;
    for (const FormatValues& f : read_all_formats(db))
        held.emplace(plain(f.name), plain(f.name_frm));

    FormatImportCounts counts;
    // With OnExit::Rollback, the adds are kept only if commit is reached.
    Transaction transaction(db, OnExit::Rollback);
    const auto rs = db.open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
    for (const FormatValues& format : formats) {
        if (!held.emplace(plain(format.name), plain(format.name_frm)).second) {
            ++counts.existing;
            continue;
        }
        rs->add_new();
        write_format_values(*rs, format);
        rs->update();
        ++counts.added;
    }
    transaction.commit();
    return counts;
}

}  // namespace tobrin
