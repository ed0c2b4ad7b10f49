/*
 * Turns bursts of edits into one preview at a time. schedule raises the generation, flags any
 * running job as cancelled and restarts a single-shot timer. The timer's timeout calls recompute,
 * which gathers a copy of the input on the user-interface thread and runs format_preview on a
 * worker, tagged with a new generation. finished shows a result only when its generation is still
 * the latest and it was not cancelled.
 */
#include "format/ui/format_status_line.h"

#include <QLabel>
#include <QtConcurrent/QtConcurrentRun>

namespace tobrin {

namespace {
constexpr int pause_ms = 150;  // long enough to wait for the next key, short enough to feel live
}

FormatStatusLine::FormatStatusLine(QLabel* label,
                                   std::function<std::optional<PreviewInput>()> gather)
    : QObject(label), m_label(label), m_gather(std::move(gather)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(pause_ms);
    connect(&m_timer, &QTimer::timeout, this, &FormatStatusLine::recompute);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &FormatStatusLine::finished);
}

// The worker is flagged and then waited for, so the watcher is not destroyed while it still runs.
FormatStatusLine::~FormatStatusLine() {
    if (m_cancel) *m_cancel = true;
    m_watcher.waitForFinished();
}

void FormatStatusLine::schedule() {
    ++m_generation;
    if (m_cancel) *m_cancel = true;  // whatever runs is stale already
    m_timer.start();
}

void FormatStatusLine::recompute() {
    m_timer.stop();
    const uint64_t generation = ++m_generation;
    if (m_cancel) *m_cancel = true;
    std::optional<PreviewInput> input = m_gather();
    if (!input) {
        m_label->clear();
        return;
    }
    // Each run gets its own flag; older workers keep theirs, which is already set.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_watcher.setFuture(
        QtConcurrent::run([generation, cancel = m_cancel, input = std::move(*input)] {
            return std::make_pair(generation,
                                  format_preview(input.sample, input.formats, input.edited_index,
                                                 input.names, input.dates, cancel.get()));
        }));
}

void FormatStatusLine::finished() {
    const auto& [generation, preview] = m_watcher.result();
    if (generation != m_generation || preview.cancelled) return;
    m_label->setText(preview.status_line);
    m_label->setToolTip(preview.status_line);
}

}  // namespace tobrin
