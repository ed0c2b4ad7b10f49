/*
 * Writes folders of thread files for the import benchmarks, in code page 932, together with the
 * rows an import should store from them. Every value comes from mix of the thread and post
 * numbers, so a post can be rebuilt alone. post_body builds the HTML and the plain body from the
 * same pieces, and post wraps them into the file's "<>"-separated line and the stored row.
 * write_thread_folder puts the threads on boards by t modulo boards and writes one file per
 * thread.
 */
#include "support/thread_generator.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "platform/cp932.h"

namespace tobrin::bench {

namespace {

constexpr int64_t first_key = 1700000000;

QString board_name(int board) { return QStringLiteral("board%1").arg(board); }

// A small hash, so that posts differ without a random generator's state.
uint32_t mix(uint32_t a, uint32_t b) {
    // A pure function of its two arguments; post_body hashes (t, n) and post hashes (n, t), with
    // the arguments swapped.
    uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 15;
    h *= 2246822519u;
    return h ^ (h >> 13);
}

const QString words[] = {
    QStringLiteral("今日は"), QStringLiteral("スレ"),   QStringLiteral("実況"),
    QStringLiteral("ｷﾀ━━━"),  QStringLiteral("それな"), QStringLiteral("明日の天気"),
    QStringLiteral("草"),     QStringLiteral("試合"),   QStringLiteral("ありがとう"),
};

// Post n of thread t in the body's HTML (line breaks " <br> ", an anchor, an entity) and as
// it reads; both from the same pieces.
void post_body(int t, int n, QString* html, QString* text) {
    const uint32_t h = mix(static_cast<uint32_t>(t), static_cast<uint32_t>(n));
    // One to four lines, from h % 4.
    const int lines = 1 + static_cast<int>(h % 4);
    for (int line = 0; line < lines; ++line) {
        if (line > 0) {
            // The HTML break and the stored " \r\n " take the same place between lines.
            if (html) *html += QStringLiteral(" <br> ");
            if (text) *text += QStringLiteral(" \r\n ");
        }
        // Only the first line of a post after the first may carry an anchor, when h % 3 is 0; the
        // target lies in 1 … n-1, e.g. post 5 points to 1, 2, 3 or 4.
        if (line == 0 && n > 1 && h % 3 == 0) {
            const int target = 1 + static_cast<int>(h % static_cast<uint32_t>(n - 1));
            if (html)
                *html += QStringLiteral(
                             "<a href=\"../test/read.cgi/b/%1/%2\" target=\"_blank\">"
                             "&gt;&gt;%2</a> ")
                             .arg(first_key + t)
                             .arg(target);
            // The stored text keeps only ">>target"; the link markup and the &gt; entities appear
            // only in the HTML form.
            if (text) *text += QStringLiteral(">>%1 ").arg(target);
        }
        // mix with the line number picks one of the nine words for each line; the HTML piece holds
        // "&amp;" and the stored piece the plain "&".
        const QString piece = words[mix(h, static_cast<uint32_t>(line)) % 9] +
                              QStringLiteral("、%1番 &amp; %2").arg(n).arg(line);
        if (html) *html += piece;
        if (text) *text += QString(piece).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    }
}

struct GeneratedPost {
    QString line;    // as the file holds it
    CaptureRow row;  // as the import stores it
};

GeneratedPost post(int t, int n) {
    const uint32_t h = mix(static_cast<uint32_t>(n), static_cast<uint32_t>(t));
    // Posts of a thread are seven seconds apart, and each thread is offset from the previous one
    // by one second from first_key.
    const int64_t seconds = first_key + t + n * 7;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    static const QString weekdays[] = {
        QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"), QStringLiteral("木"),
        QStringLiteral("金"), QStringLiteral("土"), QStringLiteral("日")};
    const QString date = at.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char('(') +
                         weekdays[at.date().dayOfWeek() - 1] + QLatin1Char(')') +
                         at.toString(QStringLiteral(" HH:mm:ss.")) +
                         QString::number(h % 100).rightJustified(2, u'0');
    const bool trip = h % 5 == 0;
    // In the file the trip sits between </b> and <b>; the stored poster holds the same text
    // without those tags.
    const QString name = trip ? QStringLiteral("名無しさん </b>◆Trip%1<b>").arg(h % 97)
                              : QStringLiteral("名無しさん");
    const QString mail = h % 2 ? QStringLiteral("sage") : QString();
    const QString id = QStringLiteral("ID:id%1").arg(h % 100000);
    const QString title = QStringLiteral("生成スレッド %1").arg(t);
    GeneratedPost p;
    QString body;
    post_body(t, n, &body, &p.row.body);
    // The fields are name<>mail<>date and ID<> body <>title; only post 1 carries the thread title,
    // and the others end with an empty field.
    p.line = name + QStringLiteral("<>") + mail + QStringLiteral("<>") + date + QLatin1Char(' ') +
             id + QStringLiteral("<> ") + body + QStringLiteral(" <>") +
             (n == 1 ? title : QString()) + QLatin1Char('\n');
    p.row.number = QString::number(n);
    p.row.subject = title;
    p.row.poster = trip ? QStringLiteral("名無しさん ◆Trip%1").arg(h % 97) : name;
    // The stored sender is the mail and the ID joined by a space, or the ID alone when there is no
    // mail.
    p.row.from = mail.isEmpty() ? id : mail + QLatin1Char(' ') + id;
    p.row.date = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return p;
}

}  // namespace

QString generated_thread_path(const QString& folder, const ThreadFolderOptions& options, int t) {
    // Thread t lies on board t % boards in a file named first_key + t; with 4 boards, thread 6 is
    // board2/1700000006.dat.
    return folder + QLatin1Char('/') + board_name(t % options.boards) + QLatin1Char('/') +
           QString::number(first_key + t) + QStringLiteral(".dat");
}

QString generated_post_body(int t, int n) {
    QString text;
    post_body(t, n, nullptr, &text);
    return text;
}

int64_t write_thread_folder(const QString& folder, const ThreadFolderOptions& options,
                            std::vector<CaptureRow>* rows) {
    int64_t written = 0;
    for (int b = 0; b < options.boards; ++b)
        if (!QDir().mkpath(folder + QLatin1Char('/') + board_name(b))) return -1;
    if (rows) rows->reserve(size_t(options.threads) * size_t(options.posts));
    // Board by board, each board's threads by key: the order of the files' paths.
    for (int b = 0; b < options.boards; ++b) {
        // Board b holds threads b, b + boards, …; with 4 boards and 10 threads, board 1 gets 1, 5
        // and 9, and the rows follow this order.
        for (int t = b; t < options.threads; t += options.boards) {
            QString text;
            for (int n = 1; n <= options.posts; ++n) {
                GeneratedPost p = post(t, n);
                text += p.line;
                if (rows) rows->push_back(std::move(p.row));
            }
            QFile file(generated_thread_path(folder, options, t));
            const QByteArray bytes = to_cp932(text);
            // A failed open or a short write returns -1, and rows may by then hold the rows of
            // earlier threads and of this one.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return -1;
            // The total counts code page 932 bytes, not characters.
            written += bytes.size();
        }
    }
    return written;
}

}  // namespace tobrin::bench
