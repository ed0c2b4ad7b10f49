#pragma once
// Application folders for the benchmarks that run the windows.
#include <QString>

namespace tobrin::bench {

// An application folder named `name` in scratch whose default database data/log.mdb is the
// given file (a hard link, so a big file is not copied), with the template beside it. The
// full-text index is kept only when `search_index` is set: otherwise the window's upkeep of
// it would run between the steps a benchmark times.
QString make_app_folder(const QString& scratch, const QString& name, const QString& database,
                        bool search_index = false);

}  // namespace tobrin::bench
