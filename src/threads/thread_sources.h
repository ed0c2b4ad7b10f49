#pragma once
// Which thread files a list of paths names, and the board each belongs to.
#include <QString>
#include <QStringList>
#include <vector>

namespace tobrin {

struct ThreadSource {
    QString path;
    QString board;   // the board's name: the one given, or the name of the file's folder
    QString thread;  // the thread's key: the file's name without ".dat"
};

struct ThreadSources {
    std::vector<ThreadSource> files;
    QStringList missing;  // paths that name no file or folder
};

// Files as they are and folders walked (recursively, in name order) for "*.dat", letter case
// ignored; `board` empty = each file's folder names its board.
ThreadSources find_thread_files(const QStringList& paths, const QString& board = QString());

}  // namespace tobrin
