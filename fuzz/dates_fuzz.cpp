// Date texts as captures, criteria and dialogs hand them over: cdate and is_date agree, a
// date's own text forms read back as the same date, and any pattern formats without harm.
#include <cstdint>

#include "platform/dates.h"
#include "support/fuzz_check.h"

using namespace tobrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tobrin::fuzz::FuzzInput input(data, size);
    // A leap day as today, so that "2/29" without a year is a date.
    const QDate today(2024, 2, 29);
    const QString pattern = QString::fromUtf8(input.until('\n'));
    const QString text = QString::fromUtf8(input.rest());

    const std::optional<QDateTime> value = cdate(text, today);
    FUZZ_CHECK(is_date(text, today) == value.has_value());
    if (const std::optional<QDateTime> stored = parse_storage_date(text))
        FUZZ_CHECK(stored->isValid());
    if (!value) return 0;

    FUZZ_CHECK(value->isValid());
    const QString shown = date_text(*value);
    FUZZ_CHECK(!shown.isEmpty());
    FUZZ_CHECK(cdate(shown, today) == value);
    FUZZ_CHECK(parse_storage_date(storage_date_text(*value)) == value);
    for (const char* used :
         {"yyyy/mm/dd h:n:ss", "/mm/dd h:n:ss", "hh:nn:ss", "General Date", "yyyy/mm/dd"})
        FUZZ_CHECK(!format_date(*value, QString::fromLatin1(used)).isEmpty());
    format_date(*value, pattern);
    return 0;
}
