// The Editor window driven through its menus and dialogs: opening code page 932 and UTF-8
// files, saving (bytes checked, the UTF-8 question), a file that cannot be read, the text
// handed over twice and the closing question, the rewrap, the search pane and printing; and
// a text long enough that its lines are held several to a block, edited, moved through,
// clicked, searched and printed line by line.
#include "editor/ui/editor_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include "app/app_state.h"
#include "editor/editor_file.h"
#include "editor/reflow.h"
#include "editor/reflow_prompt.h"
#include "editor/ui/editor_pane.h"
#include "platform/cp932.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/search_pane.h"
#include "support/modal_answer.h"
#include "support/pdf_text.h"
#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

const QString changed_question = QStringLiteral("データーが変更されています。登録しますか？");

// The file dialog's titles: the toolkit's own, as the program sets none.
const QString open_title = QStringLiteral("Open");
const QString save_title = QStringLiteral("Save As");

// Chooses path in the file dialog CommonDialog1 as a user does: types it and accepts.
ModalAnswer choose_file(const QString& title, const QString& path) {
    return answer_next_modal<QFileDialog>(title, [path](QFileDialog* dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("CommonDialog1"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept is protected
    });
}

ModalAnswer cancel_dialog(const QString& title) {
    return answer_next_modal<QDialog>(title, [](QDialog* dialog) { dialog->reject(); });
}

// Numbered lines of varied lengths, an empty one now and then, joined by CR LF: enough for
// the pane to hold them in several blocks.
QString long_text(int lines) {
    QStringList all;
    for (int i = 0; i < lines; ++i)
        all << (i % 50 == 49 ? QString()
                             : QStringLiteral("%1 行%2")
                                   .arg(i, 4, 10, QLatin1Char('0'))
                                   .arg(QString(i % 7 * 3, QChar(u'あ'))));
    return all.join(QStringLiteral("\r\n"));
}

// The pane's position of a column of a line of a text with CR LF line ends (a line end is
// one position in the pane).
int pane_position(const QString& text, int line, int column) {
    const QString lf = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qsizetype at = 0;
    for (int i = 0; i < line; ++i) at = lf.indexOf(QLatin1Char('\n'), at) + 1;
    return int(at) + column;
}

// True when the line does not open a block: the test then sees lines joined in a block.
bool inside_block(const QPlainTextEdit* pane, const QString& text, int line) {
    const int at = pane_position(text, line, 0);
    return pane->document()->findBlock(at).position() != at;
}

}  // namespace

class EditorWindowTest : public QObject {
    Q_OBJECT

    AppState state;
    ScriptedPrompts prompts;
    QTemporaryDir folder;

    // An Editor shown as a caller shows one: the text on the clipboard, editor_mode 1.
    EditorWindow* show_text(const QString& text) {
        set_clipboard_text(text);
        state.editor_mode = 1;
        EditorWindow* editor = show_editor(state, nullptr);
        editor->set_prompts(&prompts);
        return editor;
    }
    QString file(const QString& name) const { return folder.filePath(name); }
    void trigger(EditorWindow* editor, const char* name) {
        QAction* item = editor->action(QString::fromLatin1(name));
        QVERIFY2(item, name);
        item->trigger();
    }

  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        options_init(state.option_rec);
    }
    void init() { prompts = ScriptedPrompts(); }
    void cleanup() {
        if (EditorWindow* editor = open_editor()) {
            editor->set_prompts(&prompts);
            prompts.box_answers.clear();
            prompts.box_answers.enqueue(box_answer::no);
            editor->close();
            QTRY_VERIFY(!open_editor());
        }
    }

    void opens_file_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("code page 932") << to_cp932(QStringLiteral("漢字とｶﾅ\r\n二行目"))
                                       << QStringLiteral("漢字とｶﾅ\r\n二行目");
        QTest::newRow("UTF-8, lone LF") << QStringLiteral("한국어と日本語\n二行目").toUtf8()
                                        << QStringLiteral("한국어と日本語\r\n二行目");
        QTest::newRow("empty") << QByteArray() << QString();
    }

    // The file's text replaces what the window held; the text counts as not changed.
    void opens_file() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        EditorWindow* editor = show_text(QStringLiteral("before"));
        editor->set_text(QStringLiteral("typed"));
        write_file(file("in.txt"), bytes);
        prompts.box_answers.clear();
        prompts.box_answers.enqueue(box_answer::no);
        const ModalAnswer chosen = choose_file(open_title, file("in.txt"));
        trigger(editor, "menu_open");
        QCOMPARE(prompts.texts(), QStringList{changed_question});
        QCOMPARE(editor->text(), text);
        QCOMPARE(editor->changed_flag(), 0);
    }

    // Typed text saved in code page 932 with CR LF line ends; saving clears the change, a
    // cancelled dialog writes nothing and keeps it.
    void edits_and_saves() {
        EditorWindow* editor = show_text(QStringLiteral("一覧"));
        QCOMPARE(editor->changed_flag(), 0);
        QPlainTextEdit* pane = editor->rich_text_box1();
        pane->moveCursor(QTextCursor::End);
        QTest::keyClick(pane, Qt::Key_Return);
        QTest::keyClicks(pane, "line 2");
        QCOMPARE(editor->changed_flag(), -1);

        {
            ModalAnswer cancelled = cancel_dialog(save_title);
            trigger(editor, "menu_save");
            QVERIFY2(cancelled.wait(), qPrintable(cancelled.failure()));
        }
        QCOMPARE(editor->changed_flag(), -1);

        write_file(file("out.txt"), "old content");
        ModalAnswer chosen = choose_file(save_title, file("out.txt"));
        // The file dialog asks before an existing file is replaced: Yes.
        ModalAnswer replace = answer_next_modal<QMessageBox>(
            save_title, [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
        trigger(editor, "menu_save");
        QVERIFY2(chosen.wait(), qPrintable(chosen.failure()));
        QVERIFY2(replace.wait(), qPrintable(replace.failure()));
        QCOMPARE(file_bytes(file("out.txt")), to_cp932(QStringLiteral("一覧\r\nline 2")));
        QCOMPARE(editor->changed_flag(), 0);
        QVERIFY(prompts.texts().isEmpty());
    }

    // A save that cannot be written (no file can be made in /proc, whoever runs the test):
    // the message names the file and the system's reason, nothing is written, and the text
    // still counts as changed, so that closing asks again.
    void failed_save_keeps_the_change() {
        EditorWindow* editor = show_text(QStringLiteral("一覧"));
        QPlainTextEdit* pane = editor->rich_text_box1();
        pane->moveCursor(QTextCursor::End);
        QTest::keyClicks(pane, "x");
        QCOMPARE(editor->changed_flag(), -1);
        const QString path = QStringLiteral("/proc/tobrin-save.txt");
        {
            const ModalAnswer chosen = choose_file(save_title, path);
            trigger(editor, "menu_save");
        }
        QCOMPARE(prompts.texts().size(), 1);
        const QString told = prompts.texts()[0];
        const QString head = QStringLiteral("ファイル %1 に保存できません。\r").arg(path);
        QVERIFY2(told.startsWith(head) && told.size() > head.size(), qPrintable(told));
        QCOMPARE(prompts.prompts[0].style, int(box_style::exclamation));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(editor->text(), QStringLiteral("一覧x"));
        QCOMPARE(editor->changed_flag(), -1);

        prompts.box_answers.enqueue(box_answer::no);
        trigger(editor, "menu_end");
        QCOMPARE(prompts.texts().last(), changed_question);
        QTRY_VERIFY(!open_editor());
    }

    void utf8_question_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes: UTF-8") << int(box_answer::yes);
        QTest::newRow("no: nothing written") << int(box_answer::no);
    }

    // A character code page 932 cannot hold: the question; Yes writes UTF-8, No nothing.
    void utf8_question() {
        QFETCH(int, answer);
        const QString text = QStringLiteral("한글 and 日本語");
        EditorWindow* editor = show_text(text);
        prompts.box_answers.clear();
        prompts.box_answers.enqueue(answer);
        const QString path = file(QStringLiteral("hangul %1.txt").arg(answer));
        const ModalAnswer chosen = choose_file(save_title, path);
        trigger(editor, "menu_save");
        QCOMPARE(prompts.texts(), QStringList{utf8_save_question(path)});
        if (answer == box_answer::yes) {
            QCOMPARE(file_bytes(path), text.toUtf8());
        } else {
            QVERIFY(!QFile::exists(path));
        }
    }

    // A file that cannot be read: the message names it and the system's reason; the text
    // stays. (Reading /proc/self/mem from its start fails for any user.)
    void unreadable_file_keeps_text() {
        EditorWindow* editor = show_text(QStringLiteral("kept text"));
        const QString path = QStringLiteral("/proc/self/mem");
        const ModalAnswer chosen = choose_file(open_title, path);
        trigger(editor, "menu_open");
        QCOMPARE(prompts.texts().size(), 1);
        QVERIFY2(prompts.texts()[0].startsWith(open_failure_message(path, QString())),
                 qPrintable(prompts.texts()[0]));
        QVERIFY(prompts.texts()[0].size() > open_failure_message(path, QString()).size());
        QCOMPARE(editor->text(), QStringLiteral("kept text"));
        QCOMPARE(editor->changed_flag(), 0);
    }

    // The second list replaces the first in the open window and counts as a change, so
    // closing asks; the window closes after No.
    void second_list_then_close_asks() {
        EditorWindow* first = show_text(QStringLiteral("list 1"));
        QCOMPARE(first->text(), QStringLiteral("list 1"));
        QCOMPARE(first->changed_flag(), 0);
        QCOMPARE(state.editor_mode, 0);
        EditorWindow* second = show_text(QStringLiteral("list 2"));
        QCOMPARE(second, first);
        QCOMPARE(second->text(), QStringLiteral("list 2"));
        QCOMPARE(state.editor_mode, 0);
        QCOMPARE(second->changed_flag(), -1);
        prompts.box_answers.clear();
        prompts.box_answers.enqueue(box_answer::no);
        trigger(second, "menu_end");
        QCOMPARE(prompts.texts(), QStringList{changed_question});
        QTRY_VERIFY(!open_editor());
    }

    // Yes to the closing question with the save dialog cancelled keeps the window open.
    void unsaved_yes_keeps_window() {
        EditorWindow* editor = show_text(QStringLiteral("a"));
        editor->set_text(QStringLiteral("b"));
        prompts.box_answers.clear();
        prompts.box_answers.enqueue(box_answer::yes);
        const ModalAnswer cancelled = cancel_dialog(save_title);
        QVERIFY(!editor->close());
        QVERIFY(open_editor());
        QCOMPARE(editor->changed_flag(), -1);
    }

    // 文字数の変更 rewraps the text as the line reflow does.
    void reflow_changes_text() {
        const QString text = QStringLiteral("あいうえおかきくけこさしすせそ\r\nたちつてと");
        EditorWindow* editor = show_text(text);
        prompt_width = 0;
        prompts.input_answers.enqueue(QStringLiteral("5"));
        prompts.box_answers.clear();
        prompts.box_answers.enqueue(box_answer::yes);
        trigger(editor, "menu_mojisu");
        QCOMPARE(editor->text(), reflow_text(text, 5, 0));
        QVERIFY(editor->text() != text);
        QCOMPARE(editor->changed_flag(), -1);
    }

    // The search pane finds the next occurrence; past the last one it says so.
    void search_pane_finds_next() {
        EditorWindow* editor = show_text(QStringLiteral("abc\r\nxabc\r\nabc"));
        trigger(editor, "menu_serch");
        SearchPane* pane = editor->kensaku();
        QVERIFY(pane->isVisible());
        pane->textken()->setText(QStringLiteral("abc"));
        auto* next = pane->findChild<QPushButton*>(QStringLiteral("Commandken(1)"));
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(editor->rich_text_box1()->textCursor().selectionStart(), 5);
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(editor->rich_text_box1()->textCursor().selectionStart(), 9);
        QVERIFY(prompts.texts().isEmpty());
        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{"検索が終了しました。"});
        QCOMPARE(prompts.prompts[0].style, int(box_style::exclamation));
        QTest::mouseClick(pane->findChild<QPushButton*>(QStringLiteral("Commandken2")),
                          Qt::LeftButton);
        QVERIFY(!pane->isVisible());
    }

    // 印刷 through the printer dialog to a PDF file whose text holds the first line.
    void prints_to_pdf() {
        EditorWindow* editor = show_text(QStringLiteral("検索結果一覧\r\nsecond line"));
        const QString pdf = file("printed.pdf");
        const ModalAnswer printed =
            answer_next_modal<QPrintDialog>(QStringLiteral("Print"), [pdf](QPrintDialog* dialog) {
                dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                dialog->printer()->setOutputFileName(pdf);
                dialog->done(QDialog::Accepted);  // keeps the printer as set here
            });
        trigger(editor, "menu_print");
        QVERIFY(QFile::exists(pdf));
        QVERIFY2(pdf_text(pdf).startsWith(QStringLiteral("検索結果一覧second")),
                 qPrintable(pdf_text(pdf)));
        QVERIFY(prompts.texts().isEmpty());
    }

    void file_round_trip_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("grouped");
        const QString lines = long_text(1000);
        QTest::newRow("code page 932, lines in blocks")
            << to_cp932(lines + QStringLiteral("\r\n")) << false << true;
        QTest::newRow("UTF-8 with no-break spaces and Hangul")
            << (lines + QStringLiteral("\r\n한글\u00A0end")).toUtf8() << true << true;
        QTest::newRow("UTF-8 with line separators of its own")
            << (lines + QStringLiteral("\r\none\u2028two")).toUtf8() << true << false;
        // The file comes in parts: the lines of the first ones are grouped before the
        // separator shows.
        QTest::newRow("UTF-8 with a line separator of its own in a later part")
            << (long_text(30'000) + QStringLiteral("\r\none\u2028two\r\n")).toUtf8() << true
            << false;
    }

    // A file opened and saved unchanged is written back byte for byte, however its lines
    // are held in the pane.
    void file_round_trip() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QFETCH(bool, grouped);
        EditorWindow* editor = show_text(QString());
        write_file(file("in.txt"), bytes);
        {
            const ModalAnswer chosen = choose_file(open_title, file("in.txt"));
            trigger(editor, "menu_open");
        }
        QCOMPARE(editor->changed_flag(), 0);
        QCOMPARE(editor->rich_text_box1()->grouped(), grouped);
        if (grouped) QVERIFY(editor->rich_text_box1()->document()->blockCount() < 1000);
        if (utf8) prompts.box_answers.enqueue(box_answer::yes);
        const QString out = file(QStringLiteral("out %1.txt").arg(QTest::currentDataTag()));
        const ModalAnswer chosen = choose_file(save_title, out);
        trigger(editor, "menu_save");
        QCOMPARE(prompts.texts().size(), utf8 ? 1 : 0);
        QCOMPARE(file_bytes(out), bytes);
    }

    void typed_line_separator_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("lines joined in blocks") << QStringLiteral("ab\r\ncd");
        QTest::newRow("a text with a line separator of its own")
            << QStringLiteral("a\u2028b\r\ncd");
    }

    // Shift+Enter and a pasted line separator end a line as they show: the text read back has
    // CR LF there, and a line separator the text came with stays one.
    void typed_line_separator() {
        QFETCH(QString, text);
        EditorWindow* editor = show_text(text);
        QPlainTextEdit* pane = editor->rich_text_box1();
        QTextCursor caret = pane->textCursor();
        caret.setPosition(pane_position(text, 1, 1));
        pane->setTextCursor(caret);
        QTest::keyClick(pane, Qt::Key_Return, Qt::ShiftModifier);
        set_clipboard_text(QStringLiteral("x\u2028y"));
        QTest::keySequence(pane, QKeySequence::Paste);
        QString expected = text;
        expected.replace(QStringLiteral("cd"), QStringLiteral("c\r\nx\r\nyd"));
        QCOMPARE(editor->text(), expected);
        QCOMPARE(editor->changed_flag(), -1);
    }

    // A selection across lines of several blocks deleted, undone and redone.
    void undo_redo_across_blocks() {
        const QString text = long_text(1000);
        EditorWindow* editor = show_text(text);
        QPlainTextEdit* pane = editor->rich_text_box1();
        QVERIFY(inside_block(pane, text, 10));
        QTextCursor selection = pane->textCursor();
        selection.setPosition(pane_position(text, 10, 2));
        selection.setPosition(pane_position(text, 700, 3), QTextCursor::KeepAnchor);
        pane->setTextCursor(selection);
        QTest::keyClick(pane, Qt::Key_Delete);
        const auto crlf_at = [&](int line, int column) {
            qsizetype at = 0;
            for (int i = 0; i < line; ++i) at = text.indexOf(QStringLiteral("\r\n"), at) + 2;
            return at + column;
        };
        const QString deleted = text.left(crlf_at(10, 2)) + text.mid(crlf_at(700, 3));
        QCOMPARE(editor->text(), deleted);
        QTest::keySequence(pane, QKeySequence::Undo);
        QCOMPARE(editor->text(), text);
        QTest::keySequence(pane, QKeySequence::Redo);
        QCOMPARE(editor->text(), deleted);
    }

    // Up, Down, Home and End move by the lines of a block as by lines of their own.
    void keys_move_by_lines() {
        const QString text = long_text(1000);
        EditorWindow* editor = show_text(text);
        QPlainTextEdit* pane = editor->rich_text_box1();
        const int line = 501;
        QVERIFY(inside_block(pane, text, line));
        QTextCursor caret = pane->textCursor();
        caret.setPosition(pane_position(text, line, 2));
        pane->setTextCursor(caret);
        QTest::keyClick(pane, Qt::Key_Down);
        QCOMPARE(pane->textCursor().position(), pane_position(text, line + 1, 2));
        QTest::keyClick(pane, Qt::Key_Up);
        QTest::keyClick(pane, Qt::Key_Up);
        QCOMPARE(pane->textCursor().position(), pane_position(text, line - 1, 2));
        QTest::keyClick(pane, Qt::Key_End);
        QCOMPARE(pane->textCursor().position(), pane_position(text, line, 0) - 1);
        QTest::keyClick(pane, Qt::Key_Home);
        QCOMPARE(pane->textCursor().position(), pane_position(text, line - 1, 0));
    }

    // A triple click selects the line clicked with its line end; dragging on extends the
    // selection by whole lines.
    void triple_click_selects_line() {
        const QString text = long_text(1000);
        EditorWindow* editor = show_text(text);
        QPlainTextEdit* pane = editor->rich_text_box1();
        const int line = 301;
        QVERIFY(inside_block(pane, text, line));
        QTextCursor caret = pane->textCursor();
        caret.setPosition(pane_position(text, line, 1));
        pane->setTextCursor(caret);
        pane->centerCursor();
        const QPoint at = pane->cursorRect(caret).center();
        caret.setPosition(pane_position(text, line + 2, 1));
        const QPoint below = pane->cursorRect(caret).center();
        QWidget* viewport = pane->viewport();
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QCOMPARE(pane->textCursor().selectionStart(), pane_position(text, line, 0));
        QCOMPARE(pane->textCursor().selectionEnd(), pane_position(text, line + 1, 0));
        QTest::mouseMove(viewport, below);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, below);
        QCOMPARE(pane->textCursor().selectionStart(), pane_position(text, line, 0));
        QCOMPARE(pane->textCursor().selectionEnd(), pane_position(text, line + 3, 0));
    }

    // 先頭を検索 and 次を検索 find lines inside blocks and select the word found.
    void search_pane_finds_inside_blocks() {
        QString text = long_text(1000);
        const int first = pane_position(text, 333, 4);
        const int second = pane_position(text, 777, 4);
        text.replace(QStringLiteral("0333 "), QStringLiteral("0333needle "));
        text.replace(QStringLiteral("0777 "), QStringLiteral("0777needle "));
        EditorWindow* editor = show_text(text);
        QPlainTextEdit* pane = editor->rich_text_box1();
        QVERIFY(inside_block(pane, text, 333));
        QVERIFY(inside_block(pane, text, 777));
        trigger(editor, "menu_serch");
        editor->kensaku()->textken()->setText(QStringLiteral("needle"));
        QTest::mouseClick(editor->kensaku()->findChild<QPushButton*>("Commandken(2)"),
                          Qt::LeftButton);
        QCOMPARE(pane->textCursor().selectionStart(), first);
        QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("needle"));
        QTest::mouseClick(editor->kensaku()->findChild<QPushButton*>("Commandken(1)"),
                          Qt::LeftButton);
        QCOMPARE(pane->textCursor().selectionStart(), second + 6);
        QCOMPARE(pane->textCursor().selectedText(), QStringLiteral("needle"));
        QVERIFY(prompts.texts().isEmpty());
    }

    // Every line of a text of several blocks and pages is printed, in order.
    void prints_every_line() {
        const QString text = long_text(200);
        EditorWindow* editor = show_text(text);
        QVERIFY(inside_block(editor->rich_text_box1(), text, 100));
        const QString pdf = file("long.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(editor->print_text(printer));
        // A space may come out as a tab or not at all: blanks are not compared.
        const auto drawn = [](QString text) {
            return text.remove(QStringLiteral("\r\n"))
                .remove(QLatin1Char(' '))
                .remove(QLatin1Char('\t'));
        };
        const QString printed = drawn(pdf_text(pdf));
        qsizetype from = 0;
        for (const QString& line : text.split(QStringLiteral("\r\n"))) {
            const qsizetype at = printed.indexOf(drawn(line), from);
            QVERIFY2(at >= 0, qPrintable(line));
            from = at + drawn(line).size();
        }
        // Beside the lines only the page numbers, one digit each: no line drawn twice.
        QVERIFY2(printed.size() - drawn(text).size() < 10, qPrintable(printed));
    }

    // The size entries: one mark at a time; 大 after 少 is size 14.
    void size_marks() {
        EditorWindow* editor = show_text(QString());
        QVERIFY(editor->action(QStringLiteral("menu_mid"))->isChecked());
        QCOMPARE(editor->rich_text_box1()->font().pointSize(), 11);
        trigger(editor, "menu_small");
        trigger(editor, "menu_large");
        QCOMPARE(editor->rich_text_box1()->font().pointSize(), 14);
        for (const char* name : {"menu_font", "menu_mid", "menu_small"})
            QVERIFY(!editor->action(QString::fromLatin1(name))->isChecked());
        QVERIFY(editor->action(QStringLiteral("menu_large"))->isChecked());
    }
};

QTEST_MAIN(EditorWindowTest)
#include "editor_window_test.moc"
