// The cutting loop over texts in memory: which messages come out and what their pieces hold.
#include "logmake/log_cutting.h"

#include <QtTest>

using namespace tobrin;

namespace {
const QString number = QStringLiteral("番号");
const QString subject = QStringLiteral("題名");
const QString body = QStringLiteral("内容");

// "|"-separated delimiters for slots 0 … 6 ("\r" for a line end) and the field of each.
PieceTable make_table(const QString& delimiters, const QStringList& fields,
                      const QString& marker = QString()) {
    PieceTable table;
    table.start_marker = marker;
    const QStringList d = delimiters.split(QLatin1Char('|'));
    for (int k = 0; k < piece_slots; ++k) {
        table.entries[k].delimiter = k < d.size() ? d[k] : QString();
        table.entries[k].field = k < fields.size() ? fields[k] : QString();
    }
    return table;
}

struct Cut {
    QStringList messages;  // pieces of the slots with a field, "|"-joined
    QList<qint64> positions;
    CutEnd end;
};

// stop_after_pieces: piece_done asks to stop at that call (0 = never).
Cut run(const QString& text, PieceTable table, int stop_after_pieces = 0) {
    Cut cut;
    int pieces = 0;
    CutHandlers handlers;
    handlers.message = [&cut](const PieceTable& t, const DupKeys&, int64_t position) {
        QStringList parts;
        for (const PieceSlot& s : t.entries)
            if (!s.field.isEmpty()) parts << s.piece;
        cut.messages << parts.join(QLatin1Char('|'));
        cut.positions << position;
        return false;
    };
    handlers.piece_done = [&] { return ++pieces == stop_after_pieces; };
    CutState state;
    cut.end =
        cut_log(text, table, DateContext{QDate(2000, 1, 1), QDate(2000, 1, 1)}, handlers, state);
    return cut;
}
}  // namespace

class LogCuttingTest : public QObject {
    Q_OBJECT

  private slots:
    void messages_data() {
        QTest::addColumn<QString>("delimiters");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("messages");
        const QStringList three{number, subject, body};
        // The number runs from "#" to the blank, the subject to the line end, the body to
        // the next "#"; the last body to the end of the text, not the previous body.
        QTest::newRow("# / blank / line end")
            << "#| |\r" << three << ""
            << "BOARD\r\n#12 Hello world\r\nbody one\r\n#13 Next\r\nbody two\r\nbye\r\n"
            << QStringList{"12|Hello world|body one", "13|Next|body two\r\nbye"};
        QTest::newRow("first delimiter absent: no message") << "#| |\r" << three << ""
                                                            << "no messages here\r\n"
                                                            << QStringList{};
        QTest::newRow("start marker skips what stands before it")
            << "#| |\r" << three << "START"
            << "#0 old\r\nx\r\nSTART\r\n#1 a\r\nb\r\n"
            << QStringList{"1|a|b"};
        QTest::newRow("start marker absent: cut from the beginning")
            << "#| |\r" << three << "START"
            << "#1 a\r\nb\r\n#2 c\r\nd\r\n"
            << QStringList{"1|a|b", "2|c|d"};
        QTest::newRow("message broken off mid-cycle is dropped")
            << "#| |\r" << three << ""
            << "#1 a\r\nb\r\n#2 c" << QStringList{"1|a|b"};
        QTest::newRow("empty pieces between adjacent delimiters") << "#| |\r" << three << ""
                                                                  << "# \r\n#5 s\r\nb\r\n"
                                                                  << QStringList{"||", "5|s|b"};
        // Slot 2 is empty: slot 3's delimiter ("X") is never looked for.
        QTest::newRow("slots behind a gap are never used")
            << "#| ||X" << QStringList{number, subject, "", body} << ""
            << "#1 aXb\r\n#2 c\r\n"
            << QStringList{"1|aXb|", "2|c|"};
        QTest::newRow("slot without field is cut but not stored")
            << "#| |\r" << QStringList{number, "", body} << ""
            << "#1 skip me\r\nbody\r\n"
            << QStringList{"1|body"};
        QTest::newRow("multi-character delimiters")
            << "<<|::" << QStringList{number, body} << ""
            << "<<1::one<<2::two" << QStringList{"1|one", "2|two"};
    }
    void messages() {
        QFETCH(QString, delimiters);
        QFETCH(QStringList, fields);
        QFETCH(QString, marker);
        QFETCH(QString, text);
        QFETCH(QStringList, messages);
        const Cut cut = run(text, make_table(delimiters, fields, marker));
        QCOMPARE(cut.messages, messages);
        QCOMPARE(cut.end, CutEnd::TextEnded);
    }

    // The position handed on is where the next message begins (1-based), 0 at the end.
    void positions() {
        const QString text = QStringLiteral("#1 a\r\nb\r\n#2 c\r\nd");
        const Cut cut = run(text, make_table(QStringLiteral("#| |\r"), {number, subject, body}));
        QCOMPARE(cut.positions, (QList<qint64>{text.indexOf(QLatin1String("#2")) + 2, 0}));
    }

    // A stop while a message is being built drops that message; the finished ones stay.
    void stop_in_the_middle() {
        const QString text = QStringLiteral("#1 a\r\nb\r\n#2 c\r\nd\r\n#3 e\r\nf\r\n");
        const PieceTable table = make_table(QStringLiteral("#| |\r"), {number, subject, body});
        const Cut cut = run(text, table, 4);  // pieces 1-3 make message 1; piece 4 is in #2
        QCOMPARE(cut.messages, QStringList{"1|a|b"});
        QCOMPARE(cut.end, CutEnd::Stopped);
    }
};

QTEST_GUILESS_MAIN(LogCuttingTest)
#include "log_cutting_test.moc"
