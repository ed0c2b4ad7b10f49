#pragma once
// The progress panel and the stop request as long operations see them.
#include <QString>
#include <cstdint>

namespace tobrin {

namespace progress_code {
constexpr int open = -3;  // value = total
constexpr int complete = -4;
constexpr int close = -2;
}  // namespace progress_code

class Progress {
  public:
    virtual ~Progress() = default;
    // dsp_ProgressBar: a code above, or a positive position.
    virtual void dsp_ProgressBar(int64_t code, int64_t value) = 0;
    // Lets pending window events run (at most every 30 ms; cheap to call often).
    virtual void process_events() = 0;
    // stop_flag: set by the panel's STOP button.
    virtual bool stop_flag() const = 0;
    virtual void clear_stop_flag() = 0;
    virtual void set_stop_flag() = 0;
    // The caption of the panel's inner text (SSPanel1).
    virtual void set_caption(const QString& text) = 0;
};

// The panel open for a total (code -3) and closed (code -2) however the work ends.
class PanelOpen {
  public:
    PanelOpen(Progress& progress, int64_t total) : m_progress(progress) {
        m_progress.dsp_ProgressBar(progress_code::open, total);
    }
    ~PanelOpen() { m_progress.dsp_ProgressBar(progress_code::close, 0); }
    PanelOpen(const PanelOpen&) = delete;
    PanelOpen& operator=(const PanelOpen&) = delete;

  private:
    Progress& m_progress;
};

}  // namespace tobrin
