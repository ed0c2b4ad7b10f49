#pragma once
// The message boxes of an unattended benchmark run (its panel is SilentProgress): a message
// box's text goes to standard error.
#include <cstdio>

#include "platform/prompts.h"
#include "platform/silent_progress.h"

namespace tobrin::bench {

class QuietPrompts : public Prompts {
  public:
    int message_box(const QString& text, int, const QString&) override {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return box_answer::ok;
    }
    QString input_box(const QString&, const QString&, const QString&) override { return {}; }
};

}  // namespace tobrin::bench
