#pragma once
// The status line under the format editor's sample pane: after every edit of a field or of
// the sample it tells which format log creation would recognise the sample as and how many
// messages the edited format cuts from it. The work waits for a short pause in the typing
// and runs on a worker thread over copies; a result that a later edit made stale is dropped.
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "format/format_preview.h"
#include "format/format_values.h"

class QLabel;

namespace tobrin {

// What one computation works on, copied on the user-interface thread.
struct PreviewInput {
    QString sample;  // CR LF line ends
    std::vector<FormatValues> formats;
    int edited_index = -1;
    NameFields names;
    DateContext dates;
};

class FormatStatusLine : public QObject {
    Q_OBJECT
  public:
    // `gather` copies the current input; nothing when there is no format to preview.
    FormatStatusLine(QLabel* label, std::function<std::optional<PreviewInput>()> gather);
    ~FormatStatusLine() override;

    // Something changed: the line is recomputed after a short pause.
    void schedule();
    // Recomputes at once (still off the user-interface thread).
    void recompute();

    // The generation of the last request; results of older ones are dropped.
    uint64_t generation() const { return m_generation; }
    bool busy() const { return m_timer.isActive() || m_watcher.isRunning(); }

  private:
    void finished();

    QLabel* m_label;
    std::function<std::optional<PreviewInput>()> m_gather;
    QTimer m_timer;
    QFutureWatcher<std::pair<uint64_t, FormatPreview>> m_watcher;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    uint64_t m_generation = 0;
};

}  // namespace tobrin
