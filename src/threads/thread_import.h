#pragma once
// Thread files brought into table ログ: each post one message, stored through log creation's
// writer, the duplicate test by board, thread and post number. A file is stored whole or not
// at all, so an interrupted run keeps whole files and a run again completes it.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

#include "threads/thread_sources.h"

namespace tobrin {

class Database;
class Progress;

struct ThreadCounts {
    int64_t stored = 0;
    int64_t duplicates = 0;
    int64_t errors = 0;  // refused posts and files that could not be read or stored

    ThreadCounts& operator+=(const ThreadCounts& other) {
        stored += other.stored;
        duplicates += other.duplicates;
        errors += other.errors;
        return *this;
    }
};

// "登録 : N　重複 : M　エラー : K".
QString thread_import_summary(const ThreadCounts& counts);

struct ThreadFileOutcome {
    QString path;
    ThreadCounts counts;
    QStringList problems;  // one line per refused post, or why the file was not stored
};

struct ThreadRun {
    ThreadCounts counts;
    bool stopped = false;  // STOP ended the run; the file it came in kept nothing
    bool failed() const { return stopped || counts.errors > 0; }
};

// Posts written between two commits: files go into one transaction (each in a savepoint, kept
// whole or not at all) until it holds this many posts.
constexpr int64_t thread_batch_posts = 20'000;

// Imports the files, the progress panel counting them; STOP (polled at every post) drops the
// file it comes in, keeps the ones before and ends the run. `on_file` hears each file's
// outcome once what it stored is committed. Engine failures while the run starts (the
// database cannot be written) propagate; a failure inside a file is that file's problem and
// the next file is taken.
ThreadRun import_threads(Database& db, const std::vector<ThreadSource>& files, Progress& progress,
                         const std::function<void(const ThreadFileOutcome&)>& on_file = {},
                         int64_t batch_posts = thread_batch_posts);

// The ID of the format row of `board` (one without delimiters, named after it), made when
// the database has none.
int board_format_id(Database& db, const QString& board);

}  // namespace tobrin
