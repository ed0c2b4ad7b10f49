#include "logmake/log_parser.h"

#include "db/log_schema.h"
#include "logmake/format_identification.h"
#include "logmake/log_cutting.h"
#include "logmake/piece_table_building.h"
#include "logmake/record_storing.h"
#include "platform/engine_error.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/transaction.h"

namespace tobrin {

namespace {
const QString rule = QString(24, QChar(0xFF0D));  // full-width hyphen-minus
constexpr QChar cr = QLatin1Char('\r');

QString text_value(const Recordset& rs, const QString& field) {
    const Value v = rs.value(field);
    return v.isNull() ? QString() : v.toString();
}

// The piece table of the matched format (the current record of format_rs).
PieceTable piece_table_of(const Recordset& format_rs, Recordset& name_rs, Prompts& prompts) {
    return build_piece_table(read_format_layout(format_rs), [&](qint64 name_id) {
        if (name_rs.find_first(log_schema::name_id() + QStringLiteral(" = ") +
                               QString::number(name_id)))
            return text_value(name_rs, log_schema::name_text());
        prompts.message_box(make_log_text::no_name);
        return QString();
    });
}

// The finishing steps of a run: the panel completed, the summary told, the panel closed. They run
// however the run ends: a failure that is not the engine's passes through them on its way out. Each
// step's failure is passed over.
class RunFinish {
  public:
    RunFinish(MakeLogResult& result, Prompts& prompts, Progress& progress, bool show_message)
        : m_result(result),
          m_prompts(prompts),
          m_progress(progress),
          m_show_message(show_message) {}
    ~RunFinish() { run(); }
    RunFinish(const RunFinish&) = delete;
    RunFinish& operator=(const RunFinish&) = delete;

    // The run ended before it started (a start check): nothing to finish.
    void dismiss() { m_done = true; }

    void run() noexcept {
        if (m_done) return;
        m_done = true;
        const auto step = [](const auto& action) {
            try {
                action();
            } catch (...) {
            }
        };
        // A stop pressed after the loop's last look is dropped with the run, but seen.
        step([this] {
            m_result.stop_requested = m_progress.stop_flag();
            m_progress.clear_stop_flag();
        });
        if (progress_open) step([this] { m_progress.dsp_ProgressBar(progress_code::complete, 0); });
        m_result.summary = make_log_summary(m_result.stored, m_result.duplicates);
        step([this] {
            if (m_show_message)
                m_prompts.message_box(m_result.summary);
            else
                m_progress.set_caption(m_result.summary);
        });
        if (progress_open) step([this] { m_progress.dsp_ProgressBar(progress_code::close, 0); });
        m_result.had_duplicates = m_result.duplicates > 0;
    }

    bool progress_open = false;

  private:
    MakeLogResult& m_result;
    Prompts& m_prompts;
    Progress& m_progress;
    bool m_show_message;
    bool m_done = false;
};

MakeLogResult not_started(Prompts& prompts, const QString& message) {
    prompts.message_box(message);
    MakeLogResult result;
    result.had_duplicates = true;
    return result;
}
}  // namespace

QString make_log_summary(int32_t stored, int32_t duplicates) {
    return QStringLiteral("登録 : ") + QString::number(stored) + QStringLiteral("　重複 : ") +
           QString::number(duplicates);
}

QString failure_message(int number, const QString& description, int64_t message_number,
                        const QString& field, const QString& piece, const QString& date_key) {
    QString box;
    const auto line = [&box](const QString& text) { box += text + cr; };
    line(rule);
    line(QStringLiteral("　エラーが発生しました。確認してください｡"));
    line(QStringLiteral("　データの変更は、フォーマットの作成で可能です。"));
    line(rule);
    line(QStringLiteral("エラー　：　") + QString::number(number));
    line(QStringLiteral("　　　　　　") + description);
    line(QStringLiteral("ﾃﾞｰﾀ件数：　") + QString::number(message_number));
    if (number == error_number::cannot_evaluate) {
        line(QStringLiteral("項目名　：　投稿日"));
        line(QStringLiteral("内　　容：　") + date_key);
    } else {
        line(QStringLiteral("項目名　：　") + field);
        line(QStringLiteral("内　　容："));
        line(piece);
    }
    line(rule);
    return box;
}

MakeLogResult make_log(const std::optional<QString>& text, Database& log_db, Recordset& format_rs,
                       Recordset& name_rs, Prompts& prompts, Progress& progress,
                       const MakeLogOptions& options) {
    if (!text) return not_started(prompts, make_log_text::no_text);
    const qsizetype first_cr = text->indexOf(cr);
    if (first_cr < 0) return not_started(prompts, make_log_text::no_line_end);

    MakeLogResult result;
    PieceTable table;
    CutState state;
    int failed_slot = -1;
    // Declared before the transaction: the run's messages are committed before the summary.
    RunFinish finish(result, prompts, progress, options.show_message);
    // What the run stored is kept however it ends; a commit the engine refuses keeps nothing.
    std::optional<Transaction> transaction;
    try {
        // Formats added since the sets were opened (the format editor, another program)
        // take part in this run.
        format_rs.requery();
        name_rs.requery();
        const int fid = find_format(format_rs, *text, text->left(first_cr));
        if (fid == -1) {
            finish.dismiss();
            return not_started(prompts, make_log_text::no_format);
        }
        // An empty 区切り1 is found everywhere and the cutting would never advance.
        if (text_value(format_rs, log_schema::format_delimiter(1)).isEmpty()) {
            finish.dismiss();
            return not_started(prompts, make_log_text::empty_first_delimiter);
        }
        result.format_id = fid;

        DuplicateTest duplicates(log_db);
        progress.dsp_ProgressBar(progress_code::open, text->size());
        finish.progress_open = true;
        table = piece_table_of(format_rs, name_rs, prompts);
        MessageWriter writer(log_db, table);
        transaction.emplace(log_db, OnExit::Commit);

        bool message_dropped = false;  // a stop came before a new message was written
        CutHandlers handlers;
        handlers.message = [&](const PieceTable& pieces, const DupKeys& keys, int64_t position) {
            if (duplicates.is_new_record(keys, fid) == 1) {
                const int written = writer.store_record(pieces, fid, progress, &failed_slot);
                result.stored += written;
                if (written == 0) message_dropped = true;
                if (written == 1) duplicates.stored(keys);
            } else {
                result.duplicates += 1;
            }
            progress.dsp_ProgressBar(position, 0);
            return progress.stop_flag();
        };
        handlers.piece_done = [&progress] {
            progress.process_events();
            return progress.stop_flag();
        };
        const DateContext dates{options.base_date, options.today};
        const CutEnd end = cut_log(*text, table, dates, handlers, state);
        result.outcome = end == CutEnd::Stopped || message_dropped ? MakeLogOutcome::Stopped
                                                                   : MakeLogOutcome::Completed;
        transaction->commit();
    } catch (const EngineError& e) {
        result.outcome = MakeLogOutcome::Failed;
        QString field;
        QString piece;
        if (failed_slot >= 0) {
            field = table.entries[failed_slot].field;
            piece = table.entries[failed_slot].piece;
        } else if (state.slot >= 0) {
            field = table.entries[state.slot].field;
            piece = state.piece;
        }
        prompts.message_box(failure_message(e.number(), e.description(),
                                            int64_t(result.stored) + result.duplicates + 1, field,
                                            piece, state.keys.date));
        try {
            if (transaction && transaction->active()) transaction->commit();
        } catch (const EngineError&) {
        }
        if (transaction && !transaction->committed()) result.stored = 0;
    }
    transaction.reset();
    finish.run();
    return result;
}

}  // namespace tobrin
