/*
 * Checks the engine's text folding and comparison, where equality and order ignore letter case,
 * width, and hiragana versus katakana, and half-width kana join a following sound mark. Each case
 * runs through text_equal, text_compare on QStrings and on UTF-16 pointers, text_compare_utf8 and
 * the forms from fold_text, and all of them must agree. Malformed UTF-8 is read as U+FFFD per bad
 * byte. instr gives 1-based positions in the unfolded text, and WordFinder must answer as instr
 * does. Two seeded random runs hold these paths to the folded-form order and to instr.
 */
#include "platform/text_compare.h"

#include <QRandomGenerator>
#include <QTest>

#include "platform/engine_error.h"

using namespace tobrin;

// Registers CompareMode so it can be a test data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(tobrin::CompareMode)

class TextCompareTest : public QObject {
    Q_OBJECT

  private slots:
    void equality_data();
    void equality();
    void half_width_katakana_matches_compatibility_form();
    void order_data();
    void order();
    void utf8_malformed_bytes();
    void shared_starts_order_as_folded_forms();
    void fold_into_reuses_buffer();
    void instr_data();
    void instr();
    void instr_start_below_one_is_an_error();
    void word_finder_data();
    void word_finder();
    void word_finder_agrees_with_instr_on_random_texts();
};

// Pairs that must fold equal or unequal. Half-width kana take a following ﾞ or ﾟ, or the combining
// U+3099, into one voiced kana, but a mark after a Latin letter stays its own character. Kanji are
// left as they are, and an empty text equals a null one.
void TextCompareTest::equality_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("letter case") << "Tobrin.MDB"
                                 << "tobrin.mdb" << true;
    QTest::newRow("full-width letters") << "ＡＢＣｘｙｚ１２３"
                                        << "abcXYZ123" << true;
    QTest::newRow("full-width space and signs") << "a　(b)～"
                                                << "a (b)~" << true;
    QTest::newRow("hiragana and katakana") << "かたかな"
                                           << "カタカナ" << true;
    QTest::newRow("half-width katakana") << "ｶﾀｶﾅ"
                                         << "かたかな" << true;
    QTest::newRow("voiced mark combines") << "ｶﾞｷﾞｸﾞ"
                                          << "がぎぐ" << true;
    QTest::newRow("semi-voiced mark combines") << "ﾊﾟﾋﾟﾌﾟ"
                                               << "ぱぴぷ" << true;
    QTest::newRow("ｳﾞ is ヴ") << "ｳﾞｧｲｵﾘﾝ"
                              << "ヴァイオリン" << true;
    QTest::newRow("full-width kana with half-width mark") << "カﾞ"
                                                          << "ガ" << true;
    QTest::newRow("combining voiced mark") << QString::fromUtf16(u"\u304B\u3099") << "ガ" << true;
    QTest::newRow("long vowel and small kana") << "ｯｰｧ"
                                               << "っーぁ" << true;
    QTest::newRow("Greek case") << "ΑΒΓ"
                                << "αβγ" << true;
    QTest::newRow("voiced differs from plain") << "ｶﾞ"
                                               << "カ" << false;
    QTest::newRow("mark after a letter stays") << "aﾞ"
                                               << "a" << false;
    QTest::newRow("different letters") << "abc"
                                       << "abd" << false;
    QTest::newRow("prefix") << "abc"
                            << "abcd" << false;
    QTest::newRow("kanji are not folded") << "日本"
                                          << "日木" << false;
    QTest::newRow("empty and null") << "" << QString() << true;
}

// Each pair is checked both ways round and through every route, so the UTF-8 and on-the-fly
// comparisons cannot drift from fold_text.
void TextCompareTest::equality() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, equal);
    QCOMPARE(text_equal(a, b), equal);
    QCOMPARE(text_equal(b, a), equal);
    QCOMPARE(fold_text(a) == fold_text(b), equal);
    QCOMPARE(text_compare(a, b) == 0, equal);
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    QCOMPARE(text_compare_utf8(ua.constData(), ua.size(), ub.constData(), ub.size()) == 0, equal);
}

// The half-width table is typed by hand; Unicode's compatibility mapping checks it.
void TextCompareTest::half_width_katakana_matches_compatibility_form() {
    // Runs from U+FF61 up to U+FF9D, stopping before the half-width sound marks U+FF9E and U+FF9F.
    // Each character must fold to exactly one unit and equal its NFKC form.
    for (char16_t c = 0xFF61; c <= 0xFF9D; ++c) {
        const QString half(QChar{c});
        const QString full = half.normalized(QString::NormalizationForm_KC);
        QVERIFY2(text_equal(half, full), qPrintable(QString::number(c, 16)));
        QVERIFY2(fold_text(half).size() == 1, qPrintable(QString::number(c, 16)));
    }
    // And every voiced pair, against the composed form.
    for (char16_t c = 0xFF76; c <= 0xFF8E; ++c) {
        // Pairs ｶ through ﾎ with ﾞ. NFKC composes a pair only where a voiced kana exists: ｶﾞ
        // becomes ガ, one character, while ﾅﾞ stays ナ plus a combining mark, two characters, so the
        // size check skips it.
        const QString half = QString(QChar{c}) + QChar{0xFF9E};
        const QString full = half.normalized(QString::NormalizationForm_KC);
        if (full.size() == 1) QVERIFY2(text_equal(half, full), qPrintable(QString::number(c, 16)));
    }
}

// sign is the expected sign of comparing a with b. Folding decides first, so "ｂ" follows "A". A
// voiced kana sorts after its plain one, a prefix sorts before its longer text, and U+FFFD sorts
// after the kana.
void TextCompareTest::order_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("case ignored in order") << "apple"
                                           << "BANANA" << -1;
    QTest::newRow("full-width ignored in order") << "ｂ"
                                                 << "A" << 1;
    QTest::newRow("prefix sorts first") << "abc"
                                        << "ABCD" << -1;
    QTest::newRow("kana type ignored in order") << "か"
                                                << "キ" << -1;
    QTest::newRow("voiced after plain") << "ｶﾞ"
                                        << "カ" << 1;
    QTest::newRow("empty first") << ""
                                 << "a" << -1;
    QTest::newRow("U+FFFD after the kana") << "\uFFFD"
                                           << "ガ" << 1;
    QTest::newRow("surrogate pair after BMP") << QString::fromUtf16(u"\U0002000B") << "日" << 1;
}

void TextCompareTest::order() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    // Reduces any result to -1, 0 or 1, since only the sign of a comparison is fixed.
    auto sgn = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(sgn(text_compare(a, b)), sign);
    QCOMPARE(sgn(text_compare(b, a)), -sign);
    // The pointer-and-length overload takes UTF-16 units, so a.size() counts a surrogate pair as
    // two.
    QCOMPARE(sgn(text_compare(a.constData(), a.size(), b.constData(), b.size())), sign);
    const QByteArray ua = a.toUtf8(), ub = b.toUtf8();
    QCOMPARE(sgn(text_compare_utf8(ua.constData(), ua.size(), ub.constData(), ub.size())), sign);
    // Sorting by the folded forms gives the same order as comparing on the fly.
    QCOMPARE(sgn(fold_text(a).compare(fold_text(b))), sign);
}

// Malformed UTF-8 reads as U+FFFD per bad byte and never runs past the end; texts that
// share their first bytes and part of a character still order as their decoded forms.
void TextCompareTest::utf8_malformed_bytes() {
    // Each hex byte string must order against every other as its same_as text does. For example,
    // "61e381" stops inside a three-byte character, so after "a" each of its two bytes reads as
    // U+FFFD. "61e38182" completes that character and orders as "aあ".
    const struct {
        const char* hex;
        QString same_as;
    } cases[] = {
        {"61ff", QStringLiteral("a\uFFFD")},
        {"61e381", QStringLiteral("a\uFFFD\uFFFD")},
        {"61e38182", QStringLiteral("aあ")},
        {"61e341", QStringLiteral("a\uFFFDA")},
        {"c0af", QStringLiteral("\uFFFD\uFFFD")},
        {"eda080", QStringLiteral("\uFFFD\uFFFD\uFFFD")},
        {"f0a0808b61", QString::fromUtf16(u"\U0002000Ba")},
        {"f0a08041", QStringLiteral("\uFFFD\uFFFD\uFFFDA")},
        {"efbdb6efbe9e", QStringLiteral("ｶﾞ")},
        {"efbdb6efbe9f", QStringLiteral("ｶﾟ")},
        {"efbdb6ff", QStringLiteral("ｶ\uFFFD")},
    };
    auto sgn = [](int v) { return (v > 0) - (v < 0); };
    // All 121 ordered pairs are compared, each case against itself included, so texts that share a
    // start and part of a character meet.
    for (const auto& a : cases) {
        for (const auto& b : cases) {
            const QByteArray x = QByteArray::fromHex(a.hex), y = QByteArray::fromHex(b.hex);
            const int expected = sgn(text_compare(a.same_as, b.same_as));
            if (sgn(text_compare_utf8(x.constData(), x.size(), y.constData(), y.size())) !=
                expected)
                QFAIL(qPrintable(QStringLiteral("%1 vs %2").arg(a.hex, b.hex)));
        }
    }
}

// Comparisons skip a common start; generated pairs that share starts ending inside
// pairs, before marks and after kana must order exactly as their folded forms.
void TextCompareTest::shared_starts_order_as_folded_forms() {
    // Pieces that fold into one another and sound marks in both forms. The two halves of U+2000B
    // appear as lone surrogates, which form a valid pair only when picked in that order.
    const QStringList pieces = {"a",
                                "A",
                                "Ａ",
                                "ｶ",
                                "カ",
                                "か",
                                "ガ",
                                "ﾞ",
                                "ﾟ",
                                "ﾊ",
                                "パ",
                                "ｳ",
                                "é",
                                "É",
                                QString::fromUtf16(u"\U0002000B"),
                                QString(QChar(0xD840)),
                                QString(QChar(0xDC0B)),
                                QString(QChar(0x3099))};
    QRandomGenerator random(20240506);  // fixed: the same pairs every run
    auto pick = [&](int most) {
        QString text;
        // A text has from 0 to most pieces, so empty starts and empty tails occur.
        for (int n = random.bounded(most + 1); n > 0; --n)
            text += pieces[random.bounded(pieces.size())];
        return text;
    };
    auto sgn = [](int v) { return (v > 0) - (v < 0); };
    for (int round = 0; round < 20000; ++round) {
        const QString start = pick(4);
        const QString a = start + pick(3), b = start + pick(3);
        // QString::compare on the folded forms orders by UTF-16 units, and text_compare must give
        // the same sign.
        const int expected = sgn(fold_text(a).compare(fold_text(b)));
        if (sgn(text_compare(a, b)) != expected) QFAIL(qPrintable("UTF-16: " + a + " / " + b));
        // A high surrogate followed by a low one is skipped as a pair; any other surrogate unit
        // counts as lone.
        auto lone_surrogate = [](const QString& t) {
            for (qsizetype i = 0; i < t.size(); ++i) {
                if (t[i].isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate())
                    ++i;
                else if (t[i].isSurrogate())
                    return true;
            }
            return false;
        };
        if (lone_surrogate(a) || lone_surrogate(b)) continue;  // no UTF-8 form
        const QByteArray x = a.toUtf8(), y = b.toUtf8();
        if (sgn(text_compare_utf8(x.constData(), x.size(), y.constData(), y.size())) != expected)
            QFAIL(qPrintable("UTF-8: " + a + " / " + b));
    }
}

// fold_into replaces the buffer's contents, so the longer old text leaves nothing behind. ｶﾞX
// folds to ガx, and an empty input leaves the buffer empty.
void TextCompareTest::fold_into_reuses_buffer() {
    QString buffer = QStringLiteral("a much longer text left from before");
    fold_into(u"ｶﾞX", buffer);
    QCOMPARE(buffer, QStringLiteral("ガx"));
    fold_into(u"", buffer);
    QCOMPARE(buffer, QString());
}

// start is 1-based, and the result is the 1-based position of the hit, or 0. In Text mode
// positions count units of the haystack as given, not of its folded form. In "ｶﾞｷﾞabc" each
// half-width pair is two units, so ABC is found at 5, and the surrogate pair before "ab" puts B at
// 4.
void TextCompareTest::instr_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("haystack");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<CompareMode>("mode");
    QTest::addColumn<int>("expected");
    const auto B = CompareMode::Binary;
    const auto T = CompareMode::Text;
    QTest::newRow("binary hit") << 1 << "abcabc"
                                << "ca" << B << 3;
    QTest::newRow("binary is case-sensitive") << 1 << "abcABC"
                                              << "AB" << B << 4;
    QTest::newRow("binary miss") << 1 << "abc"
                                 << "ABD" << B << 0;
    QTest::newRow("from start") << 2 << "abcabc"
                                << "ab" << B << 4;
    QTest::newRow("hit at start position") << 4 << "abcabc"
                                           << "ab" << B << 4;
    QTest::newRow("text ignores case") << 1 << "xxABCxx"
                                       << "abc" << T << 3;
    QTest::newRow("text ignores width and kana") << 1 << "投稿：ﾃｽﾄ"
                                                 << "てすと" << T << 4;
    QTest::newRow("position counts source units") << 1 << "ｶﾞｷﾞabc"
                                                  << "ABC" << T << 5;
    QTest::newRow("match on a combined char") << 1 << "xｶﾞy"
                                              << "が" << T << 2;
    // Starting at 3 skips the first ｶﾞ, so the match is the second one, whose ｶ is unit 3.
    QTest::newRow("text from start after combined") << 3 << "ｶﾞｶﾞ"
                                                    << "ガ" << T << 3;
    QTest::newRow("text miss") << 1 << "abc"
                               << "abd" << T << 0;
    QTest::newRow("after a surrogate pair")
        << 1 << QString::fromUtf16(u"\U0002000Bab") << "B" << T << 4;
    // An empty needle returns start as long as start is at most the length plus one. Beyond that,
    // any needle gives 0.
    QTest::newRow("empty needle gives start") << 3 << "abc"
                                              << "" << B << 3;
    QTest::newRow("empty needle at end + 1") << 4 << "abc"
                                             << "" << T << 4;
    QTest::newRow("start past end + 1") << 5 << "abc"
                                        << "" << B << 0;
    QTest::newRow("start past end, text") << 9 << "abc"
                                          << "a" << T << 0;
    QTest::newRow("empty haystack") << 1 << ""
                                    << "a" << T << 0;
}

void TextCompareTest::instr() {
    QFETCH(int, start);
    QFETCH(QString, haystack);
    QFETCH(QString, needle);
    QFETCH(CompareMode, mode);
    QFETCH(int, expected);
    QCOMPARE(tobrin::instr(start, haystack, needle, mode), expected);
}

// Unlike a start past the end, which gives 0, a start of 0 raises invalid_argument.
void TextCompareTest::instr_start_below_one_is_an_error() {
    try {
        tobrin::instr(0, QStringLiteral("abc"), QStringLiteral("a"));
        QFAIL("no error raised");
    } catch (const EngineError& e) {
        QCOMPARE(e.number(), error_number::invalid_argument);
    }
}

// by_bytes tells whether the finder searches the word's own UTF-8 bytes. In Text mode it does so
// only when nothing in the word has another folded form, so kanji alone qualify while letters,
// digits and kana do not. Binary mode searches bytes unless the word holds U+FFFD, which a bad
// byte also reads as.
void TextCompareTest::word_finder_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<CompareMode>("mode");
    QTest::addColumn<bool>("by_bytes");
    const auto B = CompareMode::Binary;
    const auto T = CompareMode::Text;
    QTest::newRow("kanji stand for themselves") << "落雷" << T << true;
    QTest::newRow("letters have other widths and cases") << "abc" << T << false;
    QTest::newRow("digits have full-width forms") << "落1" << T << false;
    QTest::newRow("kana have other forms") << "落か" << T << false;
    QTest::newRow("binary is always bytes") << "abcか" << B << true;
    QTest::newRow("a replacement character is not its bytes") << "\uFFFD" << B << false;
}

// A word's verdict does not depend on which way the finder looks for it.
void TextCompareTest::word_finder() {
    QFETCH(QString, word);
    QFETCH(CompareMode, mode);
    QFETCH(bool, by_bytes);
    const WordFinder finder(word, mode);
    QCOMPARE(finder.by_bytes(), by_bytes);
    // The word sits between 前置き and 後, so a hit must come from the word itself.
    const QString text = QStringLiteral("前置き") + word + QStringLiteral("後");
    const QByteArray utf8 = text.toUtf8();
    QVERIFY(finder.found_in(text));
    QVERIFY(finder.found_in_utf8(utf8.constData(), utf8.size()));
    // The first 9 bytes are exactly 前置き, three characters of three bytes each, so a search that
    // stops there must miss the word.
    QVERIFY(!finder.found_in_utf8(utf8.constData(), 9));
}

// Texts drawn from characters that fold into one another (and bytes that are no UTF-8):
// the finder answers as InStr does, on QStrings and on UTF-8 bytes alike.
void TextCompareTest::word_finder_agrees_with_instr_on_random_texts() {
    // Characters that fold into one another, plus ゛ and the combining U+3099, both long-vowel
    // marks, a full-width space and a full-width digit. The seed is fixed, so every run draws the
    // same texts.
    const QString alphabet = QString::fromUtf16(u"aAａＡbB落雷かカｶﾞガ ゛\u3000ーｰ1１\u3099ﾊﾟパ");
    QRandomGenerator random(12);
    auto draw = [&](int max) {
        QString s;
        const int n = random.bounded(max + 1);
        for (int i = 0; i < n; ++i) s += alphabet[random.bounded(int(alphabet.size()))];
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        const QString word = draw(3);
        const QString text = draw(12);
        for (CompareMode mode : {CompareMode::Binary, CompareMode::Text}) {
            const WordFinder finder(word, mode);
            // instr from position 1 is the reference: any hit counts as found.
            const bool expected = tobrin::instr(1, text, word, mode) > 0;
            QByteArray utf8 = text.toUtf8();
            if (!finder.found_in(text) != !expected ||
                finder.found_in_utf8(utf8.constData(), utf8.size()) != expected)
                QFAIL(qPrintable(QStringLiteral("word '%1' in '%2'").arg(word, text)));
            // A stray byte cuts the text into two; the word is not found across it.
            const qsizetype half = utf8.size() / 2;
            // 0xFF is never valid in UTF-8, and inserted at the middle byte it may split a
            // character. The reference decodes the two halves apart and joins them with one U+FFFD
            // standing for the stray byte.
            utf8.insert(half, char(0xFF));
            const QString left = QString::fromUtf8(utf8.left(half));
            const QString right = QString::fromUtf8(utf8.mid(half + 1));
            const bool across = tobrin::instr(1, left + QChar(0xFFFD) + right, word, mode) > 0;
            if (finder.found_in_utf8(utf8.constData(), utf8.size()) != across)
                QFAIL(qPrintable(
                    QStringLiteral("word '%1' in '%2' with a stray byte").arg(word, text)));
        }
    }
}

QTEST_GUILESS_MAIN(TextCompareTest)
#include "text_compare_test.moc"
