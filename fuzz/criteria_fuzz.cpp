// Criteria, filter and sort texts as a user types them: parsed, compiled and run on a log
// table that holds a few messages. Only the engine's own errors for a bad expression may
// come back, and a value quoted for a criteria reads back as that value.
#include <QDateTime>
#include <cstdint>

#include "platform/criteria.h"
#include "platform/engine_error.h"
#include "platform/storage/expression_parser.h"
#include "platform/storage/recordset.h"
#include "support/fuzz_check.h"
#include "support/fuzz_database.h"

using namespace tobrin;

namespace {

// The numbers a bad criteria or sort text may give; any other means the expression reached
// the engine in a form it could not run.
bool expression_error(const EngineError& e) {
    switch (e.number()) {
        case error_number::syntax_error:
        case error_number::cannot_evaluate:
        case error_number::unknown_field_name:
        case error_number::conversion_failed:
        case error_number::type_mismatch:
        case error_number::overflow:
            return true;
        default:
            return false;
    }
}

Database& log_with_messages() {
    static Database& db = []() -> Database& {
        Database& opened = fuzz::fuzz_database();
        const auto rs = opened.open_recordset(QStringLiteral("ログ"), RecordsetType::Dynaset);
        const struct {
            qint64 board;
            const char* number;
            const char* subject;
            QDateTime date;
            bool flag;
        } rows[] = {
            {3, "0001", "it's ａｂｃ", QDateTime(QDate(1999, 5, 12), QTime(9, 5), Qt::UTC), true},
            {1, nullptr, "カナ かな", QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC), false},
            {2, "12", "", QDateTime(), false},
        };
        for (const auto& row : rows) {
            rs->add_new();
            rs->set_value(QStringLiteral("BBS"), row.board);
            if (row.number) rs->set_value(QStringLiteral("番号"), QString::fromUtf8(row.number));
            rs->set_value(QStringLiteral("題名"), QString::fromUtf8(row.subject));
            if (row.date.isValid()) rs->set_value(QStringLiteral("投稿日"), row.date);
            rs->set_value(QStringLiteral("Flg"), row.flag);
            rs->update();
        }
        return opened;
    }();
    return db;
}

template <class Work>
void expecting_expression_errors(Work&& work) {
    try {
        work();
    } catch (const EngineError& e) {
        FUZZ_CHECK(expression_error(e));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    expecting_expression_errors([&] { storage::parse_criteria(text); });
    expecting_expression_errors([&] { storage::parse_sort(text); });

    Database& db = log_with_messages();
    const auto table = db.open_recordset(QStringLiteral("ログ"), RecordsetType::Dynaset);
    expecting_expression_errors([&] {
        table->set_filter(text);
        const auto filtered = table->open_recordset();
        FUZZ_CHECK(filtered->record_count() <= 3);
    });
    table->set_filter(QString());
    expecting_expression_errors([&] {
        table->set_sort(text);
        FUZZ_CHECK(table->open_recordset()->record_count() == 3);
    });
    table->set_sort(QString());
    expecting_expression_errors([&] {
        if (table->find_first(text)) FUZZ_CHECK(!table->no_match());
    });

    // Whatever the user searches for stands inside the apostrophes as one value.
    const auto quoted = storage::parse_criteria(QStringLiteral("[題名] = '") +
                                                quote_criteria(text) + QLatin1Char('\''));
    FUZZ_CHECK(quoted->kind == storage::Expression::Kind::Compare);
    FUZZ_CHECK(quoted->operands.size() == 2);
    FUZZ_CHECK(quoted->operands[1]->literal == QVariant(before_line_end(text)));
    return 0;
}
