// Line reflow: the rules users see, and the linear routine against a step-by-step
// transcription of the rewrapping rules on many random texts.
#include "editor/reflow.h"

#include <QTest>
#include <random>

#include "platform/cp932.h"

using namespace tobrin;

namespace {

// Test texts write a CR LF as ⏎.
QString lines(const char* utf8) {
    // Lets test rows write CR LF as ⏎ inside one UTF-8 literal.
    return QString::fromUtf8(utf8).replace(QStringLiteral("⏎"), QStringLiteral("\r\n"));
}

QString visible(const QString& text) {
    QString shown = text;
    // CR LF is replaced first, so only unpaired CR and LF are left to show as <CR> and <LF>.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("⏎"))
        .replace(u'\r', QStringLiteral("<CR>"))
        .replace(u'\n', QStringLiteral("<LF>"))
        .replace(u'\t', QStringLiteral("<TAB>"));
    return shown;
}

// The three characters after which a line break is kept: full-width 。, half-width ｡ and 」.
bool is_sentence_end(QChar c) { return c == u'。' || c == u'｡' || c == u'」'; }

// The rewrapping rules transcribed step by step: 1-based positions, the text rebuilt on
// every removal and insertion. One change from the rules as written: a lone carriage return
// is joined without the character after it (the rules assume a line feed follows it).
QString transcribed_reflow(QString text, int width, int cut_flags) {
    if (text.isEmpty()) return text;
    // Maps a 1-based position onto QString's 0-based index.
    const auto at = [&text](qsizetype pos) { return text.at(pos - 1); };
    // Bit 1 of cut_flags removes tabs, bit 2 removes ASCII and full-width spaces; 3 removes both.
    const auto removable = [&](QChar c) {
        return (c == u'\t' && (cut_flags & 1)) ||
               ((c == u' ' || c == u'\u3000') && (cut_flags & 2));
    };
    // Columns used on the current line, in CP932 widths (2 for a double-byte character, 1 for
    // ASCII or half-width katakana), compared with 2 × width.
    int count = 0;
    qsizetype off = 1;
    for (;;) {
        // start first holds the position before off, for the sentence-end test, and then the
        // position after which a break is inserted, 0 meaning none.
        qsizetype start = off - 1;
        if (cut_flags != 0)
            while (removable(at(off)) && off != text.size()) text.remove(off - 1, 1);
        QChar ch = at(off);
        // A break is joined only when it is not the first character, the one before is no sentence
        // end, and at least three characters follow it. For "あいう⏎え" the CR is at 4 of 6, 4 < 4
        // fails and the break stays; with "えお" it is 4 < 5 and the break is joined.
        if (ch == u'\r' && off > 1 && off < text.size() - 2 && !is_sentence_end(at(start))) {
            text.remove(off - 1, at(off + 1) == u'\n' ? 2 : 1);
            // The character that followed the joined break is counted in this same step.
            ch = at(off);
        }
        if (ch == u'\r' || ch == u'\n')
            count = 0;
        else
            count += cp932_char_width(ch);
        // Example: width 5, "aあいうえお" counts 1, 3, 5, 7, 9, then お makes 11 > 10, so off backs up
        // to え and the break lands after it: "aあいうえ⏎お". Exactly 10 sets start to off, breaking
        // after the current character.
        if (count > 2 * width)
            off = start;
        else
            start = count == 2 * width ? off : 0;
        const qsizetype next = off + 1;
        // The loop ends when no character follows off, so a line filled at the very end of the
        // text gets no break.
        if (text.size() < next) break;
        // No break is inserted when the next character is already CR, which would otherwise double
        // the line end.
        if (start != 0 && at(next) != u'\r') {
            text.insert(start, QStringLiteral("\r\n"));
            count = 0;
            // off moves past the inserted CR LF to the first character of the new line.
            off += 3;
        } else {
            off = next;
        }
    }
    return text;
}

// Random texts of the kinds of characters captured messages hold, line breaks and
// sentence ends frequent enough that joins, kept breaks and blank cuts all happen.
QString random_text(std::mt19937& random) {
    // Each character is drawn with weights out of 100: 18 hiragana, 8 katakana, 10 kanji, 10
    // half-width katakana, 14 printable ASCII, 12 blanks, 8 sentence ends, 17 CR LF, 1 lone CR and
    // 2 lone LF.
    static const QString kanji = QStringLiteral("日本語漢字文章改行東京大阪会議室電話番号掲示板");
    static const QString blanks = QStringLiteral(" \u3000\t");
    static const QString sentence_ends = QStringLiteral("。｡」");
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    QString text;
    // Lengths start at 0, so the empty text is drawn too.
    const int length = pick(0, 40);
    for (int k = 0; k < length; ++k) {
        const int kind = pick(0, 99);
        if (kind < 18)
            text += QChar(char16_t(pick(0x3041, 0x3093)));  // hiragana
        else if (kind < 26)
            text += QChar(char16_t(pick(0x30A1, 0x30F6)));  // katakana
        else if (kind < 36)
            text += kanji.at(pick(0, kanji.size() - 1));
        else if (kind < 46)
            text += QChar(char16_t(pick(0xFF61, 0xFF9F)));  // half-width katakana
        else if (kind < 60)
            text += QChar(char16_t(pick(0x21, 0x7E)));
        else if (kind < 72)
            text += blanks.at(pick(0, blanks.size() - 1));
        else if (kind < 80)
            text += sentence_ends.at(pick(0, sentence_ends.size() - 1));
        else if (kind < 97)
            text += QStringLiteral("\r\n");
        else if (kind < 98)
            text += u'\r';
        else
            text += u'\n';
    }
    return text;
}

}  // namespace

class ReflowTest : public QObject {
    Q_OBJECT
  private slots:
    void rewraps_text_data();
    void rewraps_text();
    void matches_step_by_step_rules_on_random_texts();
    void width_below_one_leaves_text_unchanged();
};

void ReflowTest::rewraps_text_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("cut_flags");
    QTest::addColumn<QString>("expected");

    const auto row = [](const char* name, const char* input, int width, int cut_flags,
                        const char* expected) {
        QTest::newRow(name) << lines(input) << width << cut_flags << lines(expected);
    };
    row("double-byte text breaks every 2×width columns", "あいうえおかきくけこさ", 5, 0,
        "あいうえお⏎かきくけこ⏎さ");
    row("ASCII counts one column", "abcdefghijkl", 5, 0, "abcdefghij⏎kl");
    row("half-width katakana counts one column", "ｱｲｳｴｵｶｷｸｹｺｻ", 5, 0, "ｱｲｳｴｵｶｷｸｹｺ⏎ｻ");
    row("double char that would end past the width moves down", "aあいうえお", 5, 0,
        "aあいうえ⏎お");
    row("break inside a paragraph is joined", "あいう⏎えお", 10, 0, "あいうえお");
    row("break after 。 stays", "あいう。⏎えお", 10, 0, "あいう。⏎えお");
    row("break after ｡ stays", "あいう｡⏎えお", 10, 0, "あいう｡⏎えお");
    row("break after 」 stays", "あいう」⏎えお", 10, 0, "あいう」⏎えお");
    row("break followed by fewer than three characters stays", "あいう⏎え", 10, 0, "あいう⏎え");
    row("empty line between paragraphs becomes one break", "あ⏎⏎いうえ", 10, 0, "あ⏎いうえ");
    row("full line is joined then broken at the same place", "あいうえお⏎かき", 5, 0,
        "あいうえお⏎かき");
    row("width 2 breaks joined lines again", "あいうえ⏎おか", 2, 0, "あい⏎うえ⏎おか");
    row("cut 3 removes spaces, tabs and full-width spaces", "あ い\tう　え", 10, 3, "あいうえ");
    row("blank in the last position stays", "あい ", 10, 3, "あい ");
    row("blank opening a joined line stays", "あいう⏎　えお", 10, 3, "あいう　えお");
    row("empty text", "", 5, 3, "");

    row("only line breaks: every other one is joined", "⏎⏎⏎⏎⏎", 10, 0, "⏎⏎⏎");
    row("a single line break stays", "⏎", 10, 0, "⏎");
    row("text ending in a sentence end", "あいう⏎えお。", 10, 0, "あいうえお。");
    row("full line at the end of the text gets no break", "あいうえお。", 3, 0, "あいう⏎えお。");
    row("width 2 with double-byte text", "あいうえお", 2, 0, "あい⏎うえ⏎お");
    row("width 2: double char after a single one moves down", "aあいb", 2, 0, "aあ⏎いb");
    // Width 5: あいうえお fills 10 columns, 。 would make 12 and moves down, and the break after it
    // stays because it follows a sentence end.
    row("sentence end after a full line is pushed down, its break kept", "あいうえお。⏎かき", 5, 0,
        "あいうえお⏎。⏎かき");
    // The lone LF is not a CR, so the full line still gets CR LF inserted before it.
    row("full line followed by a lone LF still gets a break", "abcd\nef", 2, 0, "abcd⏎\nef");
    row("blank of a joined line pushed to the next line is cut", "あいうえお⏎　か", 5, 3,
        "あいうえお⏎か");
    row("cut 1 removes tabs only", "a\tb c\td", 10, 1, "ab cd");
    row("cut 2 removes spaces only", "a\tb c　d", 10, 2, "a\tbcd");
    row("cut 0 keeps blanks", "a\tb c　d", 10, 0, "a\tb c　d");
    // The one rule the transcription changes: only the CR is removed, so え survives the join.
    row("lone CR is joined without losing the next character", "あいう\rえおか", 10, 0,
        "あいうえおか");
    row("surrogate pair is never split",
        "aあいう\xF0\x9F\x98\x80"
        "b",
        4, 0,
        "aあいう⏎\xF0\x9F\x98\x80"
        "b");
    row("surrogate pair takes two columns",
        "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"
        "ab",
        2, 0, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80⏎ab");
}

void ReflowTest::rewraps_text() {
    QFETCH(QString, input);
    QFETCH(int, width);
    QFETCH(int, cut_flags);
    QFETCH(QString, expected);
    QCOMPARE(visible(reflow_text(input, width, cut_flags)), visible(expected));
}

void ReflowTest::matches_step_by_step_rules_on_random_texts() {
    // A fixed seed gives the same 4000 texts in every run; a failure prints the text, width and
    // cut flags, enough to replay it as a row.
    std::mt19937 random(20240917);
    for (int k = 0; k < 4000; ++k) {
        const QString text = random_text(random);
        // Widths 1 to 10 and all four cut flag values are drawn anew for each text.
        const int width = std::uniform_int_distribution<int>(1, 10)(random);
        const int cut_flags = std::uniform_int_distribution<int>(0, 3)(random);
        const QString expected = transcribed_reflow(text, width, cut_flags);
        const QString actual = reflow_text(text, width, cut_flags);
        if (actual != expected)
            QFAIL(qPrintable(
                QStringLiteral("text \"%1\" width %2 cut %3: got \"%4\", rules give \"%5\"")
                    .arg(visible(text))
                    .arg(width)
                    .arg(cut_flags)
                    .arg(visible(actual), visible(expected))));
    }
}

// The rules loop forever for a width below 1; no line can hold a character then.
void ReflowTest::width_below_one_leaves_text_unchanged() {
    const QString text = lines("あいう⏎えお abc");
    // Cut flags 3 would remove the blank in "えお abc" if any rewrapping ran, so the unchanged text
    // shows nothing was done.
    QCOMPARE(reflow_text(text, 0, 3), text);
    QCOMPARE(reflow_text(text, -4, 0), text);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(ReflowTest)
#include "reflow_test.moc"
