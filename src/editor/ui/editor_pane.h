#pragma once
// The Editor's text pane RichTextBox1: a plain-text pane that holds its lines several to a
// block, joined by U+2028 (see editor/line_groups.h), so that a result list of hundreds of
// thousands of lines shows at once. What the user sees and does stays line by line: the text
// read back has the file's line ends, a triple click selects one line, and a line separator
// the user types (Shift+Enter) or pastes becomes an ordinary line end, so the only U+2028 in
// a grouped pane are those that join lines.
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPoint>

namespace tobrin {

class EditorPane : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit EditorPane(QWidget* parent);

    // Replaces the text (line ends of any kind); an ordinary change of the text. A text that
    // holds line separators of its own keeps one block per line and keeps them as they are.
    void set_file_text(QString text);
    // Shows the document (a plain-text layout), which the pane takes, in place of its own;
    // `grouped` says whether its lines are joined into blocks.
    void show_document(QTextDocument* document, bool grouped);
    // Empties the pane; an ordinary change of the text.
    void clear_text();
    // The text with CR LF line ends, as it is saved, printed and rewrapped.
    QString file_text() const;
    // True when the lines are joined into blocks (the text held no line separator).
    bool grouped() const { return m_grouped; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // The line at position, from its first character to the line end after it included (none
    // after the last line), as a triple click selects it.
    QTextCursor line_at(int position) const;
    // Selects from the anchor line through the line at position, whole lines, the pane
    // scrolled back to `scrolled` as far as the selection's end allows.
    void select_lines_to(int position, int scrolled);

    bool m_grouped = true;
    QElapsedTimer m_double_click;  // since the last double click; invalid when none
    QPoint m_double_click_at;
    QTextCursor m_anchor_line;  // the line a triple click selected; null otherwise
};

}  // namespace tobrin
