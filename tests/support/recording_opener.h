#pragma once
// A shell opener that records what it is asked to open and answers with a fixed code, so
// tests see the addresses the program would open without starting anything.
#include <QStringList>

#include "platform/shell_open.h"

namespace tobrin::test {

class RecordingOpener : public ShellOpener {
  public:
    int open(const QString& address) override {
        opened.append(address);
        return answer;
    }
    QStringList opened;
    int answer = 0;
};

}  // namespace tobrin::test
