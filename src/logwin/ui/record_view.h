#pragma once
// The record view of the Log window: the header band Frame1 and the body box RichTextBox1.
// The band holds the board selector Combo1, the header boxes Text2(0…5) bound through the
// navigation control Data1, the field captions Option2(i) (which double as the sort keys),
// and the record counter CountText. The body 内容 is loaded on every reposition; an edit
// of the user's is saved by save_content when the body box is left or hidden, Data1 is
// pressed, or Data1 leaves the record.
#include <QList>
#include <QObject>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTextEdit;

namespace tobrin {

class DataControl;
class LogSession;
class Prompts;
struct LogWindowLayout;
struct OptionRec;

class RecordView : public QObject {
    Q_OBJECT
  public:
    // The band and the body box are placed on window; the board selector reads the open
    // database's format_rs.
    RecordView(QWidget& window, LogSession& session, Prompts& prompts);

    QFrame* frame1() const { return m_frame1; }
    QTextEdit* rich_text_box1() const { return m_rich_text_box1; }
    DataControl* data1() const { return m_data1; }
    QComboBox* combo1() const { return m_combo1; }
    QLineEdit* count_text() const { return m_count_text; }
    QLineEdit* text3() const { return m_text3; }
    QLineEdit* text2(int index) const { return m_text2.value(index); }
    // Option2(0…5) and Option2(9); null for other indexes.
    QRadioButton* option2(int index) const;

    // Places the band, every band control that exists (found by its design name) and the
    // body box.
    void apply_layout(const LogWindowLayout& layout);

    // Whether the body box holds an edit of the user's that is not yet in the record: a
    // change of its text that the program did not make, however the box got the focus.
    // The body a reposition loads is no change, nor is a body just saved. Only a change is
    // ever written, so the box never writes its old text over a body edited elsewhere.
    bool body_changed() const { return m_body_changed; }

    // Writes a changed body box into 内容 of the current record (line ends as bodies are
    // stored); the box is then unchanged. A failure is reported to the user; the text stays
    // in the box until the next reposition.
    void save_content();
    // Selects the record's board (Text3) in Combo1, or nothing.
    void select_board();
    // Fills Combo1: the empty entry, then the names in sorted order.
    void set_board_names(const QStringList& names);
    // Colours of the データ部分 area and the body box; the caller does the rest.
    void apply_colors(int32_t text_bgr, int32_t back_bgr);
    // Selects Option2(index); when that changes the selection, option2_clicked follows
    // as a click would.
    void select_option2(int index);

  signals:
    // Option2(index) was clicked: the sort by that key.
    void option2_clicked(int index);
    // The counter moved the displayed set: it is to be counted again.
    void moved_by_counter();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_band();
    void reposition();
    void combo1_click(int index);
    void count_text_enter();
    void text2_lost_focus(int index);
    void show_error(const QString& what, const QString& description);

    LogSession& m_session;
    Prompts& m_prompts;
    QFrame* m_frame1;
    QTextEdit* m_rich_text_box1;
    DataControl* m_data1 = nullptr;
    QLabel* m_label3 = nullptr;
    QLabel* m_label1 = nullptr;
    QComboBox* m_combo1 = nullptr;
    QLineEdit* m_count_text = nullptr;
    QLineEdit* m_text3 = nullptr;
    QList<QLineEdit*> m_text2;
    QList<QRadioButton*> m_option2;  // index 0…5, then 9 at the end
    QButtonGroup* m_option_group = nullptr;
    QString m_loaded_text;        // the box's text as the last load or save left it
    bool m_body_changed = false;  // see body_changed()
    bool m_loading_body = false;  // the program is putting a body into the box
};

}  // namespace tobrin
