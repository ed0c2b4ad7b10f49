// Normalisation of cut pieces: blanks, dates with the year correction, subject, poster
// and message number.
#include "logmake/piece_processing.h"

#include <QtTest>

#include "db/log_schema.h"
#include "platform/engine_error.h"

using namespace tobrin;
using namespace tobrin::log_schema;

namespace {
// The base day the year correction compares against is the first date, 1999/01/10 (see the comment
// on dates_data); 1999 is the year a date without one takes.
const DateContext run_dates{QDate(1999, 1, 10), QDate(1999, 6, 1)};
}

// Calls trim_blanks and process_piece directly, one table-driven case per row. process_piece
// rewrites the piece in place and fills the DupKeys, so each case checks both the piece and the
// keys.
class PieceProcessingTest : public QObject {
    Q_OBJECT

  private slots:
    // The sides value works as a mask, as the rows show: 1 trims leading blanks, 2 trims trailing
    // ones, 3 trims both and 0 trims neither. Blanks include control characters such as CR, LF,
    // TAB, U+0001 and U+001F, the space and the ideographic space U+3000.
    void trim_blanks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sides");
        QTest::addColumn<QString>("expected");
        // The inner space of "ab c" is not at either end, so every row keeps it.
        const QString mixed = QStringLiteral("\r\n\t\x01 　ab c　 \x1f\r\n");
        QTest::newRow("both") << mixed << 3 << "ab c";
        QTest::newRow("leading only") << mixed << 1 << QStringLiteral("ab c　 \x1f\r\n");
        QTest::newRow("trailing only") << mixed << 2 << QStringLiteral("\r\n\t\x01 　ab c");
        QTest::newRow("neither") << mixed << 0 << mixed;
        // A text made only of blanks trims to the empty string, not to Null.
        QTest::newRow("only blanks") << QStringLiteral(" 　\r\n") << 3 << "";
        // "!" is U+0021, the first character above the space, and it survives a trim of both
        // sides.
        QTest::newRow("U+0021 is no blank") << QStringLiteral("!a!") << 3 << "!a!";
    }
    void trim_blanks() {
        QFETCH(QString, text);
        QFETCH(int, sides);
        QFETCH(QString, expected);
        // The call is qualified because the slot has the same name; an unqualified call inside the
        // class would find the member slot.
        QCOMPARE(tobrin::trim_blanks(text, sides), expected);
    }

    // Base day 1999/01/10; a date without a year takes 1999 (today's year).
    void dates_data() {
        // The key is the text the normalisation writes. The year has four digits, month and day
        // keep two, hour and minute lose leading zeros, and seconds always have two (":00" is
        // added when there are none).
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("key");
        // The full-width brackets （水） and the half-width (水) both drop out with their weekday.
        QTest::newRow("full-width weekday") << "98/04/01（水） 12:34"
                                            << "1998/04/01 12:34:00";
        QTest::newRow("half-width weekday") << "98/04/01(水) 12:34"
                                            << "1998/04/01 12:34:00";
        QTest::newRow("no weekday, blanks around") << "\t 98/04/01 12:34\r\n"
                                                   << "1998/04/01 12:34:00";
        // "9:05" becomes "9:5:00": the hour and minute lose their zeros and the seconds are added.
        QTest::newRow("morning: no leading zeros") << "98/04/01(水) 9:05"
                                                   << "1998/04/01 9:5:00";
        // Without a year, 12/20 takes 1999. 1999/12/20 is after the base day 1999/01/10, so it
        // moves back a year to 1998.
        QTest::newRow("after the base day: a year back") << "12/20 10:05:30"
                                                         << "1998/12/20 10:5:30";
        // The base day itself is not after the base day, so it keeps 1999; 01/09 below is earlier
        // and keeps it too.
        QTest::newRow("the base day keeps its year") << "01/10 23:59"
                                                     << "1999/01/10 23:59:00";
        QTest::newRow("the day before keeps its year") << "01/09 00:00"
                                                       << "1999/01/09 0:0:00";
        // A written four-digit year is corrected as well: 2005/03/04 is after the base day and
        // becomes 2004. The "03" seconds keep two digits.
        QTest::newRow("four-digit year after the base day") << "2005/03/04 1:02:03"
                                                            << "2004/03/04 1:2:03";
        // Year 999 is written "0999". It is long before the base day, so it is not moved.
        QTest::newRow("a three-digit year is written with four digits") << "0999/12/31 23:59:59"
                                                                        << "0999/12/31 23:59:59";
    }
    // For the date field the key gets exactly the rewritten piece, and the subject and poster keys
    // stay empty.
    void dates() {
        QFETCH(QString, piece);
        QFETCH(QString, key);
        DupKeys keys;
        process_piece(piece, field_date(), keys, run_dates);
        QCOMPARE(piece, key);
        QCOMPARE(keys.date, key);
        QVERIFY(keys.subject.isEmpty() && keys.poster.isEmpty());
    }

    // A piece that is not a date is 13 (type mismatch); a weekday bracket without two
    // characters after it is 5. The piece shows how far it was processed.
    void date_failures_data() {
        // number is the EngineError number expected; shown is the piece as it stands after the
        // throw, which shows how far processing got.
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("shown");
        // Blanks are trimmed before the conversion fails, so "hello" is left without its spaces.
        QTest::newRow("not a date") << " hello " << 13 << "hello";
        QTest::newRow("month 13") << "98/13/01 10:00" << 13 << "98/13/01 10:00";
        // The weekday bracket is the last character, so the two characters after it are missing:
        // error 5, not 13.
        QTest::newRow("bracket at the end") << "98/04/01(" << 5 << "98/04/01(";
        QTest::newRow("one character after the bracket") << "98/04/01（水" << 5 << "98/04/01（水";
        // The apostrophe is doubled to "''" before the conversion runs, and the doubled text then
        // fails with 13.
        QTest::newRow("apostrophe doubled before conversion")
            << "98/04/01 1'0" << 13 << "98/04/01 1''0";
    }
    // QFAIL runs only if process_piece returns normally. The checks after the catch run once the
    // expected EngineError is caught.
    void date_failures() {
        QFETCH(QString, piece);
        QFETCH(int, number);
        QFETCH(QString, shown);
        DupKeys keys;
        try {
            process_piece(piece, field_date(), keys, run_dates);
            QFAIL("no failure");
        } catch (const EngineError& e) {
            QCOMPARE(e.number(), number);
        }
        QCOMPARE(piece, shown);
        // A failed date leaves keys.date empty, so no duplicate key is built from a half-processed
        // piece.
        QVERIFY(keys.date.isEmpty());
    }

    // subject_key and poster_key give the DupKeys each field should fill. An empty column means
    // the field leaves that key alone.
    void other_fields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("subject_key");
        QTest::addColumn<QString>("poster_key");
        // Subject and poster are values: their apostrophes stay as captured.
        QTest::newRow("subject: apostrophes kept, cut at CR")
            << field_subject() << " it's 'ok'\r\nnext"
            << "it's 'ok'"
            << "it's 'ok'"
            << "";
        // The full-width spaces around the poster are trimmed, the apostrophe stays, and the
        // poster key gets the same text.
        QTest::newRow("poster") << field_poster() << "　O'Hara　"
                                << "O'Hara"
                                << ""
                                << "O'Hara";
        // The number is trimmed and then loses a leading "#"; no key is filled.
        QTest::newRow("number with #") << field_number() << " #0012 "
                                       << "0012"
                                       << ""
                                       << "";
        QTest::newRow("number without #") << field_number() << "0012"
                                          << "0012"
                                          << ""
                                          << "";
        // Only one "#" is removed, so "##7" keeps "#7".
        QTest::newRow("only the first # goes") << field_number() << "##7"
                                               << "#7"
                                               << ""
                                               << "";
        // The body is trimmed at both ends only. The blank line inside and the apostrophes stay as
        // captured.
        QTest::newRow("body: trimmed, kept otherwise")
            << QStringLiteral("内容") << "\r\nline 'one'\r\n\r\nline two\r\n\r\n"
            << "line 'one'\r\n\r\nline two"
            << ""
            << "";
        // An empty piece comes back empty and fills no key.
        QTest::newRow("empty piece: untouched") << field_number() << ""
                                                << ""
                                                << ""
                                                << "";
    }
    void other_fields() {
        QFETCH(QString, field);
        QFETCH(QString, piece);
        QFETCH(QString, expected);
        QFETCH(QString, subject_key);
        QFETCH(QString, poster_key);
        DupKeys keys;
        process_piece(piece, field, keys, run_dates);
        QCOMPARE(piece, expected);
        QCOMPARE(keys.subject, subject_key);
        QCOMPARE(keys.poster, poster_key);
        // No field except the date touches keys.date.
        QVERIFY(keys.date.isEmpty());
    }
};

// Runs without a GUI application object; the tests need no widgets.
QTEST_GUILESS_MAIN(PieceProcessingTest)
#include "piece_processing_test.moc"
