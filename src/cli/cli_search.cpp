// tobrin-cli search: the search dialog's conditions from the command line; prints the IDs
// of the messages the search shows, or with --list their result list. Reads the database
// and changes nothing in it (the window marks Flg to show a result; this command does not).
#include <QDir>
#include <cstdio>
#include <map>

#include "app/options_record_file.h"
#include "cli/cli_command.h"
#include "db/log_schema.h"
#include "logwin/sort_order.h"
#include "platform/engine_error.h"
#include "platform/paths.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/row_scan.h"
#include "platform/text_compare.h"
#include "search/matching_ids.h"
#include "search/result_list.h"
#include "search/search_filter.h"

namespace tobrin::cli {

namespace {

// Parses the search options into SearchArgs and opens the database. A --sort field is checked
// against the log table's fields and a --bbs name against the format table. The matching IDs then
// come from matching_ids in that sort order. Without --list each ID goes to standard output on its
// own line; with --list the same IDs are written as the result list. Argument faults and refused
// conditions give exit_usage and other engine errors give exit_failed. Standard output is written
// only once all the work has succeeded.
const char* const usage_text =
    "search DB [--and|--or|--equal] [--case] [--bbs NAME] [--subject TEXT] [--poster TEXT] "
    "[--date TEXT] [--body TEXT] [--sort FIELD[:desc]] [--list]   条件に合うメッセージの ID "
    "(--list: 検索結果一覧) を表示します";

// An empty sort_field means no sort expression; an empty bbs means no board restriction.
struct SearchArgs {
    QString database;
    SearchConditions conditions;
    QString bbs;
    QString sort_field;
    bool sort_desc = false;
    bool list = false;
};

// The box each field option fills, by its index among the dialog's boxes.
const std::map<QString, int> field_options = {
    {QStringLiteral("--body"), 0},
    {QStringLiteral("--subject"), 1},
    {QStringLiteral("--poster"), 2},
    {QStringLiteral("--date"), 3},
};

int usage_error(const QString& what) {
    print_error(QStringLiteral("tobrin-cli search: ") + what);
    print_error(QStringLiteral("usage: tobrin-cli ") + QString::fromUtf8(usage_text));
    return exit_usage;
}

// Fills out from args; "" when they are sound, else what is wrong.
QString parse(const QStringList& args, SearchArgs& out) {
    std::optional<SearchMode> mode;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto value = [&](QString* text) {
            if (i + 1 >= args.size()) return false;
            *text = args[++i];
            return true;
        };
        std::optional<SearchMode> chosen;
        if (arg == QLatin1String("--and"))
            chosen = SearchMode::And;
        else if (arg == QLatin1String("--or"))
            chosen = SearchMode::Or;
        else if (arg == QLatin1String("--equal"))
            chosen = SearchMode::Equal;
        if (chosen) {
            if (mode && *mode != *chosen)
                return QStringLiteral("--and, --or, --equal は一つだけ指定してください。");
            mode = chosen;
        } else if (arg == QLatin1String("--list")) {
            out.list = true;
        } else if (arg == QLatin1String("--case")) {
            out.conditions.case_sensitive = true;
        } else if (arg == QLatin1String("--bbs")) {
            if (!value(&out.bbs)) return arg + QStringLiteral(" に値がありません。");
        } else if (arg == QLatin1String("--sort")) {
            QString sort;
            if (!value(&sort)) return arg + QStringLiteral(" に値がありません。");
            // A trailing ':desc' selects descending and is cut off (5 characters), e.g.
            // 'Date:desc' gives field 'Date' descending; '--sort :desc' leaves no field and is
            // refused.
            out.sort_desc = sort.endsWith(QLatin1String(":desc"));
            out.sort_field = out.sort_desc ? sort.chopped(5) : sort;
            if (out.sort_field.isEmpty())
                return QStringLiteral("--sort にフィールド名がありません。");
        } else if (const auto field = field_options.find(arg); field != field_options.end()) {
            QString text;
            if (!value(&text)) return arg + QStringLiteral(" に値がありません。");
            QString& box = out.conditions.boxes[field->second].text;
            // A repeated option adds its text as further words of the same box.
            box = box.isEmpty() ? text : box + QLatin1Char(' ') + text;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return QStringLiteral("不明なオプションです: ") + arg;
        } else if (out.database.isEmpty()) {
            out.database = arg;
        } else {
            return QStringLiteral("余分な引数です: ") + arg;
        }
    }
    if (out.database.isEmpty()) return QStringLiteral("データベースを指定してください。");
    out.conditions.mode = mode.value_or(SearchMode::And);
    return QString();
}

// The result list of the messages in the order given, with the display items of the
// application folder's options file (the defaults when there is none).
QString result_list(Database& db, std::vector<int64_t> ids) {
    OptionRec options;
    read_options_file(app_path(AppPart::OptionsFile), options);
    if (options.initialised == 0) options_init(options);
    const ResultListWriter writer(options, db.fields(log_schema::log_table()));
    RowScan messages(db, log_schema::log_table(), writer.fields(), std::move(ids));
    QString text = result_list_header();
    while (messages.next()) writer.append_block(text, messages);
    writer.append_end(text);
    return text;
}

int run_search_command(const QStringList& args) {
    SearchArgs parsed;
    const QString fault = parse(args, parsed);
    if (!fault.isEmpty()) return usage_error(fault);

    const QString shown_path = QDir::toNativeSeparators(parsed.database);
    // db is declared outside the try block so it stays open for matching_ids and result_list.
    std::unique_ptr<Database> db;
    std::optional<int64_t> board_id;
    QString sort;
    try {
        db = Database::open(parsed.database);
        const std::vector<FieldInfo> fields = db->fields(log_schema::log_table());
        if (!parsed.sort_field.isEmpty()) {
            const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) {
                // The field's own name from the table, not the spelling given, goes into the sort
                // expression.
                return text_equal(f.name, parsed.sort_field);
            });
            if (field == fields.end())
                return usage_error(
                    QStringLiteral("ログ にフィールド '%1' はありません。").arg(parsed.sort_field));
            sort = sort_expression(field->name, parsed.sort_desc ? SortDirection::descending
                                                                 : SortDirection::ascending);
        }
        if (!parsed.bbs.isEmpty()) {
            const std::unique_ptr<Recordset> format_rs =
                db->open_recordset(log_schema::format_table());
            // An unknown board name is a usage error, not an empty result.
            board_id = find_board_id(*format_rs, parsed.bbs);
            if (!board_id)
                return usage_error(
                    QStringLiteral("BBS '%1' のフォーマットはありません。").arg(parsed.bbs));
        }
    } catch (const EngineError& e) {
        print_error(
            QStringLiteral("エラー %1: %2: %3").arg(e.number()).arg(e.description(), shown_path));
        return exit_failed;
    }

    std::vector<int64_t> ids;
    try {
        // A separate try, so engine errors while matching can be told apart from errors while
        // opening.
        ids = matching_ids(*db, parsed.conditions, board_id, sort);
    } catch (const EngineError& e) {
        // The only condition the engine can refuse is a "＝" value it cannot compare.
        if (e.number() == error_number::cannot_evaluate ||
            e.number() == error_number::syntax_error) {
            // The filter is rebuilt from the same conditions so the message shows the expression
            // the engine refused.
            const QString filter =
                search_filter(parsed.conditions.mode, search_terms(parsed.conditions), board_id);
            print_error(
                QStringLiteral("検索条件に誤りがあります: %1 (%2)").arg(filter, e.description()));
            return exit_usage;
        }
        print_error(
            QStringLiteral("エラー %1: %2: %3").arg(e.number()).arg(e.description(), shown_path));
        return exit_failed;
    }
    QByteArray out;
    if (parsed.list) {
        try {
            out = result_list(*db, std::move(ids)).toUtf8();
        } catch (const EngineError& e) {
            print_error(QStringLiteral("エラー %1: %2: %3")
                            .arg(e.number())
                            .arg(e.description(), shown_path));
            return exit_failed;
        }
    } else {
        // About eight bytes per ID, as an estimate; the buffer grows when IDs are longer.
        out.reserve(static_cast<qsizetype>(ids.size()) * 8);
        for (int64_t id : ids) {
            out += QByteArray::number(static_cast<qlonglong>(id));
            out += '\n';
        }
    }
    // No IDs gives empty output with exit_ok.
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    std::fflush(stdout);
    return exit_ok;
}

const CliCommandRegistration registration({"search", usage_text, run_search_command});

}  // namespace

}  // namespace tobrin::cli
