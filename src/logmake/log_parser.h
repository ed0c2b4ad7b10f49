#pragma once
// make_log: a captured text becomes stored messages. Recognises the board, cuts the text
// with the board's delimiters, skips what is stored already, stores the rest in one
// transaction and reports "登録 : N　重複 : M".
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

namespace tobrin {

class Database;
class EngineError;
class Progress;
class Prompts;
class Recordset;

struct MakeLogOptions {
    QDate base_date;           // year correction: a message dated after this day is a year older
    QDate today;               // the year of dates written without one
    bool show_message = true;  // the result in a message box; else in the panel's caption
};

enum class MakeLogOutcome {
    NotStarted,  // no text, no line end, no format, or an unusable format: nothing cut
    Completed,   // the whole text was cut
    Stopped,     // STOP ended the run; the messages before it are stored
    Failed,      // a failure ended the run; the messages before it are stored
};

struct MakeLogResult {
    int32_t stored = 0;
    int32_t duplicates = 0;
    // True when a duplicate was met or the run ended at a start check.
    bool had_duplicates = false;
    MakeLogOutcome outcome = MakeLogOutcome::NotStarted;
    // STOP was pressed during the run, also after its last message (the run is complete then).
    bool stop_requested = false;
    int format_id = -1;
    QString summary;  // "登録 : N　重複 : M" (empty when not started)
};

// `text` is the clipboard's text (nothing when it holds none), line ends CR LF.
// `format_rs` and `name_rs` are dynasets over tables format and 名称; format_rs is left on
// the matched format. Every message (start checks, "該当名称なし", failures) goes through
// `prompts`; the panel and STOP through `progress`.
MakeLogResult make_log(const std::optional<QString>& text, Database& log_db, Recordset& format_rs,
                       Recordset& name_rs, Prompts& prompts, Progress& progress,
                       const MakeLogOptions& options);

// "登録 : N　重複 : M".
QString make_log_summary(int32_t stored, int32_t duplicates);

// The box shown when a run fails: the engine's (or the date conversion's) number and
// description, the number of the message being built, and the field and text concerned
// (for 3077 the date key). Lines end with a carriage return.
QString failure_message(int number, const QString& description, int64_t message_number,
                        const QString& field, const QString& piece, const QString& date_key);

// The start-check messages.
namespace make_log_text {
inline const QString no_text = QStringLiteral("データが不良です。ログを作成できません。");
inline const QString no_line_end = QStringLiteral("データがありません。ログを作成できません。");
inline const QString no_format =
    QStringLiteral("該当するフォーマットがありません。フォーマット作成で登録してください。");
inline const QString empty_first_delimiter = QStringLiteral(
    "フォーマットの区切り1が空のため、ログを切り分けられません。フォーマット作成で区切り1を設定して"
    "ください。");
inline const QString no_name = QStringLiteral("該当名称なし");
}  // namespace make_log_text

}  // namespace tobrin
