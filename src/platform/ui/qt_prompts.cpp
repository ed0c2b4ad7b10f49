/*
 * Maps the old numeric box styles onto a QMessageBox's buttons, icon and default button, and maps
 * the pressed button back to the box_answer codes; input boxes go through QInputDialog. While
 * dialogs are dismissed, nothing is shown: a message box returns its escape answer and an input
 * box returns an empty string.
 */
#include "platform/ui/qt_prompts.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

#include "platform/ui/dialog_dismissal.h"

namespace tobrin {

namespace {

std::vector<QMessageBox::StandardButton> buttons_of(int style) {
    // Only the low four bits choose the buttons; any value without a case here gives OK alone.
    switch (style & 0xF) {
        case 1:
            return {QMessageBox::Ok, QMessageBox::Cancel};
        case 3:
            return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        case box_style::yes_no:
            return {QMessageBox::Yes, QMessageBox::No};
        default:
            return {QMessageBox::Ok};
    }
}

QMessageBox::Icon icon_of(int style) {
    // Bits 4 to 6 choose the icon; a combination without a case, such as 80, gives none.
    switch (style & 0x70) {
        case 16:
            return QMessageBox::Critical;
        case 32:
            return QMessageBox::Question;
        case 48:
            return QMessageBox::Warning;
        case 64:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// Any button other than Yes, No and Cancel counts as OK.
int answer_of(int button) {
    switch (button) {
        case QMessageBox::Yes:
            return box_answer::yes;
        case QMessageBox::No:
            return box_answer::no;
        case QMessageBox::Cancel:
            return box_answer::cancel;
        default:
            return box_answer::ok;
    }
}

}  // namespace

QString prompt_line_breaks(const QString& text) {
    QString result = text;
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

QtPrompts::QtPrompts(QWidget* parent) : m_parent(parent) {}

int QtPrompts::message_box(const QString& text, int style, const QString& title) {
    const std::vector<QMessageBox::StandardButton> buttons = buttons_of(style);
    // The escape answer: OK alone, otherwise the last button (No or Cancel).
    const int escape_answer = buttons.size() == 1 ? box_answer::ok : answer_of(buttons.back());
    if (dialogs_dismissed()) return escape_answer;

    QMessageBox box(m_parent.data());
    box.setWindowTitle(title);
    // Plain text: a stored subject or path must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt_line_breaks(text));
    box.setIcon(icon_of(style));

    for (QMessageBox::StandardButton b : buttons) box.addButton(b);
    // For example, style 257 makes Cancel the default of an OK/Cancel box. An index past the
    // buttons, such as 512 with OK/Cancel, falls back to the first button.
    const std::size_t default_index = (style & 0x300) >> 8;  // 256 second, 512 third
    box.setDefaultButton(buttons[default_index < buttons.size() ? default_index : 0]);

    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // Closing the box without a button counts as its escape answer.
    if (!clicked) return escape_answer;
    return answer_of(box.standardButton(clicked));
}

QString QtPrompts::input_box(const QString& prompt, const QString& title,
                             const QString& default_text) {
    if (dialogs_dismissed()) return QString();
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent.data(), title, prompt_line_breaks(prompt),
                                               QLineEdit::Normal, default_text, &ok);
    // A cancelled dialog gives an empty string, the same as an accepted empty entry.
    return ok ? text : QString();
}

}  // namespace tobrin
