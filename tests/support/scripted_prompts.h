#pragma once
// Prompts for tests: records every prompt and answers from queues.
#include <QQueue>
#include <QStringList>

#include "platform/prompts.h"

namespace tobrin::test {

struct RecordedPrompt {
    QString text;
    int style = 0;
    QString title;
    bool input = false;    // an input box rather than a message box
    QString default_text;  // the answer an input box offered
};

class ScriptedPrompts : public Prompts {
  public:
    int message_box(const QString& text, int style, const QString& title) override;
    QString input_box(const QString& prompt, const QString& title,
                      const QString& default_text) override;

    // Answers given in order; when a queue is empty a message box answers its default
    // button (OK, Yes, or No for the styles with No as default) and an input box "".
    QQueue<int> box_answers;
    QQueue<QString> input_answers;

    QList<RecordedPrompt> prompts;
    QStringList texts() const;  // every prompt's text, in order
};

}  // namespace tobrin::test
