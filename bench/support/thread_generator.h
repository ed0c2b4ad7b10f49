#pragma once
// Generated log folders of board reader programs: one folder per board, one classic thread
// file (code page 932) per thread, posts a reader keeps (names with trips, IDs, anchors, line
// breaks, entities). Deterministic: thread t's post n is always the same.
#include <QString>
#include <cstdint>
#include <vector>

#include "support/capture_generator.h"

namespace tobrin::bench {

struct ThreadFolderOptions {
    int threads = 2000;
    int posts = 500;  // per thread
    int boards = 4;   // threads are dealt to the boards in turn
};

// Writes the folder's thread files below `folder` (made when missing); fills *rows (when
// given) with the rows an import stores, in the order of the files' paths. Returns the bytes
// written, or -1 when a file cannot be written.
int64_t write_thread_folder(const QString& folder, const ThreadFolderOptions& options,
                            std::vector<CaptureRow>* rows = nullptr);

// The path of thread t's file below `folder`, and the body its post n holds once read.
QString generated_thread_path(const QString& folder, const ThreadFolderOptions& options, int t);
QString generated_post_body(int t, int n);

}  // namespace tobrin::bench
