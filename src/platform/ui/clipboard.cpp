/*
 * Reads and sets the application clipboard's plain text; when there is no clipboard, reading gives
 * nothing and setting does nothing.
 */
#include "platform/ui/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tobrin {

std::optional<QString> clipboard_text() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText()) return std::nullopt;
    return data->text();
}

void set_clipboard_text(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace tobrin
