#pragma once
// The arithmetic of the progress panel (dsp_ProgressBar) without any widget: which
// positions redraw, and the texts of the time label. The panel draws from this state.
#include <QString>
#include <array>
#include <cstdint>

#include "platform/monotonic_clock.h"

namespace tobrin {

class ProgressSteps {
  public:
    static constexpr int64_t display_steps = 20;

    explicit ProgressSteps(MonotonicClock clock = monotonic_ms);

    // code -3: a fresh run over `total` positions.
    void open(int64_t total);
    // A positive position. True when the display changed (the position entered a twentieth
    // not shown yet, or the step cannot be computed and every position redraws).
    bool position(int64_t p);
    // code -4: the bar full, the label the elapsed time.
    void complete();
    // code -2: the bar empty and hidden, the label the elapsed time.
    void close();

    // What the panel shows.
    bool visible() const { return m_visible; }
    int64_t bar_maximum() const { return m_total; }
    int64_t bar_value() const { return m_bar_value; }
    const QString& label() const { return m_label; }

    int64_t progress_total() const { return m_total; }
    int64_t progress_step() const { return m_step; }

    // A time span as "hh:nn:ss" (hours beyond 99 keep all their digits).
    static QString format_span(int64_t milliseconds);

  private:
    int64_t elapsed_ms() const;

    MonotonicClock m_clock;
    int64_t m_start = 0;
    int64_t m_total = 0;
    int64_t m_step = 0;
    std::array<bool, display_steps + 1> m_done{};
    bool m_visible = false;
    int64_t m_bar_value = 0;
    QString m_label;
};

}  // namespace tobrin
