// A format file as `formats import` reads it: checked against the columns of table format,
// and when sound, written out again it reads back as the same formats, and it imports
// into a log database without an engine error.
#include <cstdint>

#include "db/log_schema.h"
#include "format/format_file.h"
#include "support/fuzz_check.h"
#include "support/fuzz_database.h"

using namespace tobrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Database& db = fuzz::fuzz_database();
    static const std::vector<FieldInfo> columns = db.fields(log_schema::format_table());
    static const qint64 template_formats = fuzz::query_number(db, "SELECT max(ID) FROM format");

    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const FormatFileContent content = read_format_file(bytes, columns);
    if (!content.error.isEmpty()) {
        FUZZ_CHECK(content.formats.empty());
        return 0;
    }
    const FormatFileContent again = read_format_file(format_file_text(content.formats), columns);
    FUZZ_CHECK(again.error.isEmpty());
    FUZZ_CHECK(again.formats == content.formats);

    const FormatImportCounts counts = import_formats(db, content.formats);
    FUZZ_CHECK(counts.added + counts.existing == int(content.formats.size()));
    const QByteArray cleanup =
        "DELETE FROM format WHERE ID > " + QByteArray::number(template_formats);
    fuzz::exec_sql(db, cleanup.constData());
    return 0;
}
