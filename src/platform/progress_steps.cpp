/*
 * Keeps the progress panel's numbers apart from any widget. open fixes the total and a step of one
 * twentieth of it. position redraws only when a position enters a twentieth not yet marked in
 * m_done. complete and close set the final label, with times measured by the injected clock from
 * open.
 */
#include "platform/progress_steps.h"

#include <cmath>

#include "platform/vb_numbers.h"

namespace tobrin {

ProgressSteps::ProgressSteps(MonotonicClock clock) : m_clock(std::move(clock)) {}

// Whole seconds are split into hours, minutes and seconds: 3725000 ms gives "01:02:05", and zero
// or a negative span gives "00:00:00".
QString ProgressSteps::format_span(int64_t milliseconds) {
    const int64_t seconds = milliseconds > 0 ? milliseconds / 1000 : 0;
    const auto two = [](int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(seconds / 3600) + QLatin1Char(':') + two(seconds / 60 % 60) + QLatin1Char(':') +
           two(seconds % 60);
}

int64_t ProgressSteps::elapsed_ms() const { return m_clock() - m_start; }

void ProgressSteps::open(int64_t total) {
    m_total = total;
    m_done.fill(false);
    // A total of 100 gives a step of 5, so position 12 falls in twentieth 2.
    m_step = static_cast<int64_t>(round_half_even(static_cast<double>(total) / display_steps));
    m_bar_value = 0;
    m_visible = true;
    m_start = m_clock();
}

bool ProgressSteps::position(int64_t p) {
    if (p <= 0) return false;
    // A step of 0 (a total below 10) or a step outside the table redraws every time.
    if (m_step > 0) {
        const auto b = static_cast<int64_t>(round_half_even(static_cast<double>(p) / m_step));
        if (b >= 0 && b <= display_steps) {
            if (m_done[b]) return false;
            m_done[b] = true;
        }
    }
    const int64_t elapsed = elapsed_ms();
    // Extrapolates at the rate so far: 30 s elapsed at position 25 of 100 leaves 30 × (100/25 − 1)
    // = 90 s.
    const double remaining = elapsed * (static_cast<double>(m_total) / p - 1.0);
    m_label = QStringLiteral("経過 ") + format_span(elapsed) + QStringLiteral("　残り ") +
              format_span(static_cast<int64_t>(std::max(0.0, remaining)));
    // The bar refuses a value beyond its maximum; the label is still shown.
    if (p <= m_total) m_bar_value = p;
    return true;
}

void ProgressSteps::complete() {
    m_bar_value = m_total;
    m_label = QStringLiteral("経過時間 ") + format_span(elapsed_ms());
}

void ProgressSteps::close() {
    m_label = QStringLiteral("経過時間 ") + format_span(elapsed_ms());
    m_bar_value = 0;
    m_visible = false;
}

}  // namespace tobrin
