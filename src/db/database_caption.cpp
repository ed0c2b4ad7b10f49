/*
 * Builds the main window's caption from the open database's path and tests paths against the data
 * folder. contains_folder, a search that ignores letter case, decides both the relative name and
 * whether a path lies directly in the folder.
 */
#include "db/database_caption.h"

#include "platform/paths.h"
#include "platform/text_compare.h"

namespace tobrin {

namespace {

bool contains_folder(const QString& path, const QString& data_folder) {
    return instr(1, path, data_folder, CompareMode::Text) > 0;
}

bool is_separator(QChar c) { return c == path_separator() || c == QLatin1Char('/'); }

}  // namespace

QString caption_prefix(const QString& log_caption) {
    const QString padded = log_caption + QStringLiteral("  ");
    const qsizetype bracket = padded.indexOf(QLatin1Char('['));
    // With the default caption, "Tobrin [ ]  " is cut at index 7, giving "Tobrin ". A caption
    // without "[" keeps its two appended blanks.
    return bracket < 0 ? padded : padded.left(bracket);
}

QString database_name(const QString& path, const QString& data_folder) {
    // qMax guards paths shorter than four characters, which give an empty name.
    QString name = path.left(qMax<qsizetype>(0, path.size() - 4));
    if (contains_folder(path, data_folder)) name = name.mid(data_folder.size());
    return name;
}

QString main_window_caption(const QString& path, const QString& data_folder) {
    if (path.isEmpty()) return caption_prefix() + QStringLiteral("[  ] ");
    return caption_prefix() + QStringLiteral("[ ") + database_name(path, data_folder) +
           QStringLiteral(" ] ");
}

bool lies_directly_in(const QString& path, const QString& data_folder) {
    if (!contains_folder(path, data_folder)) return false;
    const QString rest = path.mid(data_folder.size());
    // Starting at index 1 tolerates a separator right after a data folder given without its
    // trailing one.
    for (qsizetype i = 1; i < rest.size(); ++i)
        if (is_separator(rest.at(i))) return false;
    return true;
}

bool has_database_extension(const QString& path) {
    return text_equal(path.right(4), QStringLiteral(".mdb"));
}

QString default_database_path(const QString& data_folder) {
    return with_trailing_separator(data_folder) + QStringLiteral("log.mdb");
}

}  // namespace tobrin
