/*
 * Builds the messages about the Editor's files and saves a text to disk. A text is converted to
 * code page 932 first. Only when that conversion reports a character it could not hold is the user
 * asked about UTF-8, and a No returns before anything is written. When the write fails, the
 * system's reason is shown in a message and the result is Failed.
 */
#include "editor/editor_file.h"

#include "platform/cp932.h"
#include "platform/prompts.h"
#include "platform/text_file.h"

namespace tobrin {

QString utf8_save_question(const QString& path) {
    return QStringLiteral(
               "%1 には、シフト JIS で保存できない文字があります。\r"
               "UTF-8 で保存しますか？")
        .arg(path);
}

QString open_failure_message(const QString& path, const QString& reason) {
    return QStringLiteral("ファイル %1 を開けません。\r%2").arg(path, reason);
}

QString save_failure_message(const QString& path, const QString& reason) {
    return QStringLiteral("ファイル %1 に保存できません。\r%2").arg(path, reason);
}

EditorSave save_editor_file(Prompts& prompts, const QString& path, const QString& text) {
    bool held = false;
    // held comes back false when some character of the text has no code page 932 form. The whole
    // text is then re-encoded as UTF-8; the two encodings are never mixed.
    QByteArray bytes = to_cp932(text, &held);
    if (!held) {
        // Never "?" in place of a character: UTF-8 keeps them all, when the user agrees.
        if (prompts.message_box(utf8_save_question(path), box_style::yes_no) != box_answer::yes)
            return EditorSave::Declined;
        bytes = text.toUtf8();
    }
    QString reason;
    // On failure, reason is filled for the message; the return value alone decides between Saved
    // and Failed.
    if (!write_file_replacing(path, bytes, &reason)) {
        prompts.message_box(save_failure_message(path, reason), box_style::exclamation);
        return EditorSave::Failed;
    }
    return EditorSave::Saved;
}

}  // namespace tobrin
