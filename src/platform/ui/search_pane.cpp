/*
 * Builds the dark blue find box, laid out in twips, and drives searching in the QTextEdit or
 * QPlainTextEdit set as its target. start_search_mode shows the pane and records where the
 * document ends. perform then either finds the first match from the start, or steps past the caret
 * and finds the next match, which must end by that recorded end; otherwise the end is reported
 * through m_end_prompts when one is set. The pane can be dragged within its parent, and cancel
 * hides it and signals that search mode has ended.
 */
#include "platform/ui/search_pane.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include "platform/prompts.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"

namespace tobrin {

namespace {

constexpr int32_t pane_back = 0x00800000;  // dark blue
constexpr int32_t pane_text = 0x00FFFFFF;

QPushButton* make_button(QWidget* parent, const QString& name, const QString& caption,
                         const QRect& twips) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    set_geometry_twips(button, twips);
    return button;
}

}  // namespace

SearchPane::SearchPane(QWidget* parent)
    : QFrame(parent),
      m_labelken2(new QLabel(QStringLiteral("検索"), this)),
      m_labelken1(new QLabel(QStringLiteral("検索(&S)："), this)),
      m_textken(new QLineEdit(this)) {
    setObjectName(QStringLiteral("kensaku"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, color_from_bgr(pane_back));
    colors.setColor(QPalette::WindowText, color_from_bgr(pane_text));
    setPalette(colors);
    set_geometry_twips(this, QRect(0, 0, 5040, 1230));

    m_labelken2->setObjectName(QStringLiteral("Labelken2"));
    set_geometry_twips(m_labelken2, QRect(90, 45, 1200, 240));
    m_labelken1->setObjectName(QStringLiteral("Labelken1"));
    // The buddy lets the label's mnemonic move focus to the box; clicks on the label get the same
    // effect in eventFilter.
    m_labelken1->setBuddy(m_textken);
    m_labelken1->installEventFilter(this);
    set_geometry_twips(m_labelken1, QRect(90, 375, 1000, 270));
    m_textken->setObjectName(QStringLiteral("textken"));
    set_geometry_twips(m_textken, QRect(1080, 345, 3840, 300));
    m_textken->installEventFilter(this);

    m_from_start = make_button(this, QStringLiteral("Commandken(2)"),
                               QStringLiteral("先頭を検索(&P)"), QRect(90, 780, 1680, 345));
    m_next = make_button(this, QStringLiteral("Commandken(1)"), QStringLiteral("次を検索(&N)"),
                         QRect(1830, 780, 1560, 345));
    m_cancel = make_button(this, QStringLiteral("Commandken2"), QStringLiteral("キャンセル"),
                           QRect(3450, 780, 1470, 345));
    m_close = make_button(this, QStringLiteral("Commandken3"), QStringLiteral("X"),
                          QRect(4650, 45, 270, 240));

    // perform takes 3 as "from the start" and any other command as "from the caret".
    connect(m_from_start, &QPushButton::clicked, this, [this] { perform(3); });
    connect(m_next, &QPushButton::clicked, this, [this] { perform(2); });
    connect(m_cancel, &QPushButton::clicked, this, &SearchPane::cancel);
    // Unlike cancel, the close button only hides the pane: m_searching stays set and
    // search_mode_ended is not emitted.
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    hide();
}

void SearchPane::set_target(QTextEdit* target) { m_target = target; }

void SearchPane::set_target(QPlainTextEdit* target) { m_target = target; }

// m_target holds one of the two edit types, and this and the next two helpers cast to the other
// when it is not a QTextEdit; perform and start_search_mode reach them only after checking that a
// target is set.
QTextDocument* SearchPane::document() const {
    if (auto* rich = qobject_cast<QTextEdit*>(m_target)) return rich->document();
    return qobject_cast<QPlainTextEdit*>(m_target)->document();
}

QTextCursor SearchPane::text_cursor() const {
    if (auto* rich = qobject_cast<QTextEdit*>(m_target)) return rich->textCursor();
    return qobject_cast<QPlainTextEdit*>(m_target)->textCursor();
}

void SearchPane::set_text_cursor(const QTextCursor& cursor) {
    if (auto* rich = qobject_cast<QTextEdit*>(m_target))
        rich->setTextCursor(cursor);
    else
        qobject_cast<QPlainTextEdit*>(m_target)->setTextCursor(cursor);
}

void SearchPane::start_search_mode() {
    show();
    raise();
    // characterCount counts the final paragraph separator, hence the minus one: for "abc" it is 4
    // and m_end is 3. Text added after search mode began lies past m_end.
    m_end = m_target ? document()->characterCount() - 1 : 0;
    m_searching = true;
    m_textken->setFocus();
}

void SearchPane::perform(int command) {
    if (!m_target) return;
    const QString find_text = m_textken->text();
    // Focus goes to the target so that the found selection is shown there.
    m_target->setFocus();
    QTextDocument* text = document();
    if (command == 3) {
        if (find_text.isEmpty()) return;
        // Searches from position 0, so the first match wins; when nothing is found the caret stays
        // where it was.
        const QTextCursor found = text->find(find_text, 0);
        if (!found.isNull()) set_text_cursor(found);
        return;
    }
    // One Right-arrow press: a selection collapses to its end, a caret moves one on.
    QTextCursor caret = text_cursor();
    if (caret.hasSelection())
        caret.setPosition(caret.selectionEnd());
    else
        caret.movePosition(QTextCursor::NextCharacter);
    set_text_cursor(caret);
    if (find_text.isEmpty()) return;
    // The search starts at the moved caret, so the current match is stepped over. For example,
    // with "ab" selected at 0 to 2 in "abab", the caret goes to 2 and the next match is 2 to 4,
    // taken if 4 is not past m_end.
    const QTextCursor found = text->find(find_text, caret.position());
    // A match that ends past m_end counts as none; either way the caret stays one step on and the
    // end message is shown.
    if (!found.isNull() && found.selectionEnd() <= m_end)
        set_text_cursor(found);
    else if (m_end_prompts)
        m_end_prompts->message_box(QStringLiteral("検索が終了しました。"), box_style::exclamation);
}

void SearchPane::cancel() {
    m_searching = false;
    hide();
    emit search_mode_ended();
}

bool SearchPane::eventFilter(QObject* watched, QEvent* event) {
    // A press on the label is consumed and sends focus to the box.
    if (watched == m_labelken1 && event->type() == QEvent::MouseButtonPress) {
        m_textken->setFocus();
        return true;
    }
    if (watched == m_textken && event->type() == QEvent::FocusIn) {
        // Selecting is put off to the next turn of the event loop so that the click that gave the
        // focus, which is handled after FocusIn, does not replace the selection with a caret; the
        // check skips it if focus has already left.
        QTimer::singleShot(0, m_textken, [box = m_textken] {
            if (box->hasFocus()) box->selectAll();
        });
    }
    return QFrame::eventFilter(watched, event);
}

void SearchPane::mousePressEvent(QMouseEvent* event) {
    // Only a left press with no drag under way sets the origin, in the pane's own coordinates.
    if (event->button() == Qt::LeftButton && m_drag_origin.isNull())
        m_drag_origin = event->position().toPoint();
    QFrame::mousePressEvent(event);
}

void SearchPane::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || m_drag_origin.isNull()) return;
    // The pane moves by the pointer's offset from where it was pressed: pressed at (10,5) and now
    // at (30,5), it moves 20 pixels right.
    QPoint to = pos() + event->position().toPoint() - m_drag_origin;
    // The box stays inside its window.
    if (const QWidget* parent = parentWidget()) {
        // qMax keeps the upper bound at 0 when the pane is larger than its parent, which pins it
        // to the top or left edge.
        to.setX(qBound(0, to.x(), qMax(0, parent->width() - width())));
        to.setY(qBound(0, to.y(), qMax(0, parent->height() - height())));
    }
    move(to);
}

void SearchPane::mouseReleaseEvent(QMouseEvent* event) {
    // Clearing the origin ends the drag, so later moves do nothing until a new press.
    m_drag_origin = QPoint();
    QFrame::mouseReleaseEvent(event);
}

}  // namespace tobrin
