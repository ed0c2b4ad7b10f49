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

class ThreadImporter {
  public:
    ThreadImporter(Database& db, Progress& progress)
        : m_db(db), m_progress(progress), m_index(db), m_writer(db) {}

    // Imports one file; false when STOP ended it (nothing of it kept).
    bool import_file(const ThreadSource& source, ThreadFileOutcome& outcome) {
        QString reason;
        const std::optional<ThreadText> thread = read_thread_file(source.path, &reason);
        if (!thread) {
            outcome.counts.errors += 1;
            outcome.problems << file_problem(
                source.path, QStringLiteral("ファイルを読めません（%1）").arg(reason));
            return true;
        }
        for (const RefusedLine& line : thread->refused)
            outcome.problems << file_problem(source.path, line.reason);
        try {
            const int fid = board_id(source.board);
            Transaction transaction(m_db, OnExit::Rollback);
            ThreadCounts counts;
            std::unordered_set<int64_t> stored = m_index.stored_numbers(fid, source.thread);
            for (const ThreadPost& post : thread->posts) {
                m_progress.process_events();
                if (m_progress.stop_flag()) return false;
                if (!stored.insert(post.number).second) {
                    counts.duplicates += 1;
                    continue;
                }
                const std::optional<int64_t> id =
                    m_writer.write(thread->title, post, fid, m_progress);
                if (!id) return false;
                m_index.record(fid, source.thread, post.number, *id);
                counts.stored += 1;
            }
            transaction.commit();
            counts.errors = static_cast<int64_t>(thread->refused.size());
            outcome.counts = counts;
        } catch (const EngineError& e) {
            outcome.counts = {};
            outcome.counts.errors = 1 + static_cast<int64_t>(thread->refused.size());
            outcome.problems << file_problem(
                source.path,
                QStringLiteral("エラー %1: %2（このファイルは登録していません）")
                    .arg(e.number())
                    .arg(e.description()));
        }
        return true;
    }

  private:
    int board_id(const QString& board) {
        const auto known = m_boards.find(board);
        if (known != m_boards.end()) return known->second;
        const int fid = board_format_id(m_db, board);
        m_boards.emplace(board, fid);
        return fid;
    }

    Database& m_db;
    Progress& m_progress;
    ThreadPostIndex m_index;
    PostWriter m_writer;
    std::map<QString, int> m_boards;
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
                         const std::function<void(const ThreadFileOutcome&)>& on_file) {
    ThreadRun run;
    ThreadImporter importer(db, progress);
    PanelOpen panel(progress, static_cast<int64_t>(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        ThreadFileOutcome outcome;
        outcome.path = files[i].path;
        if (!importer.import_file(files[i], outcome)) {
            progress.clear_stop_flag();
            run.stopped = true;
            break;
        }
        run.counts += outcome.counts;
        if (on_file) on_file(outcome);
        progress.dsp_ProgressBar(static_cast<int64_t>(i + 1), 0);
    }
    progress.dsp_ProgressBar(progress_code::complete, 0);
    return run;
}

}  // namespace tobrin
