#pragma once
// The record view of the Log window: the header band Frame1 and the body box RichTextBox1.
// The band's controls (board selector, header boxes, field captions, navigation control,
// counter) and the editing of the current record belong here.
#include <QObject>

class QFrame;
class QTextEdit;

namespace tobrin {

class LogWindow;
struct LogWindowLayout;

class RecordView : public QObject {
    Q_OBJECT
  public:
    explicit RecordView(LogWindow& window);

    QFrame* frame1() const { return m_frame1; }
    QTextEdit* rich_text_box1() const { return m_rich_text_box1; }

    // Places the band, every band control that exists (found by its design name) and the
    // body box.
    void apply_layout(const LogWindowLayout& layout);

  private:
    LogWindow& m_window;
    QFrame* m_frame1;
    QTextEdit* m_rich_text_box1;
};

}  // namespace tobrin
