#pragma once
// The clipboard's plain text.
#include <QString>
#include <optional>

namespace tobrin {

// The clipboard's text; nothing when it holds no text.
std::optional<QString> clipboard_text();

// Replaces whatever the clipboard held by the text.
void set_clipboard_text(const QString& text);

}  // namespace tobrin
