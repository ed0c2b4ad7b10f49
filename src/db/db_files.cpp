#include "db/db_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/paths.h"

namespace tobrin {

namespace {

bool is_separator(QChar c) { return c == path_separator() || c == QLatin1Char('/'); }

// A drive root: "C:" or "C:\" on Windows, "/" elsewhere. Any other short path is a folder
// like the rest and may be made.
bool is_drive_root(const QString& path) {
#ifdef Q_OS_WIN
    return (path.size() == 2 || (path.size() == 3 && is_separator(path.at(2)))) &&
           path.at(0).isLetter() && path.at(1) == QLatin1Char(':');
#else
    return path == QLatin1String("/");
#endif
}

}  // namespace

QString ensure_folder(const QString& path, int create) {
    if (is_drive_root(path)) return QFileInfo(path).isDir() ? path : QString();

    QString folder = path;
    if (is_separator(folder.back())) folder.chop(1);
    if (!path_exists(folder)) {
        // One level only: QDir::mkdir fails when the parent is missing.
        if (create != 1 || !QDir().mkdir(folder)) return QString();
    }
    // A file of that name cannot hold databases.
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString template_path() { return app_path(AppPart::Template); }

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
