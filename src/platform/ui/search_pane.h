#pragma once
// The search pane kensaku: a small dark-blue box laid over a text pane, with a search box
// and the commands "先頭を検索(&P)" (from the start), "次を検索(&N)" (on from the caret, up
// to where the text ended when the search mode began), "キャンセル" (ends the search mode)
// and "X" (hides the box only). The box can be dragged inside its parent. It waits for its
// buttons like any widget: nothing runs while the user thinks.
#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QTextCursor>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextDocument;
class QTextEdit;

namespace tobrin {

class Prompts;

class SearchPane : public QFrame {
    Q_OBJECT
  public:
    explicit SearchPane(QWidget* parent);

    // The text pane searched: a rich or a plain text pane.
    void set_target(QTextEdit* target);
    void set_target(QPlainTextEdit* target);

    // When set, "次を検索(&N)" that finds no further occurrence says "検索が終了しました。"
    // through these prompts; otherwise it stays silent.
    void set_end_prompts(Prompts* prompts) { m_end_prompts = prompts; }

    // The search mode: shows the box and takes the target's length as the end of "次を検索".
    void start_search_mode();
    bool in_search_mode() const { return m_searching; }

    QLineEdit* textken() const { return m_textken; }

    // Performs a command: 3 from the start, 2 the next match (the text read from textken).
    void perform(int command);

  signals:
    // "キャンセル" ended the search mode (the box is hidden).
    void search_mode_ended();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void cancel();
    QTextDocument* document() const;
    QTextCursor text_cursor() const;
    void set_text_cursor(const QTextCursor& cursor);

    QPointer<QWidget> m_target;
    Prompts* m_end_prompts = nullptr;
    QLabel* m_labelken2;
    QLabel* m_labelken1;
    QLineEdit* m_textken;
    QPushButton* m_from_start;
    QPushButton* m_next;
    QPushButton* m_cancel;
    QPushButton* m_close;
    bool m_searching = false;
    qsizetype m_end = 0;   // the target's length when the search mode began
    QPoint m_drag_origin;  // the mouse within the box when a drag began; (0, 0) otherwise
};

}  // namespace tobrin
