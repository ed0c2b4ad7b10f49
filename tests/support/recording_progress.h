#pragma once
// A progress panel for tests of long operations: records what it is told and can press STOP.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <stdexcept>

#include "platform/progress.h"

namespace tobrin::test {

// Records every call; presses STOP at the given call of process_events (0 = never) or
// when dsp_ProgressBar is given stop_at_code; fails with an error that is not the engine's
// at the given call of process_events (0 = never).
class RecordingProgress : public Progress {
  public:
    void dsp_ProgressBar(int64_t code, int64_t value) override {
        calls.append({code, value});
        if (stop_at_code && code == *stop_at_code) flag = true;
    }
    void process_events() override {
        if (++events == stop_at_event) flag = true;
        if (events == throw_at_event) throw std::runtime_error("out of resources");
    }
    bool stop_flag() const override { return flag; }
    void clear_stop_flag() override { flag = false; }
    void set_stop_flag() override { flag = true; }
    void set_caption(const QString& text) override { caption = text; }

    QList<QPair<int64_t, int64_t>> calls;
    int events = 0;
    int stop_at_event = 0;
    int throw_at_event = 0;
    std::optional<int64_t> stop_at_code;
    bool flag = false;
    QString caption;
};

}  // namespace tobrin::test
