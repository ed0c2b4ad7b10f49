#include "threads/thread_file.h"

#include <QFile>
#include <array>

#include "platform/euc_jp.h"
#include "threads/thread_date.h"
#include "threads/thread_html.h"

namespace tobrin {

namespace {

const QString deleted_name = QStringLiteral("あぼーん");

// Fields of the classic form: name, mail, date, body, title.
constexpr int classic_fields = 5;
// Fields of the numbered form: number, name, mail, date, body, title (the ID may be missing).
constexpr int numbered_fields = 6;

constexpr int max_fields = 16;

// The fields of a line, one blank after each "<>" and one before it belonging to the
// separator. Returns the number of fields; those beyond max_fields stay in the last one.
int split_fields(QStringView line, std::array<QStringView, max_fields>& fields) {
    int count = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype sep = count + 1 < max_fields ? line.indexOf(u"<>", start) : -1;
        QStringView field = sep < 0 ? line.mid(start) : line.mid(start, sep - start);
        if (count > 0 && field.startsWith(u' ')) field = field.mid(1);
        if (sep >= 0 && field.endsWith(u' ')) field.chop(1);
        fields[count++] = field;
        if (sep < 0) return count;
        start = sep + 2;
    }
}

bool is_number(QStringView text) {
    if (text.isEmpty() || text.size() > 18) return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9') return false;
    return true;
}

void append_part(QString& joined, const QString& part) {
    if (part.isEmpty()) return;
    if (!joined.isEmpty()) joined += u' ';
    joined += part;
}

}  // namespace

QString post_sender(const ThreadPost& post) {
    QString sender = post.mail;
    append_part(sender, post.other);
    return sender;
}

ThreadText read_thread_text(QStringView text) {
    ThreadText thread;
    std::array<QStringView, max_fields> fields;
    bool first = true;
    int64_t line_number = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
        QStringView line = text.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r')) line.chop(1);
        ++line_number;

        const int count = split_fields(line, fields);
        if (first) {
            first = false;
            if (count >= numbered_fields && is_number(fields[0]))
                thread.form = ThreadForm::Numbered;
        }
        const bool numbered = thread.form == ThreadForm::Numbered;
        const int needed = numbered ? numbered_fields : classic_fields;
        if (count < needed) {
            thread.refused.push_back(
                {line_number,
                 QStringLiteral("%1 行目はフィールドが足りません（%2 個、%3 個必要）。")
                     .arg(line_number)
                     .arg(count)
                     .arg(needed)});
            continue;
        }
        const int f = numbered ? 1 : 0;  // the name's field
        if (numbered && !is_number(fields[0])) {
            thread.refused.push_back(
                {line_number, QStringLiteral("%1 行目の番号「%2」が数字ではありません。")
                                  .arg(line_number)
                                  .arg(fields[0].toString())});
            continue;
        }
        // The first line holds the title; a first line that lost it leaves it to the next.
        if (thread.title.isEmpty()) thread.title = html_field_text(fields[f + 4]);

        ThreadPost post;
        post.number = numbered ? fields[0].toLongLong() : line_number;
        post.name = html_field_text(fields[f]);
        PostDate date = split_date_field(html_field_text(fields[f + 2]));
        if (date.date.isEmpty() && post.name == deleted_name) {
            ++thread.deleted;
            continue;
        }
        post.mail = html_field_text(fields[f + 1]);
        post.date = std::move(date.date);
        post.other = std::move(date.rest);
        post.body = html_field_text(fields[f + 3]);
        for (int k = f + 5; k < count; ++k) {
            QString extra = html_field_text(fields[k]);
            // The numbered form's seventh field is the poster's ID, written without its label.
            if (numbered && k == 6 && !extra.isEmpty() && !extra.startsWith(u"ID:"))
                extra.prepend(u"ID:");
            append_part(post.other, extra);
        }
        thread.posts.push_back(std::move(post));
    }
    return thread;
}

std::optional<ThreadText> read_thread_file(const QString& path, QString* reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (reason) *reason = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (reason) *reason = file.errorString();
        return std::nullopt;
    }
    return read_thread_text(decode_japanese_text(bytes));
}

}  // namespace tobrin
