#include "threads/thread_import.h"

#include <QDir>
#include <map>
#include <optional>

#include "db/log_schema.h"
#include "logmake/format_identification.h"
#include "logmake/record_storing.h"
#include "platform/cp932.h"
#include "platform/engine_error.h"
#include "platform/progress.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/storage/transaction.h"
#include "threads/thread_file.h"
#include "threads/thread_post_index.h"

namespace tobrin {

using namespace log_schema;

namespace {

// The slots of the piece table a post is written with.
enum PostSlot { slot_number, slot_subject, slot_poster, slot_from, slot_date, slot_body };

PieceTable post_table(bool with_date) {
    PieceTable table;
    table.entries[slot_number].field = field_number();
    table.entries[slot_subject].field = field_subject();
    table.entries[slot_poster].field = field_poster();
    table.entries[slot_from].field = field_from();
    if (with_date) table.entries[slot_date].field = field_date();
    table.entries[slot_body].field = field_body();
    return table;
}

class PostWriter {
  public:
    explicit PostWriter(Database& db)
        : m_dated(db, post_table(true)), m_undated(db, post_table(false)) {}

    // Writes the post; its message's ID, or nothing when STOP came first.
    std::optional<int64_t> write(const QString& title, const ThreadPost& post, int fid,
                                 const Progress& progress) {
        m_table.entries[slot_number].piece = QString::number(post.number);
        m_table.entries[slot_subject].piece = title;
        m_table.entries[slot_poster].piece = post.name;
        m_table.entries[slot_from].piece = post_sender(post);
        m_table.entries[slot_date].piece = post.date;
        m_table.entries[slot_body].piece = post.body;
        // A post without a date ("Over 1000 Thread") keeps 投稿日 empty.
        MessageWriter& writer = post.date.isEmpty() ? m_undated : m_dated;
        if (writer.store_record(m_table, fid, progress) == 0) return std::nullopt;
        return writer.last_id();
    }

  private:
    MessageWriter m_dated;
    MessageWriter m_undated;
    PieceTable m_table = post_table(true);
};

QString file_problem(const QString& path, const QString& text) {
    return QDir::toNativeSeparators(path) + QStringLiteral(": ") + text;
}

QString not_stored(const QString& path, const EngineError& e) {
    return file_problem(path, QStringLiteral("エラー %1: %2（このファイルは登録していません）")
                                  .arg(e.number())
                                  .arg(e.description()));
}

// Files are written in batches of one transaction, each file in a savepoint of its own: a
// commit per file would cost a write to the disk per file, and a folder holds thousands.
class ThreadImporter {
  public:
    ThreadImporter(Database& db, Progress& progress, int64_t batch_posts,
                   const std::function<void(const ThreadFileOutcome&)>& on_file)
        : m_db(db),
          m_progress(progress),
          m_batch_posts(batch_posts),
          m_on_file(on_file),
          m_index(db),
          m_writer(db) {}

    // Imports one file; false when STOP came in it (nothing of it kept). Its outcome is
    // told once the batch it went into is committed.
    bool import_file(const ThreadSource& source) {
        ThreadFileOutcome outcome;
        outcome.path = source.path;
        QString reason;
        const std::optional<ThreadText> thread = read_thread_file(source.path, &reason);
        if (!thread) {
            outcome.counts.errors = 1;
            outcome.problems << file_problem(
                source.path, QStringLiteral("ファイルを読めません（%1）").arg(reason));
            hold(std::move(outcome));
            return true;
        }
        for (const RefusedLine& line : thread->refused)
            outcome.problems << file_problem(source.path, line.reason);
        const auto refused = static_cast<int64_t>(thread->refused.size());
        try {
            const int fid = board_id(source.board);
            // Reads and writes alike run in the batch: outside a transaction every lookup
            // would take and drop the file's lock.
            if (!m_batch) m_batch.emplace(m_db, OnExit::Rollback);
            Savepoint part(m_db);
            std::unordered_set<int64_t> stored = m_index.stored_numbers(fid, source.thread);
            for (const ThreadPost& post : thread->posts) {
                m_progress.process_events();
                if (m_progress.stop_flag()) return false;
                if (!stored.insert(post.number).second) {
                    outcome.counts.duplicates += 1;
                    continue;
                }
                const std::optional<int64_t> id =
                    m_writer.write(thread->title, post, fid, m_progress);
                if (!id) return false;
                m_index.record(fid, source.thread, post.number, *id);
                outcome.counts.stored += 1;
            }
            part.release();
            outcome.counts.errors = refused;
            m_batch_size += outcome.counts.stored;
        } catch (const EngineError& e) {
            outcome.counts = {0, 0, 1 + refused};
            outcome.problems << not_stored(source.path, e);
        }
        hold(std::move(outcome));
        return true;
    }

    // Commits the batch when it is full, or whatever it holds when `finished`; the outcomes
    // it held are told. A batch the engine refuses to commit keeps none of its files.
    void settle(bool finished) {
        if (m_batch && (finished || m_batch_size >= m_batch_posts)) {
            try {
                m_batch->commit();
            } catch (const EngineError& e) {
                m_boards.clear();  // a board's format made in the batch is gone with it
                for (ThreadFileOutcome& outcome : m_held) {
                    outcome.counts = {0, 0, outcome.counts.errors + 1};
                    outcome.problems << not_stored(outcome.path, e);
                }
            }
            m_batch.reset();
            m_batch_size = 0;
        }
        if (m_batch) return;
        for (const ThreadFileOutcome& outcome : m_held) {
            m_counts += outcome.counts;
            if (m_on_file) m_on_file(outcome);
        }
        m_held.clear();
    }

    const ThreadCounts& counts() const { return m_counts; }

  private:
    void hold(ThreadFileOutcome outcome) { m_held.push_back(std::move(outcome)); }

    int board_id(const QString& board) {
        const auto known = m_boards.find(board);
        if (known != m_boards.end()) return known->second;
        const int fid = board_format_id(m_db, board);
        m_boards.emplace(board, fid);
        return fid;
    }

    Database& m_db;
    Progress& m_progress;
    int64_t m_batch_posts;
    std::function<void(const ThreadFileOutcome&)> m_on_file;
    ThreadPostIndex m_index;
    PostWriter m_writer;
    std::map<QString, int> m_boards;
    std::optional<Transaction> m_batch;
    int64_t m_batch_size = 0;  // posts written in the batch
    std::vector<ThreadFileOutcome> m_held;
    ThreadCounts m_counts;
};

}  // namespace

QString thread_import_summary(const ThreadCounts& counts) {
    return QStringLiteral("登録 : %1　重複 : %2　エラー : %3")
        .arg(counts.stored)
        .arg(counts.duplicates)
        .arg(counts.errors);
}

int board_format_id(Database& db, const QString& board) {
    const std::unique_ptr<Recordset> formats = db.open_recordset(format_table());
    const QString name = cut_cp932(board, formats->field(format_name()).size);
    if (formats->record_count() > 0) {
        for (formats->move_first(); !formats->eof(); formats->move_next()) {
            const Value stored = formats->value(format_name());
            if (!stored.isNull() && stored.toString() == name && !has_delimiters(*formats))
                return static_cast<int>(formats->value(format_id()).toLongLong());
        }
    }
    formats->add_new();
    formats->set_value(format_name(), name);
    formats->update();
    formats->set_bookmark(formats->last_modified());
    return static_cast<int>(formats->value(format_id()).toLongLong());
}

ThreadRun import_threads(Database& db, const std::vector<ThreadSource>& files, Progress& progress,
                         const std::function<void(const ThreadFileOutcome&)>& on_file,
                         int64_t batch_posts) {
    ThreadRun run;
    ThreadImporter importer(db, progress, batch_posts, on_file);
    PanelOpen panel(progress, static_cast<int64_t>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        if (!importer.import_file(files[i])) {
            progress.clear_stop_flag();
            run.stopped = true;
            break;
        }
        importer.settle(false);
        progress.dsp_ProgressBar(static_cast<int64_t>(i + 1), 0);
    }
    importer.settle(true);
    run.counts = importer.counts();
    progress.dsp_ProgressBar(progress_code::complete, 0);
    return run;
}

}  // namespace tobrin
