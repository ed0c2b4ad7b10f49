#pragma once
// Prompts shown as real dialogs: QMessageBox for message boxes, QInputDialog for input
// boxes, owned by the window given at construction.
#include <QPointer>
#include <QWidget>

#include "platform/prompts.h"

namespace tobrin {

class QtPrompts : public Prompts {
  public:
    explicit QtPrompts(QWidget* parent = nullptr);

    // Style = buttons (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No) + icon (16 stop,
    // 32 question, 48 exclamation, 64 information) + 256 for the second button as default.
    int message_box(const QString& text, int style = box_style::ok,
                    const QString& title = default_title) override;
    QString input_box(const QString& prompt, const QString& title = default_title,
                      const QString& default_text = QString()) override;

  private:
    QPointer<QWidget> m_parent;
};

// The text with CR LF, lone CR and lone LF all made "\n", as the dialogs break lines.
QString prompt_line_breaks(const QString& text);

}  // namespace tobrin
