#include "editor/ui/editor_pane.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "editor/line_groups.h"
#include "editor/ui/pane_fill.h"

namespace tobrin {

EditorPane::EditorPane(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("RichTextBox1"));
}

void EditorPane::set_file_text(QString text) {
    PaneFill fill(*this);
    LineGrouper grouper;
    fill.add(grouper.group(std::move(text)));
    fill.finish(grouper);
}

void EditorPane::show_document(QTextDocument* document, bool grouped) {
    // The pane's first document belongs to the pane's inner control, which deletes it.
    QTextDocument* const shown = this->document()->parent() == this ? this->document() : nullptr;
    document->setParent(this);
    m_grouped = grouped;
    m_anchor_line = QTextCursor();
    setDocument(document);
    delete shown;
    setTextCursor(QTextCursor(document));
}

void EditorPane::clear_text() {
    m_grouped = true;
    clear();
}

QString EditorPane::file_text() const { return text_with_crlf(document()->toRawText(), m_grouped); }

void EditorPane::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        // Shift+Enter would insert U+2028: it ends the line as Enter does.
        QKeyEvent line_end(event->type(), Qt::Key_Return, event->modifiers() & ~Qt::ShiftModifier,
                           QStringLiteral("\r"));
        QPlainTextEdit::keyPressEvent(&line_end);
        event->setAccepted(line_end.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void EditorPane::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText() || !source->text().contains(QChar::LineSeparator)) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A pasted or dropped line separator shows as a line break: it is inserted as one.
    QMimeData plain;
    plain.setText(source->text().replace(QChar::LineSeparator, QLatin1Char('\n')));
    QPlainTextEdit::insertFromMimeData(&plain);
}

void EditorPane::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    m_double_click.start();
    m_double_click_at = event->position().toPoint();
}

// A triple click selects a block; the line clicked is selected instead, and a drag or a
// Shift+click after it extends the selection by lines rather than by blocks.
void EditorPane::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool triple =
        event->button() == Qt::LeftButton && m_double_click.isValid() &&
        !m_double_click.hasExpired(QApplication::doubleClickInterval()) &&
        (at - m_double_click_at).manhattanLength() < QApplication::startDragDistance();
    m_double_click.invalidate();
    const bool extend = event->button() == Qt::LeftButton &&
                        event->modifiers() == Qt::ShiftModifier && !m_anchor_line.isNull();
    if (!triple && !extend) {
        QPlainTextEdit::mousePressEvent(event);
        if (event->button() == Qt::LeftButton) m_anchor_line = QTextCursor();
        return;
    }
    const int position = cursorForPosition(at).position();
    const int scrolled = verticalScrollBar()->value();
    QPlainTextEdit::mousePressEvent(event);
    if (triple) m_anchor_line = line_at(position);
    select_lines_to(position, scrolled);
}

void EditorPane::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || m_anchor_line.isNull()) {
        QPlainTextEdit::mouseMoveEvent(event);
        return;
    }
    const int position = cursorForPosition(event->position().toPoint()).position();
    const int scrolled = verticalScrollBar()->value();
    QPlainTextEdit::mouseMoveEvent(event);
    select_lines_to(position, scrolled);
}

QTextCursor EditorPane::line_at(int position) const {
    const QTextBlock block = document()->findBlock(position);
    const QString text = block.text();
    const int offset = position - block.position();
    const int start = offset == 0 ? 0 : text.lastIndexOf(QChar::LineSeparator, offset - 1) + 1;
    int end = text.indexOf(QChar::LineSeparator, offset);
    if (end < 0) end = text.size();
    // The line end after the line is part of it, as a triple click takes it.
    if (end < text.size() || block.next().isValid()) ++end;
    QTextCursor line(document());
    line.setPosition(block.position() + start);
    line.setPosition(block.position() + end, QTextCursor::KeepAnchor);
    return line;
}

void EditorPane::select_lines_to(int position, int scrolled) {
    const QTextCursor target = line_at(position);
    QTextCursor selection(document());
    if (target.selectionStart() >= m_anchor_line.selectionStart()) {
        selection.setPosition(m_anchor_line.selectionStart());
        selection.setPosition(target.selectionEnd(), QTextCursor::KeepAnchor);
    } else {
        selection.setPosition(m_anchor_line.selectionEnd());
        selection.setPosition(target.selectionStart(), QTextCursor::KeepAnchor);
    }
    setTextCursor(selection);
    // Selecting a whole block scrolled to its end: the pane goes back to where the user
    // pointed, moving only as far as the selection's end needs.
    verticalScrollBar()->setValue(scrolled);
    ensureCursorVisible();
}

}  // namespace tobrin
