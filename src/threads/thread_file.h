#pragma once
// Threads saved by board reader programs as ".dat" files, one post a line, fields separated
// by "<>": the classic form (name<>mail<>date and ID<>body<>title, the title on the first
// line only, the post's number its line's) and the numbered form of rental boards
// (number<>name<>mail<>date<>body<>title<>ID).
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace tobrin {

enum class ThreadForm { Classic, Numbered };

struct ThreadPost {
    int64_t number = 0;
    QString name;  // tags dropped, so a trip stays as "名無しさん ◆AbCdEfGh"
    QString mail;
    QString date;   // "yyyy/mm/dd hh:nn:ss"; empty when the date field holds no date
    QString other;  // the date field's other parts (ID, BE, …), the numbered form's ID as
                    // "ID:…" and any field beyond the form's, joined by blanks
    QString body;   // line breaks CR LF
};

// A line that gives no post, and why, in words for the user.
struct RefusedLine {
    int64_t line = 0;
    QString reason;
};

struct ThreadText {
    ThreadForm form = ThreadForm::Classic;
    QString title;  // the first line's
    std::vector<ThreadPost> posts;
    std::vector<RefusedLine> refused;
    int64_t deleted = 0;  // posts deleted on the board (あぼーん): nothing of them to keep
};

// Reads the posts of a thread file's text (any line ends). The form is the first line's: the
// numbered form when it has at least six fields and the first is a number.
ThreadText read_thread_text(QStringView text);

// Reads a thread file, its encoding (UTF-8, EUC-JP or code page 932) found from its bytes;
// nothing when it cannot be read, *reason then saying why.
std::optional<ThreadText> read_thread_file(const QString& path, QString* reason = nullptr);

// What フロム keeps of a post: its mail and its other parts, joined by a blank.
QString post_sender(const ThreadPost& post);

}  // namespace tobrin
