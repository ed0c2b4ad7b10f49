#pragma once
// Prompts for tobrin-cli: message boxes become lines on standard error; questions take
// their default answer and input boxes answer "".
#include "platform/prompts.h"

namespace tobrin::cli {

class ErrorStreamPrompts : public Prompts {
  public:
    int message_box(const QString& text, int style, const QString& title) override;
    QString input_box(const QString& prompt, const QString& title,
                      const QString& default_text) override;
};

}  // namespace tobrin::cli
