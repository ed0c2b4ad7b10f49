// Asking for the line width: the offered default, the remembered width, the answers that
// are not used, the confirmation and the rewrap it leads to.
#include "editor/reflow_prompt.h"

#include <QTest>

#include "editor/reflow.h"
#include "support/scripted_prompts.h"

using namespace tobrin;

namespace {

// The text of the first question of every call, asked in an input box.
const QString width_prompt = QStringLiteral("一行の文字数を変更します。");

// Also records the answer each input box offered.
class OfferRecordingPrompts : public test::ScriptedPrompts {
  public:
    // The default is recorded before the scripted answer is taken, so offered gains one entry per
    // input box, in order.
    QString input_box(const QString& prompt, const QString& title,
                      const QString& default_text) override {
        offered.append(default_text);
        return ScriptedPrompts::input_box(prompt, title, default_text);
    }
    QStringList offered;
};

// Two lines joined by CR LF with an ASCII space inside the second; width 4 changes it, so a used
// width shows in the text.
const QString sample = QStringLiteral("あいうえお\r\nかきくけこ さしすせそ");

}  // namespace

class ReflowPromptTest : public QObject {
    Q_OBJECT
  private slots:
    // Each test function starts with no remembered width, since prompt_width keeps its value from
    // one call to the next.
    void init() { prompt_width = 0; }
    void confirmed_width_rewraps_text();
    void answered_width_data();
    void answered_width();
    void no_leaves_text_unchanged();
    void offers_default_then_last_width();
};

void ReflowPromptTest::confirmed_width_rewraps_text() {
    for (const int cut_flags : {reflow_cut::none, reflow_cut::blanks}) {
        // Reset for each flag value too, because init runs only once per test function.
        prompt_width = 0;
        OfferRecordingPrompts prompts;
        prompts.input_answers.enqueue(QStringLiteral("4"));
        prompts.box_answers.enqueue(box_answer::yes);
        QString text = sample;

        // 38 is the width offered while none is remembered; true means the text was rewrapped.
        QVERIFY(reflow_prompt(prompts, text, 38, cut_flags));
        // The result equals reflow_text with the answered width and the same cut flags.
        QCOMPARE(text, reflow_text(sample, 4, cut_flags));
        QVERIFY(text != sample);
        QCOMPARE(prompts.prompts.size(), 2);
        QVERIFY(prompts.prompts[0].input);
        QCOMPARE(prompts.prompts[0].text, width_prompt);
        QCOMPARE(prompts.prompts[1].text, QStringLiteral("4　で改行します。よろしいですか？"));
        QCOMPARE(prompts.prompts[1].style, box_style::yes_no);
    }
}

void ReflowPromptTest::answered_width_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("width");  // the width remembered; 2 or more is asked and used

    QTest::newRow("whole number") << "38" << 38;
    QTest::newRow("number then text") << " 12文字" << 12;
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 1.5 gives 2, which is
    // used.
    QTest::newRow("half rounds down to even") << "2.5" << 2;
    QTest::newRow("half rounds up to even") << "3.5" << 4;
    QTest::newRow("1.5 rounds to 2 and is used") << "1.5" << 2;
    QTest::newRow("1 is not used") << "1" << 1;
    QTest::newRow("0 is not used") << "0" << 0;
    QTest::newRow("negative is not used") << "-5" << -5;
    QTest::newRow("cancelled box") << "" << 0;
    QTest::newRow("not a number") << "abc" << 0;
    // 40000 does not fit a signed 16-bit width and is remembered as 0; 32767 is the largest that
    // does.
    QTest::newRow("beyond 16 bits counts as 0") << "40000" << 0;
    QTest::newRow("largest 16-bit width") << "32767" << 32767;
}

void ReflowPromptTest::answered_width() {
    QFETCH(QString, answer);
    QFETCH(int, width);
    OfferRecordingPrompts prompts;
    prompts.input_answers.enqueue(answer);
    prompts.box_answers.enqueue(box_answer::yes);
    QString text = sample;

    const bool changed = reflow_prompt(prompts, text, 38, reflow_cut::none);

    // Every answer is remembered, even 1, 0 and -5, which are not used; only a width above 1 leads
    // to the yes/no question.
    QCOMPARE(int(prompt_width), width);
    if (width > 1) {
        QVERIFY(changed);
        QCOMPARE(prompts.prompts.size(), 2);
        QCOMPARE(prompts.prompts[1].text,
                 QString::number(width) + QStringLiteral("　で改行します。よろしいですか？"));
        QCOMPARE(text, reflow_text(sample, width, reflow_cut::none));
    } else {
        QVERIFY(!changed);
        QCOMPARE(prompts.prompts.size(), 1);  // no question follows
        QCOMPARE(text, sample);
    }
}

void ReflowPromptTest::no_leaves_text_unchanged() {
    OfferRecordingPrompts prompts;
    prompts.input_answers.enqueue(QStringLiteral("3"));
    prompts.box_answers.enqueue(box_answer::no);
    QString text = sample;

    // Answering no makes reflow_prompt return false and leaves the text as it was.
    QVERIFY(!reflow_prompt(prompts, text, 38, reflow_cut::blanks));
    QCOMPARE(text, sample);
    QCOMPARE(int(prompt_width), 3);  // the width is still remembered
}

void ReflowPromptTest::offers_default_then_last_width() {
    OfferRecordingPrompts prompts;
    // 20 is remembered; 1 is not used yet offered again; 0 brings back the default.
    for (const char* answer : {"20", "", "1", "0", "7"})
        prompts.input_answers.enqueue(QString::fromLatin1(answer));
    prompts.box_answers << box_answer::no << box_answer::no;
    QString text = sample;
    // Trace: the first call offers 38; "20" is remembered and offered next; "" cancels, leaves 0
    // and brings back 38; "1" is offered on the fourth call; "0" brings back 38; "7" is offered on
    // the sixth. Only "20" and "7" reach the yes/no box, so two no answers are queued.
    for (int k = 0; k < 6; ++k) reflow_prompt(prompts, text, 38, reflow_cut::none);

    QCOMPARE(prompts.offered, (QStringList{"38", "20", "38", "1", "38", "7"}));
    QCOMPARE(text, sample);
}

QTEST_GUILESS_MAIN(ReflowPromptTest)
#include "reflow_prompt_test.moc"
