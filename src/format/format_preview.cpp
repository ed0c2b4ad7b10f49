/*
 * Builds the editor's preview of a sample. recognise_format gives the format log creation would
 * pick, and the code explains why the edited format is not that one. It then cuts the sample with
 * the edited format through cut_log, counting messages up to the first one that could not be
 * stored. The parts are joined into one status line unless the run was cancelled.
 */
#include "format/format_preview.h"

#include "format/format_recognition.h"
#include "logmake/log_cutting.h"
#include "platform/engine_error.h"

namespace tobrin {

namespace {
// A piece quoted in the one-line status: line ends as blanks, long texts shortened.
QString shown_piece(const QString& piece) {
    // One character past the limit is kept so that a longer piece can be detected: a 25-character
    // piece shows its first 20 and an ellipsis, while a 20-character one shows whole.
    constexpr qsizetype shown = 20;
    QString text = piece.left(shown + 1);
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.size() > shown) text = text.left(shown) + QStringLiteral("…");
    return text;
}

QString display_name(const FormatValues& format) {
    const QString name = format.name.value_or(QString());
    // A blank name falls back to the name the identifying texts give.
    return name.trimmed().isEmpty() ? identifying_name(format.identifying_texts()) : name;
}

// Cuts the sample with the edited format as log creation does, counting the messages that
// it would store into an empty database.
void count_messages(const QString& sample, const FormatValues& format, const NameFields& names,
                    const DateContext& dates, const std::atomic<bool>* cancel,
                    FormatPreview& preview) {
    // delimiters[1] is the first delimiter after the start marker, as layout() maps it; cutting
    // needs it.
    if (format.delimiters[1].value_or(QString()).isEmpty()) {
        preview.failure = QStringLiteral("区切り1が空のため切り分けられません。");
        return;
    }
    PieceTable table = piece_table_for(format, names);
    const auto cancelled = [cancel] {
        return cancel != nullptr && cancel->load(std::memory_order_relaxed);
    };
    CutHandlers handlers;
    // A true return stops the cut: for a message with no date, and once cancel is set.
    handlers.message = [&](const PieceTable&, const DupKeys& keys, int64_t) {
        // The date field refuses an empty text: log creation fails on such a message.
        if (keys.date.isEmpty()) {
            // After 24 stored messages this names message 25.
            preview.failure = QStringLiteral("%1 件目で停止: 投稿日が空のため登録できません。")
                                  .arg(preview.messages + 1);
            return true;
        }
        ++preview.messages;
        return cancelled();
    };
    handlers.piece_done = cancelled;
    CutState state;
    try {
        cut_log(sample, table, dates, handlers, state);
    } catch (const EngineError& e) {
        // state.slot is the piece being normalised; a negative slot leaves the field name empty.
        const QString field = state.slot >= 0 ? table.entries[state.slot].field : QString();
        preview.failure = QStringLiteral("%1 件目で停止: %2「%3」: %4")
                              .arg(preview.messages + 1)
                              .arg(field, shown_piece(state.piece), e.description());
    }
    preview.cancelled = cancelled();
}
}  // namespace

FormatPreview format_preview(const QString& sample, const std::vector<FormatValues>& formats,
                             int edited_index, const NameFields& names, const DateContext& dates,
                             const std::atomic<bool>* cancel) {
    FormatPreview preview;
    const FormatValues& edited = formats.at(static_cast<size_t>(edited_index));
    preview.recognised_index = recognise_format(formats, sample);

    // Reasons are tried in order: no CR, then an edited format without delimiters (which
    // recognise_format skips), then the edited format's own identification.
    if (!sample.contains(QLatin1Char('\r'))) {
        preview.reason = QStringLiteral("サンプルに改行がないため、ログ作成は受け付けません。");
    } else if (preview.recognised_index != edited_index && !edited.has_delimiters()) {
        preview.reason = QStringLiteral(
            "区切りが一つもないため、ログ作成はこの書式でテキストを識別しません"
            "（スレッドログの板の書式です）。");
    } else if (preview.recognised_index != edited_index) {
        const Identification own =
            identify(edited.identifying_texts(), sample, first_line_of(sample));
        // If the edited format matches but an earlier format in table order matched first, that
        // format is named; otherwise the failed place test is explained.
        preview.reason =
            own.matched() && preview.recognised_index >= 0
                ? QStringLiteral("この書式も一致しますが、先に並ぶ「%1」が選ばれます。")
                      .arg(display_name(formats[static_cast<size_t>(preview.recognised_index)]))
                : explain_identification(own);
    }

    // Counted even when the sample is not recognised as the edited format.
    count_messages(sample, edited, names, dates, cancel, preview);
    // A cancelled preview has no status line.
    if (preview.cancelled) return preview;

    const QString recognised =
        preview.recognised_index >= 0
            ? display_name(formats[static_cast<size_t>(preview.recognised_index)])
            : QStringLiteral("なし");
    preview.status_line =
        QStringLiteral("識別: %1　この書式で %2 件").arg(recognised).arg(preview.messages);
    if (!preview.failure.isEmpty()) preview.status_line += QStringLiteral("　") + preview.failure;
    if (!preview.reason.isEmpty()) preview.status_line += QStringLiteral("　") + preview.reason;
    return preview;
}

}  // namespace tobrin
