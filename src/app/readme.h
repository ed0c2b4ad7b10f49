#pragma once
// The ReadMe file of the application folder as the Editor shows it.
#include <QString>
#include <optional>

namespace tobrin {

// The file's lines, each followed by CR LF (the last one too); "" for an empty file.
// Nothing when it cannot be read, *reason then holding the system's words for why.
std::optional<QString> readme_text(const QString& path, QString* reason = nullptr);

}  // namespace tobrin
