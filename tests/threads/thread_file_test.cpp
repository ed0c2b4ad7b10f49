// The reading of thread files: each form, each encoding, the HTML of the fields, trips,
// deleted posts, damaged lines and the shapes of the date field.
#include "threads/thread_file.h"

#include <QtTest>

#include "platform/cp932.h"
#include "platform/euc_jp.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// The line break the reader puts in place of each br tag, as the br shapes row expects.
const QString crlf = QStringLiteral("\r\n");

// Builds a body in its HTML form and its expected text form, joined by a tab because neither form
// contains one; for 2 breaks it gives "l0<br>l1<br>end", a tab, then "l0", CRLF, "l1", CRLF,
// "end".
QString body_with_breaks(int breaks) {
    QString html, text;
    for (int k = 0; k < breaks; ++k) {
        html += QStringLiteral("l%1<br>").arg(k);
        text += QStringLiteral("l%1").arg(k) + crlf;
    }
    return html + QStringLiteral("end") + QLatin1Char('\t') + text + QStringLiteral("end");
}

}  // namespace

class ThreadFileTest : public QObject {
    Q_OBJECT

  private slots:
    // One line of a thread file and the post it gives.
    void reads_a_post_data() {
        // Number is a qint64 column, so reads_a_post compares it as qint64(post.number) for QTEST
        // to match the column's type.
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("title");

        // Classic form is name, mail, date, body, title; its one line is post 1, the weekday and
        // fraction of a second leave the date, and the ID goes to other.
        QTest::newRow("classic, blanks of the separators")
            << "名無しさん<>sage<>2024/01/15(月) 12:34:56.78 ID:AbCdEfGh0<> 本文です <>スレタイ"
            << qint64(1) << "名無しさん"
            << "sage"
            << "2024/01/15 12:34:56"
            << "ID:AbCdEfGh0"
            << "本文です"
            << "スレタイ";
        // Two blanks on each side of the body leave one, so only a single blank is taken from each
        // end.
        QTest::newRow("only one blank belongs to the separator")
            << "名無し<><>2024/01/15 12:34:56<>  二つ  <>t" << qint64(1) << "名無し"
            << ""
            << "2024/01/15 12:34:56"
            << ""
            << " 二つ "
            << "t";
        // The closing and opening bold tags around the trip are removed, leaving the name, a blank
        // and the trip.
        QTest::newRow("trip") << "名無しさん </b>◆AbCdEfGh<b><><>2024/01/15(月) 12:34:56<>b<>t"
                              << qint64(1) << "名無しさん ◆AbCdEfGh"
                              << ""
                              << "2024/01/15 12:34:56"
                              << ""
                              << "b"
                              << "t";
        QTest::newRow("anchor and bold keep their text")
            << "n<><>2024/01/15 12:34:56<><a href=\"../test/read.cgi/x/1/1\" "
               "target=\"_blank\">&gt;&gt;1</a> <b>太字</b><>t"
            << qint64(1) << "n"
            << ""
            << "2024/01/15 12:34:56"
            << ""
            << ">>1 太字"
            << "t";
        // Upper case, self-closing and attribute-bearing br tags all become CRLF, while bra is
        // another tag and is removed without a break, joining f and g.
        QTest::newRow("br shapes")
            << "n<><>2024/01/15 12:34:56<>a<br>b<BR>c<br />d<br/>e<bR class=\"x\">f<bra>g<>t"
            << qint64(1) << "n"
            << ""
            << "2024/01/15 12:34:56"
            << ""
            << "a\r\nb\r\nc\r\nd\r\ne\r\nfg"
            << "t";
        // Named, decimal and hex entities of either case decode, including a code point above the
        // BMP, and only once, so &amp;gt; ends as &gt;; the title is decoded too.
        QTest::newRow("entities")
            << "n<><>2024/01/15 12:34:56<>&lt;&gt;&amp;&quot;&#39;&#x41;&#X3042;&#128512;"
               "&amp;gt;<>&quot;題&quot;"
            << qint64(1) << "n"
            << ""
            << "2024/01/15 12:34:56"
            << ""
            << "<>&\"'Aあ\U0001F600&gt;"
            << "\"題\"";
        // An unknown name, zero, a surrogate, a code point beyond Unicode, an overlong number, a
        // bare ampersand and a missing semicolon each leave the text as it is.
        QTest::newRow("entities that stay as written")
            << "n<><>2024/01/15 12:34:56<>&nbsp; &#0; &#xD800; &#x110000; &#12345678; & x; "
               "&#65<>t"
            << qint64(1) << "n"
            << ""
            << "2024/01/15 12:34:56"
            << ""
            << "&nbsp; &#0; &#xD800; &#x110000; &#12345678; & x; &#65"
            << "t";
        // A tag that never closes with '>' is kept as text instead of being stripped.
        QTest::newRow("unclosed tag stays")
            << "n<><>2024/01/15 12:34:56<>a <b c<>t" << qint64(1) << "n"
            << ""
            << "2024/01/15 12:34:56"
            << ""
            << "a <b c"
            << "t";
        // The two-digit year 04 is read as 2004 and the missing seconds become 00.
        QTest::newRow("two-digit year, no seconds")
            << "n<><>04/01/15 12:34<>b<>t" << qint64(1) << "n"
            << ""
            << "2004/01/15 12:34:00"
            << ""
            << "b"
            << "t";
        QTest::newRow("BE and more after the ID")
            << "n<>sage<>2024/01/15(月) 12:34:56.78 ID:AbCdEfGh0 BE:123456-2BP(1000)<>b<>t"
            << qint64(1) << "n"
            << "sage"
            << "2024/01/15 12:34:56"
            << "ID:AbCdEfGh0 BE:123456-2BP(1000)"
            << "b"
            << "t";
        // A date alone is given a time of midnight.
        QTest::newRow("date without a time") << "n<><>2024/01/15(月)<>b<>t" << qint64(1) << "n"
                                             << ""
                                             << "2024/01/15 00:00:00"
                                             << ""
                                             << "b"
                                             << "t";
        // When no date can be read, the date is empty and the whole field goes to other; a missing
        // title field gives an empty title.
        QTest::newRow("no date: the field is kept")
            << "１００１<><>Over 1000 Thread<>もう書けません<>" << qint64(1) << "１００１"
            << ""
            << ""
            << "Over 1000 Thread"
            << "もう書けません"
            << "";
        // February 30 fails as a date, so the field, ID included, goes to other untouched.
        QTest::newRow("impossible date: the field is kept")
            << "n<><>2024/02/30 12:00:00 ID:x<>b<>t" << qint64(1) << "n"
            << ""
            << ""
            << "2024/02/30 12:00:00 ID:x"
            << "b"
            << "t";
        // Numbered form is number, name, mail, date, body, title, ID; the bare ID is labelled
        // "ID:" when put in other.
        QTest::newRow("numbered form, ID labelled")
            << "15<>名無し<>sage<>2024/01/15(月) 12:34:56<>本文<>題<>AbCdEfGh" << qint64(15)
            << "名無し"
            << "sage"
            << "2024/01/15 12:34:56"
            << "ID:AbCdEfGh"
            << "本文"
            << "題";
        QTest::newRow("numbered form without its ID")
            << "3<>n<><>2024/01/15 12:34:56<>b<>t" << qint64(3) << "n"
            << ""
            << "2024/01/15 12:34:56"
            << ""
            << "b"
            << "t";
        // A sixth field in the classic form is appended to other after a blank.
        QTest::newRow("a field beyond the form's is kept")
            << "n<>m<>2024/01/15 12:34:56 ID:a<>b<>t<>extra" << qint64(1) << "n"
            << "m"
            << "2024/01/15 12:34:56"
            << "ID:a extra"
            << "b"
            << "t";
        // Element 0 is the HTML written into the line, element 1 the text the body should read.
        const QStringList long_body = body_with_breaks(200).split(QLatin1Char('\t'));
        QTest::newRow("body with 200 br")
            << "n<><>2024/01/15 12:34:56<>" + long_body[0] + "<>t" << qint64(1) << "n"
            << ""
            << "2024/01/15 12:34:56"
            << "" << long_body[1] << "t";
    }
    void reads_a_post() {
        QFETCH(QString, line);
        // Rows carry no line end, so one is added to make the text a complete line.
        const ThreadText thread = read_thread_text(line + QLatin1Char('\n'));
        // The ternary keeps front() from being called on an empty list, while the failure message
        // shows the first refusal's reason.
        QVERIFY2(thread.refused.empty(),
                 qPrintable(thread.refused.empty() ? QString() : thread.refused.front().reason));
        QCOMPARE(thread.posts.size(), size_t(1));
        const ThreadPost& post = thread.posts.front();
        QTEST(qint64(post.number), "number");
        QTEST(post.name, "name");
        QTEST(post.mail, "mail");
        QTEST(post.date, "date");
        QTEST(post.other, "other");
        QTEST(post.body, "body");
        QTEST(thread.title, "title");
    }

    // The classic form numbers posts by line, also past damaged and deleted ones; the title
    // is the first line's; the sender joins the mail and the date field's other parts.
    void classic_thread() {
        const QString text = QStringLiteral(
            "名無し<>sage<>2024/01/15(月) 12:00:00.00 ID:aaa<> 一 <>スレ &amp; 題\n"
            "あぼーん<>あぼーん<>あぼーん<>あぼーん<>\n"
            "壊れた行<>sage\n"
            "\n"
            "名無し<><>2024/01/15(月) 12:00:00.00 ID:bbb<> 五 <>\r\n"
            "名無し<><>2024/01/15(月) 12:00:00.00 ID:bbb<> 六 <>");
        const ThreadText thread = read_thread_text(text);
        QCOMPARE(thread.form, ThreadForm::Classic);
        QCOMPARE(thread.title, QStringLiteral("スレ & 題"));
        QCOMPARE(thread.deleted, int64_t(1));
        QCOMPARE(thread.refused.size(), size_t(2));
        QCOMPARE(thread.refused[0].line, int64_t(3));
        QCOMPARE(thread.refused[1].line, int64_t(4));
        // A refusal's reason names its line, here as "3 行目".
        QVERIFY(thread.refused[0].reason.contains(QStringLiteral("3 行目")));
        QCOMPARE(thread.posts.size(), size_t(3));
        QCOMPARE(thread.posts[0].number, int64_t(1));
        // The mail and the rest of the date field are joined by one blank.
        QCOMPARE(post_sender(thread.posts[0]), QStringLiteral("sage ID:aaa"));
        QCOMPARE(thread.posts[1].number, int64_t(5));
        QCOMPARE(thread.posts[1].body, QStringLiteral("五"));
        // With an empty mail the sender is the other part alone, without a leading blank.
        QCOMPARE(post_sender(thread.posts[1]), QStringLiteral("ID:bbb"));
        QCOMPARE(thread.posts[2].number, int64_t(6));
    }

    // The numbered form is the first line's; a line of it with too few fields or a number
    // that is not one is refused.
    void numbered_thread() {
        const QString text = QStringLiteral(
            "1<>n<><>2024/01/15 12:00:00<>a<>題<>id1\n"
            "x<>n<><>2024/01/15 12:00:00<>b<><>id2\n"
            "3<>n<><>2024/01/15 12:00:00<>c\n"
            "7<>n<><>2024/01/15 12:00:00<>d<><>id4\n");
        const ThreadText thread = read_thread_text(text);
        QCOMPARE(thread.form, ThreadForm::Numbered);
        QCOMPARE(thread.posts.size(), size_t(2));
        // The post keeps the number written in its line, 7, though it is the fourth line and the
        // second post read.
        QCOMPARE(thread.posts[1].number, int64_t(7));
        QCOMPARE(thread.posts[1].other, QStringLiteral("ID:id4"));
        QCOMPARE(thread.refused.size(), size_t(2));
        // The first refusal is for the number that is not a number, the second for the missing
        // fields.
        QVERIFY(thread.refused[0].reason.contains(QStringLiteral("数字ではありません")));
        QVERIFY(thread.refused[1].reason.contains(QStringLiteral("足りません")));
    }

    // The same thread in each encoding reads the same.
    void encodings_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The same name, weekday, body and title go through every encoding, so each row must read
        // back to these values.
        const QString line = QStringLiteral("名無し①<>sage<>2024/01/15(月) 12:00:00<>テスト<>題\n");
        QTest::newRow("utf-8") << line.toUtf8();
        // The leading mark must be skipped, or it would become part of the first name.
        QTest::newRow("utf-8 with a mark") << QByteArray("\xEF\xBB\xBF") + line.toUtf8();
        QTest::newRow("code page 932") << to_cp932(line);
        // EUC-JP written out byte by byte: 名 CCBE 無 CCB5 し A4B7 ① ADA1 月 B7EE
        // テ A5C6 ス A5B9 ト A5C8 題 C2EA.
        QTest::newRow("euc-jp") << QByteArray(
            "\xCC\xBE\xCC\xB5\xA4\xB7\xAD\xA1<>sage<>2024/01/15(\xB7\xEE) 12:00:00<>"
            "\xA5\xC6\xA5\xB9\xA5\xC8<>\xC2\xEA\n");
    }
    void encodings() {
        QFETCH(QByteArray, bytes);
        TempFolder folder;
        // The file is named like a thread key with .dat, since read_thread_file reads from disk
        // and finds the encoding from its bytes.
        const QString path = folder.file(QStringLiteral("1705300000.dat"));
        write_file(path, bytes);
        const std::optional<ThreadText> thread = read_thread_file(path);
        // The result is an optional, so an empty one ends the test before it is dereferenced.
        QVERIFY(thread);
        QCOMPARE(thread->posts.size(), size_t(1));
        QCOMPARE(thread->posts[0].name, QStringLiteral("名無し①"));
        QCOMPARE(thread->posts[0].date, QStringLiteral("2024/01/15 12:00:00"));
        QCOMPARE(thread->posts[0].body, QStringLiteral("テスト"));
        QCOMPARE(thread->title, QStringLiteral("題"));
    }

    // Code page 932 text whose kana bytes would pair up as EUC-JP is still code page 932,
    // and bytes that are neither decode without loss of the rest.
    void euc_jp_detection() {
        // Kana in code page 932 must not be taken for EUC-JP; plain ASCII is neither, while a lone
        // high-byte pair is.
        QVERIFY(!looks_like_euc_jp(to_cp932(QStringLiteral("ひらがなと漢字"))));
        QVERIFY(!looks_like_euc_jp(QByteArray("plain ascii")));
        QVERIFY(looks_like_euc_jp(QByteArray("\xA4\xA2")));
        // The literal is split in two because a hex escape takes every hex digit after it, so the
        // b would join the byte before it; the invalid byte and the dangling lead byte each become
        // one replacement character while the rest still decodes.
        QCOMPARE(from_euc_jp(QByteArray("a\xA4\xA2\xFF"
                                        "b\xA4")),
                 QStringLiteral("aあ\uFFFDb\uFFFD"));
    }

    void unreadable_file() {
        QString reason;
        // A path that cannot be read gives no result and fills the reason passed in.
        QVERIFY(!read_thread_file(QStringLiteral("/nonexistent/1.dat"), &reason));
        QVERIFY(!reason.isEmpty());
    }
};

// Runs the tests under a core application without a GUI; the moc include is needed because the
// Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(ThreadFileTest)
#include "thread_file_test.moc"
