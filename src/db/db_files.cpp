#include "db/db_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/paths.h"

namespace tobrin {

namespace {

// The old drive test: the drive of the path's first letter must exist. On Linux the
// root "/" is the only drive.
bool drive_exists(const QString& path) {
#ifdef Q_OS_WIN
    if (path.isEmpty() || !path.at(0).isLetter()) return false;
    return QFileInfo(path.left(1) + QStringLiteral(":/")).isDir();
#else
    return path.startsWith(QLatin1Char('/'));
#endif
}

bool is_separator(QChar c) { return c == path_separator() || c == QLatin1Char('/'); }

}  // namespace

QString ensure_folder(const QString& path, int create) {
    if (path.size() < 4) return drive_exists(path) ? path : QString();

    QString folder = path;
    if (is_separator(folder.back())) folder.chop(1);
    if (!path_exists(folder)) {
        // One level only: QDir::mkdir fails when the parent is missing.
        if (create != 1 || !QDir().mkdir(folder)) return QString();
    }
    // A file of that name cannot hold databases.
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString template_path() { return app_file(QStringLiteral("Log.org")); }

QString copy_template(const QString& target, Prompts& prompts) {
    if (file_exists(target)) return target;

    const QString source = template_path();
    if (!file_exists(source)) {
        const QChar cr(13);
        prompts.message_box(QStringLiteral("Log.org　がありません。") + cr +
                            QStringLiteral("このファイルはセットアップ時に添付され") + cr +
                            QStringLiteral("ています｡圧縮ファイルを解凍しファイルを") + cr +
                            QStringLiteral("コピーしてください｡ ") + cr);
        return QString();
    }
    // QFile::copy refuses an existing target, so a file that appeared meanwhile is kept.
    if (!QFile::copy(source, target)) {
        prompts.message_box(QStringLiteral("データベースを作成できません。") + QChar(13) +
                            QDir::toNativeSeparators(target));
        return QString();
    }
    // The copy keeps the template's permissions; an installed read-only template must
    // still give a database the user can write.
    QFile::setPermissions(target,
                          QFile::permissions(target) | QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

}  // namespace tobrin
