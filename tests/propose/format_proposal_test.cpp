// The proposer: on captures of five differently shaped boards, importing with the proposed
// format stores the same messages, field by field, as importing with the format written by
// hand; what each delimiter cuts is reported; a capture without repeated structure gets no
// proposal and the reason.
#include "propose/format_proposal.h"

#include <QtTest>

#include "platform/text_file.h"
#include "propose/board_import.h"
#include "propose/line_labels.h"

using namespace tobrin;
using namespace tobrin::test;

Q_DECLARE_METATYPE(tobrin::test::BoardCapture)
Q_DECLARE_METATYPE(tobrin::LabelKind)

namespace {

// Both dates are board_today, as in import_board, so the proposer reads dates the same way the
// import does.
const DateContext dates{board_today(), board_today()};

// Table 名称 of the template.
const NameFields names{{1, QStringLiteral("－")},     {2, QStringLiteral("番号")},
                       {3, QStringLiteral("題名")},   {4, QStringLiteral("投稿者")},
                       {5, QStringLiteral("フロム")}, {6, QStringLiteral("投稿日")},
                       {7, QStringLiteral("内容")}};

// Returns an empty string when the rows match, otherwise a description of the first difference. A
// count mismatch is reported first; after that, each row is checked field by field in order, and
// its board last.
QString rows_differ(const std::vector<StoredRow>& proposed, const std::vector<StoredRow>& by_hand) {
    if (proposed.size() != by_hand.size())
        return QStringLiteral("%1 件 (手書きは %2 件)").arg(proposed.size()).arg(by_hand.size());
    for (size_t i = 0; i < proposed.size(); ++i) {
        const StoredRow& a = proposed[i];
        const StoredRow& b = by_hand[i];
        const QList<QPair<QString, QPair<QVariant, QVariant>>> fields{
            {QStringLiteral("番号"), {a.number, b.number}},
            {QStringLiteral("題名"), {a.subject, b.subject}},
            {QStringLiteral("投稿者"), {a.poster, b.poster}},
            {QStringLiteral("フロム"), {a.from, b.from}},
            {QStringLiteral("投稿日"), {a.date, b.date}},
            {QStringLiteral("内容"), {a.body, b.body}}};
        // Nullness is compared as well as value, so a field stored as null is not taken as equal
        // to one stored as empty text.
        for (const auto& [name, values] : fields)
            if (values.first != values.second || values.first.isNull() != values.second.isNull())
                return QStringLiteral("%1 件目の%2: 「%3」 (手書きは「%4」)")
                    .arg(i + 1)
                    .arg(name, values.first.toString(), values.second.toString());
        // A differing board is reported only by row, without its values.
        if (a.board != b.board) return QStringLiteral("%1 件目の BBS").arg(i + 1);
    }
    return {};
}

}  // namespace

class FormatProposalTest : public QObject {
    Q_OBJECT

  private slots:
    void stores_what_the_handwritten_format_stores_data() {
        QTest::addColumn<BoardCapture>("capture");
        for (const BoardCapture& c : all_boards()) QTest::newRow(qPrintable(c.board)) << c;
        // The smallest and largest boards of the range too.
        QTest::newRow("labels, 200") << labels_board(200, 7);
        QTest::newRow("one_line, 20") << one_line_board(20, 8);
        QTest::newRow("mail, 20") << mail_board(20, 9);
    }

    void stores_what_the_handwritten_format_stores() {
        QFETCH(BoardCapture, capture);
        // A full proposal has a format, no message, the top score of 100, and a message count
        // equal to the number generated. The rows it stores are then compared with those of the
        // hand-written format on the same text.
        const FormatProposal proposal = propose_format(capture.text, names, dates);
        QVERIFY2(proposal.format, qPrintable(proposal.message));
        QCOMPARE(proposal.message, QString());
        QCOMPARE(proposal.score, 100);
        QCOMPARE(proposal.messages, int64_t(capture.messages.size()));

        const BoardImport by_hand = import_board(capture.handwritten, capture.text);
        const BoardImport proposed = import_board(*proposal.format, capture.text);
        QCOMPARE(proposed.result.outcome, MakeLogOutcome::Completed);
        QCOMPARE(proposed.prompts, QStringList());
        const QString difference = rows_differ(proposed.rows, by_hand.rows);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // The menu's "#1 一般" lines begin like the messages: without the line before the first
    // message as the start marker the cutting would begin in the menu.
    void start_marker_skips_a_menu() {
        const BoardCapture capture = start_marker_board(30, 3);
        const FormatProposal proposal = propose_format(capture.text, names, dates);
        QVERIFY(proposal.format);
        QCOMPARE(proposal.format->delimiters[0], std::optional<QString>("===== 一般 ====="));
        QCOMPARE(proposal.format->delimiters[1], std::optional<QString>("#"));
        // The marker is found once, and the first text cut by "#" is the first message's number,
        // so the cutting began after the menu.
        QCOMPARE(proposal.evidence[0].found, int64_t(1));
        QCOMPARE(proposal.evidence[1].first, capture.messages[0].number);

        // Without a menu no marker is needed.
        QString plain = capture.text;
        // The pattern takes only the menu lines: "#" is followed there by one digit and a blank.
        // Message headers carry a four-digit number such as "#0123 ", so the blank never follows
        // the first digit.
        plain.remove(QRegularExpression(QStringLiteral("#\\d [^\\r]*\\r\\n")));
        const FormatProposal without = propose_format(plain, names, dates);
        QVERIFY(without.format);
        // Without the menu lines, no start marker is proposed and all 30 messages are still found.
        QCOMPARE(without.format->delimiters[0], std::nullopt);
        QCOMPARE(without.messages, int64_t(30));
    }

    // A capture whose header lines hold labels after separators ("] 題名：", " (ID:"): they
    // open the values, as in the format written for the board.
    void labels_inside_a_line() {
        QString text;
        // The fixture holds two messages; it is read with CR LF line ends like the generated
        // captures.
        QVERIFY(read_text_file(QStringLiteral(TOBRIN_FIXTURES_DIR "/logmake/beta_cp932.txt"), &text,
                               LineEnds::CrLf));
        const FormatValues by_hand =
            board_format(QStringLiteral("ＢＥＴＡ－ＮＥＴ"),
                         {"[", "] 題名：", "投稿者：", " (ID:", ")", "日付：", "{ENTER}"},
                         {2, 3, 4, 5, 1, 6, 7}, QStringLiteral("会議室"));
        const FormatProposal proposal = propose_format(text, names, dates);
        QVERIFY2(proposal.format, qPrintable(proposal.message));
        QCOMPARE(proposal.score, 100);
        // Only delimiters 1 to 7 and their names are compared; the start marker at index 0 is left
        // to the import comparison below.
        for (int k = 1; k <= 7; ++k) {
            QCOMPARE(proposal.format->delimiters[k], by_hand.delimiters[k]);
            QCOMPARE(proposal.format->names[k - 1], by_hand.names[k - 1]);
        }
        const BoardImport proposed = import_board(*proposal.format, text);
        QCOMPARE(proposed.rows.size(), size_t(2));
        const QString difference = rows_differ(proposed.rows, import_board(by_hand, text).rows);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Each delimiter: how many messages it cuts, what it cuts first, why and into which field.
    void evidence_per_delimiter() {
        // These are the same board and seed as the first row of all_boards; its seven delimiters
        // are 番号：, 題名：, 投稿者：, 発信者：, 日付：, {ENTER} and the rule.
        const BoardCapture capture = labels_board(24, 11);
        const FormatProposal proposal = propose_format(capture.text, names, dates);
        QVERIFY(proposal.format);
        const FormatValues& f = *proposal.format;
        QCOMPARE(f.name, std::optional<QString>("ＫＡＴＳＵＲＡ－ＮＥＴ"));
        QCOMPARE(f.delimiters[0], std::nullopt);
        // Every delimiter must cut all 24 messages.
        for (int k = 1; k <= 7; ++k) QCOMPARE(proposal.evidence[k].found, int64_t(24));
        const BoardMessage& m = capture.messages[0];
        QCOMPARE(proposal.evidence[1].first, m.number);
        QCOMPARE(proposal.evidence[2].first, m.subject);
        // Evidence k holds the text cut after delimiter k, so index 4 is the value after 発信者：, the
        // sender.
        QCOMPARE(proposal.evidence[4].first, m.from);
        // The first date is 1998/10/01 09:00 plus 20 to 599 minutes, so it always falls on that
        // day.
        QVERIFY(proposal.evidence[5].first.startsWith(QStringLiteral("1998/10/01（")));
        QVERIFY(proposal.evidence[6].first.startsWith(m.body.left(8)));
        QVERIFY2(
            proposal.evidence[5].why.contains(QStringLiteral("→ 投稿日（日付として読める 24/24）")),
            qPrintable(proposal.evidence[5].why));
        QVERIFY2(proposal.evidence[7].why.contains(QStringLiteral("本文の終わり")),
                 qPrintable(proposal.evidence[7].why));
        QCOMPARE(proposal.expected, int64_t(24));
    }

    // Messages whose date cannot be read stop log creation: the score says the proposal is
    // not to be trusted, and the note says where the cutting stopped.
    void broken_dates_lower_the_score() {
        // The 20th 日付： label gets "不明 " inserted right after it, so only message 20 has an
        // unreadable date.
        BoardCapture capture = labels_board(24, 11);
        int broken = 0;
        qsizetype at = 0;
        while ((at = capture.text.indexOf(QStringLiteral("日付："), at)) >= 0) {
            // Stepping past the three characters of the label both places the insertion and keeps
            // the search from finding the same label again.
            at += 3;
            if (++broken == 20) capture.text.insert(at, QStringLiteral("不明 "));
        }
        const FormatProposal proposal = propose_format(capture.text, names, dates);
        QVERIFY(proposal.format);
        // Cutting stops at message 20, so 19 messages are counted and the score drops below
        // trusted_score.
        QCOMPARE(proposal.messages, int64_t(19));
        QVERIFY(proposal.score < trusted_score);
        QVERIFY2(proposal.message.startsWith(QStringLiteral("20 件目で停止: 投稿日")),
                 qPrintable(proposal.message));
    }

    void no_proposal_without_repeated_structure_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Text without a line end cannot be cut into lines.
        QTest::newRow("no line end") << QStringLiteral("題名：a 題名：b 題名：c")
                                     << QStringLiteral("改行がないため、書式を提案できません。");
        QString prose;
        // Each of the 40 prose lines starts with a different kana (あ plus i), so no heading line
        // repeats.
        for (int i = 0; i < 40; ++i)
            prose +=
                QStringLiteral("これは %1 行目の文章で、どの行も違う言葉で始まる長めの文です。\r\n")
                    .arg(i)
                    .prepend(QString(QChar(u'あ' + i)));
        QTest::newRow("prose") << prose
                               << QStringLiteral(
                                      "記事ごとに繰り返す見出し行が見つからないため、書式を提案でき"
                                      "ません。");
        QString undated;
        // The labels repeat every three lines, but no value reads as a date, so the proposal still
        // fails.
        for (int i = 0; i < 30; ++i)
            undated += QStringLiteral("題名：話題 %1\r\n投稿者：yamada\r\n本文です。\r\n").arg(i);
        QTest::newRow("no dates")
            << undated
            << QStringLiteral(
                   "日付として読める値が記事ごとに見つからないため、書式を提案"
                   "できません。");
    }

    void no_proposal_without_repeated_structure() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const FormatProposal proposal = propose_format(text, names, dates);
        // When no proposal is made there is no format, the exact reason is given and the score is
        // 0.
        QVERIFY(!proposal.format);
        QCOMPARE(proposal.message, message);
        QCOMPARE(proposal.score, 0);
    }

    void line_labels_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<LabelKind>("kind");
        QTest::addColumn<QString>("key");
        // A label key keeps its closing mark, with a blank before it kept inside the key. Before
        // digits only the prefix is the key, and a line that is all label is its own key.
        QTest::newRow("closing mark") << "題名：こんにちは" << LabelKind::Label << "題名：";
        QTest::newRow("blank before mark") << "投稿者 : yamada" << LabelKind::Label << "投稿者 :";
        QTest::newRow("prefix before digits") << "#0012 yamada" << LabelKind::Label << "#";
        QTest::newRow("prefix with blank") << "No. 12" << LabelKind::Label << "No.";
        QTest::newRow("bracket before digits") << "[0012] Hello" << LabelKind::Label << "[";
        QTest::newRow("label ending the line") << "【本文】" << LabelKind::Label << "【本文】";
        // Rules are reported without their surrounding blanks; here from is 2 and to is 8.
        QTest::newRow("rule") << "  ------  " << LabelKind::Rule << "------";
        QTest::newRow("full-width rule") << "＝＝＝＝＝" << LabelKind::Rule << "＝＝＝＝＝";
        // A leading date, a prefix longer than a label, a long line without a closing mark and a
        // blank line all give no label and an empty key.
        QTest::newRow("starts with a date") << "98/04/01 12:34" << LabelKind::None << "";
        QTest::newRow("long prefix before digits")
            << "会議室の番号は 3 です" << LabelKind::None << "";
        QTest::newRow("long line without mark")
            << "This line is long and has no closing mark at all" << LabelKind::None << "";
        QTest::newRow("blank") << "   " << LabelKind::None << "";
    }

    void line_labels() {
        QFETCH(QString, line);
        QFETCH(LabelKind, kind);
        QFETCH(QString, key);
        const LineLabel label = line_label(line);
        QCOMPARE(label.kind, kind);
        QCOMPARE(label.key, key);
        // For every found label, from and to must mark exactly the key within the line.
        if (kind != LabelKind::None) QCOMPARE(line.mid(label.from, label.to - label.from), key);
    }
};

QTEST_GUILESS_MAIN(FormatProposalTest)
#include "format_proposal_test.moc"
