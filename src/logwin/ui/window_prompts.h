#pragma once
// The Log window's message and input boxes: real dialogs over the window unless a test puts
// its own in their place. The regions hold this one object from their construction on, so
// the boxes can be replaced after the window is built.
#include "platform/prompts.h"
#include "platform/ui/qt_prompts.h"

class QWidget;

namespace tobrin {

class WindowPrompts : public Prompts {
  public:
    explicit WindowPrompts(QWidget* window) : m_dialogs(window) {}

    // The boxes to use instead of real dialogs; null brings the dialogs back.
    void set_target(Prompts* target) { m_target = target; }

    int message_box(const QString& text, int style = box_style::ok,
                    const QString& title = default_title) override {
        return target().message_box(text, style, title);
    }
    QString input_box(const QString& prompt, const QString& title = default_title,
                      const QString& default_text = QString()) override {
        return target().input_box(prompt, title, default_text);
    }

  private:
    Prompts& target() { return m_target ? *m_target : m_dialogs; }

    QtPrompts m_dialogs;
    Prompts* m_target = nullptr;
};

}  // namespace tobrin
