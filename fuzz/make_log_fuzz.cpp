// Log creation as a capture meets it: a format of random delimiters and name numbers in a
// log database, and a random capture decoded as files are, cut and stored by make_log.
// What it reports stored is what the table holds, every message under the format it
// matched.
#include <cstdint>

#include "db/log_schema.h"
#include "logmake/log_parser.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/silent_progress.h"
#include "platform/storage/recordset.h"
#include "platform/text_file.h"
#include "support/fuzz_check.h"
#include "support/fuzz_database.h"

using namespace tobrin;

namespace {

// Answers every box with its default button, as a user pressing Enter would.
class DefaultAnswers : public Prompts {
  public:
    int message_box(const QString&, int style, const QString&) override {
        if ((style & box_style::yes_no) == 0) return box_answer::ok;
        return (style & box_style::default_second) != 0 ? box_answer::no : box_answer::yes;
    }
    QString input_box(const QString&, const QString&, const QString&) override { return {}; }
};

// A format row from the input; false when a value does not fit its column.
bool add_format(Database& db, fuzz::FuzzInput& input, QString* name) {
    const auto rs = db.open_recordset(log_schema::format_table(), RecordsetType::Dynaset);
    rs->add_new();
    *name = QString::fromUtf8(input.until('\x01'));
    try {
        rs->set_value(QStringLiteral("name"), *name);
        const QString name_frm = QString::fromUtf8(input.until('\x01'));
        if (!name_frm.isEmpty()) rs->set_value(QStringLiteral("nameFRM"), name_frm);
        for (int k = 0; k <= 7; ++k) {
            const QString delimiter = QString::fromUtf8(input.until('\x01'));
            if (!delimiter.isEmpty()) rs->set_value(QStringLiteral("区切り%1").arg(k), delimiter);
        }
        // 0 is Null; 8 and 9 name no row of table 名称.
        for (int k = 1; k <= 7; ++k)
            if (const int id = input.byte() % 10; id != 0)
                rs->set_value(QStringLiteral("名称%1").arg(k), qint64(id));
        rs->update();
    } catch (const EngineError&) {
        return false;
    }
    return true;
}

MakeLogResult run(Database& db, const QString& text) {
    const auto format_rs = db.open_recordset(log_schema::format_table(), RecordsetType::Dynaset);
    const auto name_rs = db.open_recordset(log_schema::name_table(), RecordsetType::Dynaset);
    DefaultAnswers prompts;
    SilentProgress progress;
    const MakeLogOptions options{QDate(1999, 1, 10), QDate(1999, 6, 1), true};
    return make_log(text, db, *format_rs, *name_rs, prompts, progress, options);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Database& db = fuzz::fuzz_database();
    static const qint64 template_formats = fuzz::query_number(db, "SELECT max(ID) FROM format");
    static const QByteArray cleanup =
        "DELETE FROM ログ; DELETE FROM format WHERE ID > " + QByteArray::number(template_formats);

    fuzz::FuzzInput input(data, size);
    const uint8_t choice = input.byte();
    QString name;
    if (add_format(db, input, &name)) {
        QString text = decode_text(input.rest(), LineEnds::CrLf);
        // Most captures a user stores name their board on the first line.
        if ((choice & 1) != 0) text.prepend(name + QStringLiteral("\r\n"));

        const MakeLogResult result = run(db, text);
        FUZZ_CHECK(fuzz::query_number(db, "SELECT count(*) FROM ログ") == result.stored);
        if (result.stored > 0) {
            const QByteArray others = "SELECT count(*) FROM ログ WHERE BBS IS NOT " +
                                      QByteArray::number(result.format_id);
            FUZZ_CHECK(fuzz::query_number(db, others.constData()) == 0);
        }
    }
    fuzz::exec_sql(db, cleanup.constData());
    return 0;
}
