#pragma once
// Captures of five differently shaped boards, generated from a seed, each with the format a
// user would write for it by hand and the messages it holds, as log creation should store
// them. Bodies and subjects never contain a board's own delimiters.
#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <vector>

#include "format/format_values.h"

namespace tobrin::test {

struct BoardMessage {
    QString number;  // as stored
    QString subject;
    QString poster;
    QString from;  // "" on a board without a sender field
    QDateTime date;
    QString body;  // lines joined with CR LF
};

struct BoardCapture {
    QString board;  // a short name for test rows
    QString text;   // CR LF line ends
    FormatValues handwritten;
    std::vector<BoardMessage> messages;
};

// Dates are written with the year (or without it for a board that omits it); with the
// base date and today of board_dates no year is corrected and a year-less date lands on
// the year it was generated in.
inline QDate board_today() { return QDate(1999, 6, 1); }

namespace board_detail {

inline const QStringList& subjects() {
    static const QStringList list{
        QStringLiteral("はじめまして"),
        QStringLiteral("モデムの速度について"),
        QStringLiteral("Hello world"),
        QStringLiteral("オフ会のお知らせ"),
        QStringLiteral("C++ の本を探しています"),
        QStringLiteral("今日の天気"),
        QStringLiteral("質問です"),
        QStringLiteral("通信ソフトの設定"),
        QStringLiteral("Re: はじめまして"),
        QStringLiteral("Re: 質問です"),
        QStringLiteral("新しいパソコン"),
        QStringLiteral("ゲームの話"),
        QStringLiteral("Need help with BASIC"),
        QStringLiteral("週末の予定"),
        QStringLiteral("Re: オフ会のお知らせ"),
        QStringLiteral("おすすめの音楽"),
        QStringLiteral("旅行の写真"),
        QStringLiteral("Re: Re: 質問です"),
        QStringLiteral("掲示板の使い方"),
        QStringLiteral("ひさしぶりです"),
    };
    return list;
}

inline const QStringList& posters() {
    static const QStringList list{
        QStringLiteral("山田太郎"), QStringLiteral("yamada"),   QStringLiteral("鈴木一郎"),
        QStringLiteral("tanaka_k"), QStringLiteral("佐藤花子"), QStringLiteral("MIKI"),
        QStringLiteral("高橋"),     QStringLiteral("ito"),
    };
    return list;
}

inline const QStringList& body_lines() {
    static const QStringList list{
        QStringLiteral("こんにちは、皆さん。"),
        QStringLiteral("先日の件ですが、もう少し考えてみます。"),
        QStringLiteral("This is a short note for everyone."),
        QStringLiteral("よろしくお願いします。"),
        QStringLiteral("昨日は遅くまでありがとうございました。"),
        QStringLiteral("I tried it again and it worked at last."),
        QStringLiteral("詳しい方がいらしたら教えてください。"),
        QStringLiteral("では、また。"),
        QStringLiteral("The meeting starts at noon on Saturday."),
        QStringLiteral("それでは失礼します。"),
        QStringLiteral("写真は後で送ります。"),
        QStringLiteral("Thanks for all the replies so far."),
    };
    return list;
}

inline QString weekday(const QDate& day) {
    static const QString names = QStringLiteral("月火水木金土日");
    return names.mid(day.dayOfWeek() - 1, 1);
}

inline QString two(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace board_detail

// `count` messages from `seed`: numbers rising from a random start, dates rising from
// 1998/10/01, posters from a small pool (they repeat, as on a real board).
inline std::vector<BoardMessage> board_messages(int count, quint32 seed, bool with_from,
                                                int number_width) {
    using namespace board_detail;
    QRandomGenerator random(seed);
    std::vector<BoardMessage> messages;
    int number = random.bounded(1, 400);
    QDateTime date(QDate(1998, 10, 1), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        BoardMessage m;
        m.number = QStringLiteral("%1").arg(number, number_width, 10, QLatin1Char('0'));
        number += random.bounded(1, 3);
        m.subject = subjects()[random.bounded(subjects().size())];
        const int who = random.bounded(posters().size());
        m.poster = posters()[who];
        if (with_from)
            m.from = QStringLiteral("GCA%1").arg(1200 + who * 37, 5, 10, QLatin1Char('0'));
        date = date.addSecs(60 * random.bounded(20, 600));
        m.date = date;
        QStringList lines;
        const int line_count = random.bounded(1, 6);
        for (int l = 0; l < line_count; ++l)
            lines << body_lines()[random.bounded(body_lines().size())];
        m.body = lines.join(QStringLiteral("\r\n"));
        messages.push_back(m);
    }
    return messages;
}

inline FormatValues board_format(const QString& name, const QStringList& delimiters,
                                 const QList<int>& names, const QString& start_marker = {}) {
    FormatValues f;
    f.name = name;
    if (!start_marker.isEmpty()) f.delimiters[0] = start_marker;
    for (int k = 0; k < delimiters.size(); ++k) f.delimiters[k + 1] = delimiters[k];
    for (int k = 0; k < names.size(); ++k) f.names[k] = names[k];
    return f;
}

// 名称 ids of the template: 1 "－", 2 番号, 3 題名, 4 投稿者, 5 フロム, 6 投稿日, 7 内容.

// Every field on a line of its own after a label; a rule after the body; a sender field;
// dates with the year and a weekday in full-width brackets and seconds.
inline BoardCapture labels_board(int count, quint32 seed) {
    using namespace board_detail;
    BoardCapture c{QStringLiteral("labels"), {}, {}, board_messages(count, seed, true, 4)};
    const QString rule(40, QLatin1Char('-'));
    c.text = QStringLiteral("ＫＡＴＳＵＲＡ－ＮＥＴ\r\n会議室 3 一般の話題\r\n\r\n");
    for (const BoardMessage& m : c.messages) {
        const QDate d = m.date.date();
        c.text += QStringLiteral("番号：") + m.number + QStringLiteral("\r\n題名：") + m.subject +
                  QStringLiteral("\r\n投稿者：") + m.poster + QStringLiteral("\r\n発信者：") +
                  m.from + QStringLiteral("\r\n日付：") +
                  QStringLiteral("%1/%2/%3（%4） %5:%6:%7")
                      .arg(d.year())
                      .arg(two(d.month()), two(d.day()), weekday(d), two(m.date.time().hour()),
                           two(m.date.time().minute()), two(m.date.time().second())) +
                  QStringLiteral("\r\n\r\n") + m.body + QStringLiteral("\r\n") + rule +
                  QStringLiteral("\r\n");
    }
    c.text += QStringLiteral("ご利用ありがとうございました。\r\n");
    c.handwritten = board_format(
        QStringLiteral("ＫＡＴＳＵＲＡ－ＮＥＴ"),
        {QStringLiteral("番号："), QStringLiteral("題名："), QStringLiteral("投稿者："),
         QStringLiteral("発信者："), QStringLiteral("日付："), QStringLiteral("{ENTER}"), rule},
        {2, 3, 4, 5, 6, 7, 1});
    return c;
}

// Labels that end their line, the value on the next one; no sender; two-digit years
// without a weekday.
inline BoardCapture enter_labels_board(int count, quint32 seed) {
    using namespace board_detail;
    BoardCapture c{QStringLiteral("enter_labels"), {}, {}, board_messages(count, seed, false, 1)};
    c.text = QStringLiteral("ＰＯＰＬＡＲ ＢＢＳ\r\n\r\n");
    for (const BoardMessage& m : c.messages) {
        const QDate d = m.date.date();
        c.text += QStringLiteral("【No.】\r\n") + m.number + QStringLiteral("\r\n【題名】\r\n") +
                  m.subject + QStringLiteral("\r\n【名前】\r\n") + m.poster +
                  QStringLiteral("\r\n【日時】\r\n") +
                  QStringLiteral("%1/%2/%3 %4:%5")
                      .arg(two(d.year() % 100), two(d.month()), two(d.day()),
                           QString::number(m.date.time().hour()), two(m.date.time().minute())) +
                  QStringLiteral("\r\n【本文】\r\n") + m.body + QStringLiteral("\r\n\r\n");
    }
    c.handwritten = board_format(
        QStringLiteral("ＰＯＰＬＡＲ"),
        {QStringLiteral("【No.】"), QStringLiteral("【題名】"), QStringLiteral("【名前】"),
         QStringLiteral("【日時】"), QStringLiteral("【本文】")},
        {2, 3, 4, 6, 7});
    return c;
}

// Number, subject, poster and date on one line with separators; the body follows up to a
// blank line; dates without the year.
inline BoardCapture one_line_board(int count, quint32 seed) {
    using namespace board_detail;
    BoardCapture c{QStringLiteral("one_line"), {}, {}, board_messages(count, seed, false, 4)};
    c.text = QStringLiteral("*** ＧＡＭＭＡ ***\r\n");
    for (const BoardMessage& m : c.messages) {
        const QDate d = m.date.date();
        c.text += QLatin1Char('[') + m.number + QStringLiteral("] ") + m.subject +
                  QStringLiteral(" / ") + m.poster +
                  QStringLiteral(" (%1/%2 %3:%4)\r\n")
                      .arg(two(d.month()), two(d.day()), two(m.date.time().hour()),
                           two(m.date.time().minute())) +
                  m.body + QStringLiteral("\r\n\r\n");
    }
    c.handwritten =
        board_format(QStringLiteral("ＧＡＭＭＡ"),
                     {QStringLiteral("["), QStringLiteral("] "), QStringLiteral(" / "),
                      QStringLiteral(" ("), QStringLiteral(")"), QStringLiteral("{ENTER}")},
                     {2, 3, 4, 6, 1, 7});
    return c;
}

// A menu whose lines begin like the messages' first delimiter, then a start marker; the
// header "#number poster date" on one line, the subject after a label, then the body;
// two-digit years with a weekday in half-width brackets.
inline BoardCapture start_marker_board(int count, quint32 seed) {
    using namespace board_detail;
    BoardCapture c{QStringLiteral("start_marker"), {}, {}, board_messages(count, seed, false, 4)};
    const QString marker = QStringLiteral("===== 一般 =====");
    c.text = QStringLiteral(
                 "ＢＥＴＡ－ＢＢＳ へようこそ\r\n#1 一般\r\n#2 趣味\r\n#3 売買\r\n"
                 "番号を選んでください: 1\r\n") +
             marker + QStringLiteral("\r\n");
    for (const BoardMessage& m : c.messages) {
        const QDate d = m.date.date();
        c.text += QLatin1Char('#') + m.number + QLatin1Char(' ') + m.poster +
                  QStringLiteral(" %1/%2/%3(%4) %5:%6\r\n")
                      .arg(two(d.year() % 100), two(d.month()), two(d.day()), weekday(d),
                           two(m.date.time().hour()), two(m.date.time().minute())) +
                  QStringLiteral("Subject: ") + m.subject + QStringLiteral("\r\n") + m.body +
                  QStringLiteral("\r\n");
    }
    c.handwritten = board_format(QStringLiteral("ＢＥＴＡ"),
                                 {QStringLiteral("#"), QStringLiteral(" "), QStringLiteral(" "),
                                  QStringLiteral("Subject: "), QStringLiteral("{ENTER}")},
                                 {2, 4, 6, 3, 7}, marker);
    return c;
}

// Mail-like headers "Label: value" with a sender, a blank line, then the body up to the
// next message; full dates with seconds and no weekday.
inline BoardCapture mail_board(int count, quint32 seed) {
    using namespace board_detail;
    BoardCapture c{QStringLiteral("mail"), {}, {}, board_messages(count, seed, true, 1)};
    c.text = QStringLiteral("ＤＥＬＴＡ Mail BBS\r\n\r\n");
    for (const BoardMessage& m : c.messages) {
        const QDate d = m.date.date();
        c.text += QStringLiteral("Message-No: ") + m.number + QStringLiteral("\r\nDate: ") +
                  QStringLiteral("%1/%2/%3 %4:%5:%6")
                      .arg(d.year())
                      .arg(two(d.month()), two(d.day()), two(m.date.time().hour()),
                           two(m.date.time().minute()), two(m.date.time().second())) +
                  QStringLiteral("\r\nFrom: ") + m.from + QStringLiteral("\r\nName: ") + m.poster +
                  QStringLiteral("\r\nSubject: ") + m.subject + QStringLiteral("\r\n\r\n") +
                  m.body + QStringLiteral("\r\n\r\n");
    }
    c.handwritten = board_format(
        QStringLiteral("ＤＥＬＴＡ"),
        {QStringLiteral("Message-No:"), QStringLiteral("Date:"), QStringLiteral("From:"),
         QStringLiteral("Name:"), QStringLiteral("Subject:"), QStringLiteral("{ENTER}")},
        {2, 6, 5, 4, 3, 7});
    return c;
}

inline std::vector<BoardCapture> all_boards() {
    return {labels_board(24, 11), enter_labels_board(60, 22), one_line_board(120, 33),
            start_marker_board(37, 44), mail_board(200, 55)};
}

}  // namespace tobrin::test
