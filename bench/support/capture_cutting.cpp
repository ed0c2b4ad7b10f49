/*
 * Prepares the inputs of the cutting benchmarks and runs log creation's cutting over them: the
 * generated board's format as table values, a capture's text read back from disk, and the
 * template's formats and name fields read from a throwaway copy. cut_only then counts the messages
 * that cut_log hands to its handler.
 */
#include "support/capture_cutting.h"

#include <time.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <stdexcept>

#include "platform/storage/database.h"
#include "platform/text_file.h"

namespace tobrin::bench {

FormatValues generated_format_values() {
    const CaptureFormat format = capture_format();
    FormatValues values;
    values.name = format.name;
    // Only non-empty delimiters and positive name entries are taken, and the rest keep
    // FormatValues' own defaults, so capture_format's empty first and last delimiters and its
    // trailing 0 are not copied.
    for (int k = 0; k < 8; ++k)
        if (!format.delimiters[k].isEmpty()) values.delimiters[k] = format.delimiters[k];
    for (int k = 0; k < 7; ++k)
        if (format.names[k] > 0) values.names[k] = format.names[k];
    return values;
}

QString generated_capture_text(const QString& folder, const CaptureOptions& options,
                               int64_t* bytes) {
    const QString capture = QDir(folder).filePath(QStringLiteral("generated_capture.txt"));
    *bytes = write_capture(capture, options);
    if (*bytes < 0) throw std::runtime_error("cannot write the capture");
    QString text;
    const bool read = read_text_file(capture, &text, LineEnds::CrLf);
    // The file is removed before the read result is checked, so a failed read leaves no file
    // behind.
    QFile::remove(capture);
    if (!read) throw std::runtime_error("cannot read the capture");
    return text;
}

void read_template_tables(const QString& folder, std::vector<FormatValues>* formats,
                          NameFields* names) {
    const QString path = QDir(folder).filePath(QStringLiteral("template_copy.mdb"));
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path))
        throw std::runtime_error("cannot copy the template");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        const auto db = Database::open(path);
        *formats = read_all_formats(*db);
        *names = read_name_fields(*db);
    }
    QFile::remove(path);
}

int64_t cut_only(const QString& text, const FormatValues& format, const NameFields& names,
                 const DateContext& dates) {
    PieceTable table = piece_table_for(format, names);
    int64_t messages = 0;
    CutHandlers handlers;
    // The handler only counts: the piece table, the keys and the number passed to it are ignored.
    // A fresh CutState means each call cuts from the start.
    handlers.message = [&messages](const PieceTable&, const DupKeys&, int64_t) {
        ++messages;
        return false;
    };
    CutState state;
    cut_log(text, table, dates, handlers, state);
    return messages;
}

}  // namespace tobrin::bench
