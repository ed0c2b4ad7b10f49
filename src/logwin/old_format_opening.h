#pragma once
// Opening a database of the old engine's Jet format: the user is asked whether to convert
// it; Yes keeps the old file as name + ".jet.bak" and makes the new database under the
// old name, so the history, the folder tree and the open panel find it where it was.
#include <QString>
#include <functional>
#include <memory>

#include "jet/jet_reader.h"

namespace tobrin {

class Progress;
class Prompts;

// How the old file is read (the library's reader; tests give rows held in memory).
using JetOpener = std::function<std::unique_ptr<jet::JetReader>(const QString& path)>;

enum class OldFormatOutcome {
    NotOldFormat,  // path is no Jet file: open it as usual
    Declined,      // the user said No, or would not replace an older ".jet.bak"
    Converted,     // path now holds the new database
    Failed,        // told to the user; the old file is back under its name
};

inline QString old_format_question() {
    return QStringLiteral("旧形式のデータベースです。新しい形式に変換して開きますか？");
}

// The suffix the old file takes.
inline QString old_format_backup_suffix() { return QStringLiteral(".jet.bak"); }

// When path is a Jet database, asks, converts with the progress panel and tells what was
// left out or refused.
OldFormatOutcome offer_old_format_conversion(const QString& path, Prompts& prompts,
                                             Progress& progress, const JetOpener& open_reader);

}  // namespace tobrin
