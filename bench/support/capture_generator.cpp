/*
 * Writes a board capture in code page 932 that has the layout capture_format describes, and can
 * also hand back the rows it contains. A seeded Random drives every choice, and no clock is read,
 * so the same options give the same bytes. phrase and body build texts against their encoded
 * length. write_capture assembles each message, encodes it and writes the file in chunks of about
 * a megabyte.
 */
#include "support/capture_generator.h"

#include <QDateTime>
#include <QFile>

#include "platform/cp932.h"

namespace tobrin::bench {

namespace {
// A small linear congruential generator: the same captures on every machine.
class Random {
  public:
    // Seed 0 starts from state 1.
    explicit Random(uint32_t seed) : m_state(seed * 2654435761u + 1) {}
    uint32_t next(uint32_t bound) {
        m_state = m_state * 1664525u + 1013904223u;
        // The state wraps modulo 2^32 through unsigned overflow, and the low 8 bits are dropped
        // before the value is reduced into [0, bound); bound must not be 0.
        return (m_state >> 8) % bound;
    }

  private:
    uint32_t m_state;
};

const QStringList words = {
    QStringLiteral("今日は"),       QStringLiteral("パソコン通信"),
    QStringLiteral("の"),           QStringLiteral("掲示板で"),
    QStringLiteral("モデム"),       QStringLiteral("を"),
    QStringLiteral("買いました。"), QStringLiteral("ログ"),
    QStringLiteral("について"),     QStringLiteral("質問"),
    QStringLiteral("があります"),   QStringLiteral("ｶﾀｶﾅ"),
    QStringLiteral("28800bps"),     QStringLiteral("RS-232C"),
    QStringLiteral("DOS/V"),        QStringLiteral("config.sys"),
    QStringLiteral("よろしく"),     QStringLiteral("お願いします。"),
    QStringLiteral("（笑）"),       QStringLiteral("ＯＫ"),
    QStringLiteral("ありがとう"),   QStringLiteral("です"),
    QStringLiteral("ね"),           QStringLiteral("、"),
};
const QStringList posters = {QStringLiteral("NIFTY0001"), QStringLiteral("yamada"),
                             QStringLiteral("鈴木一郎"),  QStringLiteral("SYSOP"),
                             QStringLiteral("ｹﾞｽﾄ"),      QStringLiteral("Tanaka_T")};
const QString weekdays[] = {QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
                            QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土"),
                            QStringLiteral("日")};

// Words until about `bytes` code page 932 bytes; never a "#" (the message delimiter),
// never a blank at either end.
QString phrase(Random& random, int bytes) {
    QString text;
    int length = 0;
    // Whole words are added until the target is reached, so the result can pass it by up to one
    // word; a target of 0 or less gives an empty phrase.
    while (length < bytes) {
        const QString& w = words[random.next(words.size())];
        text += w;
        length += cp932_length(w);
    }
    return text;
}

// Lines are joined by CRLF, counted as two bytes, with no break after the last line; each line
// aims at 30 to 69 bytes.
QString body(Random& random, int bytes) {
    QString text;
    int length = 0;
    while (length < bytes) {
        if (!text.isEmpty()) {
            text += QStringLiteral("\r\n");
            length += 2;
        }
        const QString line = phrase(random, 30 + int(random.next(40)));
        text += line;
        length += cp932_length(line);
    }
    return text;
}
}  // namespace

CaptureFormat capture_format() {
    CaptureFormat f;
    f.name = QStringLiteral("ベンチ・ネット");
    // #number poster date(weekday) time / Subject: … / From: … / body
    f.delimiters = {QString(),
                    QStringLiteral("#"),
                    QStringLiteral(" "),
                    QStringLiteral(" "),
                    QStringLiteral("Subject: "),
                    QStringLiteral("From: "),
                    QStringLiteral("{ENTER}"),
                    QString()};
    // 2 番号, 4 投稿者, 6 投稿日, 3 題名, 5 フロム, 7 内容
    f.names = {2, 4, 6, 3, 5, 7, 0};
    return f;
}

int64_t write_capture(const QString& path, const CaptureOptions& options,
                      std::vector<CaptureRow>* rows) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
    Random random(options.seed);
    const CaptureFormat format = capture_format();
    if (rows) {
        rows->clear();
        rows->reserve(options.messages);
    }
    QByteArray chunk = to_cp932(format.name + QStringLiteral("\r\nログイン しました\r\n\r\n"));
    int64_t written = 0;
    QDateTime date(QDate(2020, 1, 1), QTime(8, 0, 0), Qt::UTC);
    // message_bytes minus 110 with a floor of 40: 500 gives 390, and anything under 150 gives 40.
    const int body_bytes = std::max(40, options.message_bytes - 110);
    for (int64_t i = 1; i <= options.messages; ++i) {
        // Now and then two messages in the same second (different subjects).
        if (random.next(10) != 0) date = date.addSecs(1 + random.next(120));
        CaptureRow row;
        // Zero-padded to six digits, so message 42 becomes 000042.
        row.number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        row.poster = posters[random.next(posters.size())];
        row.subject = phrase(random, 16 + int(random.next(24)));
        row.from = QStringLiteral("%1@bbs.example").arg(random.next(90000) + 10000);
        row.body = body(random, body_bytes);
        row.date = date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The header shows yy/MM/dd with a weekday, while the row keeps yyyy-MM-dd HH:mm:ss;
        // dayOfWeek runs from 1 for Monday to 7, hence the -1 index into weekdays.
        const QString header =
            QStringLiteral("#%1 %2 %3(%4) %5\r\nSubject: %6\r\nFrom: %7\r\n%8\r\n\r\n")
                .arg(row.number, row.poster, date.toString(QStringLiteral("yy/MM/dd")),
                     weekdays[date.date().dayOfWeek() - 1],
                     date.toString(QStringLiteral("HH:mm:ss")), row.subject, row.from, row.body);
        chunk += to_cp932(header);
        if (rows) rows->push_back(std::move(row));
        // Past 1 MiB the encoded text is written out and cleared; a short write returns -1 and
        // leaves a partial file.
        if (chunk.size() > (1 << 20)) {
            if (file.write(chunk) != chunk.size()) return -1;
            written += chunk.size();
            chunk.clear();
        }
    }
    // The last message's body runs to the end of the text, banner included.
    const QString banner = QStringLiteral("ログアウト しました");
    chunk += to_cp932(banner + QStringLiteral("\r\n"));
    // Each message ends with a blank line, so the last row's body gets the same CRLF CRLF and
    // banner that follow it in the file.
    if (rows && !rows->empty()) rows->back().body += QStringLiteral("\r\n\r\n") + banner;
    if (file.write(chunk) != chunk.size()) return -1;
    written += chunk.size();
    // The count covers every encoded byte written, the opening lines and the banner included.
    return file.flush() ? written : -1;
}

}  // namespace tobrin::bench
