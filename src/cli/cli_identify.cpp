// tobrin-cli identify: which format log creation would recognise a capture as, and for
// every format why it matches or not.
#include <QDir>

#include "cli/cli_command.h"
#include "format/format_recognition.h"
#include "platform/engine_error.h"
#include "platform/storage/database.h"
#include "platform/text_file.h"

namespace tobrin::cli {

namespace {

const char* const usage_text =
    "identify DB CAPTURE   キャプチャを識別するフォーマットと、各フォーマットの理由を表示します";

// A format's name as the lists show it: Null as one blank.
QString shown_name(const FormatValues& format) { return format.name.value_or(QStringLiteral(" ")); }

int run_identify(const QStringList& args) {
    if (args.size() != 2) {
        print_error(QStringLiteral("usage: tobrin-cli ") + QString::fromUtf8(usage_text));
        return exit_usage;
    }
    QString text;
    if (!read_text_file(args[1], &text, LineEnds::CrLf)) {
        print_error(QStringLiteral("ファイルを読めません: ") + QDir::toNativeSeparators(args[1]));
        return exit_usage;
    }
    std::vector<FormatValues> formats;
    try {
        const std::unique_ptr<Database> db = Database::open(args[0]);
        formats = read_all_formats(*db);
    } catch (const EngineError& e) {
        print_error(QStringLiteral("エラー %1: %2: %3")
                        .arg(e.number())
                        .arg(e.description(), QDir::toNativeSeparators(args[0])));
        return exit_usage;
    }
    const int recognised = recognise_format(formats, text);
    print_out(recognised >= 0 ? shown_name(formats[static_cast<size_t>(recognised)])
                              : QStringLiteral("該当するフォーマットがありません。"));
    // Log creation refuses such a text before it looks at any format.
    if (!text.contains(QLatin1Char('\r')))
        print_error(QStringLiteral("改行がないため、ログ作成はこのテキストを受け付けません。"));
    for (const FormatValues& format : formats)
        print_out(shown_name(format) + QLatin1Char('\t') + explain_identification(format, text));
    return recognised >= 0 ? exit_ok : exit_failed;
}

const CliCommandRegistration registration({"identify", usage_text, run_identify});

}  // namespace

}  // namespace tobrin::cli
