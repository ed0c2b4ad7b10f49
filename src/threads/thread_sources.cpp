#include "threads/thread_sources.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

namespace tobrin {

namespace {

ThreadSource source_of(const QFileInfo& file, const QString& board) {
    return {file.filePath(), board.isEmpty() ? file.absoluteDir().dirName() : board,
            file.completeBaseName()};
}

}  // namespace

ThreadSources find_thread_files(const QStringList& paths, const QString& board) {
    ThreadSources sources;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isFile()) {
            sources.files.push_back(source_of(info, board));
        } else if (info.isDir()) {
            QStringList found;
            QDirIterator walk(path, {QStringLiteral("*.dat")}, QDir::Files,
                              QDirIterator::Subdirectories);
            while (walk.hasNext()) found << walk.next();
            std::sort(found.begin(), found.end());
            for (const QString& file : found)
                sources.files.push_back(source_of(QFileInfo(file), board));
        } else {
            sources.missing << path;
        }
    }
    return sources;
}

}  // namespace tobrin
