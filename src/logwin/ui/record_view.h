#pragma once
// The record view of the Log window: the header band Frame1 and the body box RichTextBox1.
// The band holds the board selector Combo1, the header boxes Text2(0…5) bound through the
// navigation control Data1, the field captions Option2(i) (which double as the sort keys),
// and the record counter CountText. The view shows the document's current record: the body
// 内容 is loaded on every reposition; an edit of the user's is the document's pending body,
// stored when the body box is left or hidden, Data1 is pressed, or the record is left.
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
class LogDocument;
struct LogWindowLayout;
struct OptionRec;

class RecordView : public QObject {
    Q_OBJECT
  public:
    // The band and the body box are placed on window; Data1 moves the document's current
    // record, and the board selector reads its format_rs.
    RecordView(QWidget& window, LogDocument& document);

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

    // Stores a body the user changed in the body box (the document's pending body).
    void save_content();
    // Selects the record's board (Text3) in Combo1, or nothing.
    void select_board();
    // Fills Combo1 with the document's board list.
    void set_board_names(const QStringList& names);
    // Colours of the データ部分 area and the body box; the caller does the rest.
    void apply_colors(int32_t text_bgr, int32_t back_bgr);
    // Selects Option2(index); when that changes the selection, option2_clicked follows
    // as a click would.
    void select_option2(int index);

  signals:
    // Option2(index) was clicked: the sort by that key.
    void option2_clicked(int index);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_band();
    void reposition();
    void body_typed();
    void combo1_click(int index);
    void count_text_enter();
    void text2_lost_focus(int index);
    void show_error(const QString& what, const QString& description);

    LogDocument& m_document;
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
    QString m_loaded_text;        // the box's text as the last load left it
    bool m_loading_body = false;  // the program is putting a body into the box
};

}  // namespace tobrin
