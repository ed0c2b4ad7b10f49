// Opening addresses: the words of a failure for each code, and which stored addresses may
// reach the opener at all.
#include "platform/shell_open.h"

#include <QtTest>

#include "support/recording_opener.h"
#include "support/scripted_prompts.h"

using namespace tobrin;
using namespace tobrin::test;

class ShellOpenTest : public QObject {
    Q_OBJECT
  private slots:
    // Each listed code appends its own name after the fixed message text, and any other code, such
    // as 5, appends the word "error".
    void failure_message_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("2") << 2 << "ERROR_FILE_NOT_FOUND";
        QTest::newRow("3") << 3 << "ERROR_PATH_NOT_FOUND";
        QTest::newRow("8") << 8 << "SE_ERR_OOM";
        QTest::newRow("11") << 11 << "ERROR_BAD_FORMAT";
        QTest::newRow("31") << 31 << "SE_ERR_NOASSOC";
        QTest::newRow("5: any other") << 5 << "error";
    }
    void failure_message() {
        QFETCH(int, code);
        QFETCH(QString, name);
        // The expected message uses CR characters as line separators and puts the code just before
        // the name.
        QCOMPARE(shell_failure_message(code),
                 QStringLiteral("ブラウザを起動できません。\r\rerror no : %1\r").arg(code) + name);
    }

    void opens_only_web_addresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        // Only http and https addresses with a host pass, with the scheme matched in either case;
        // file URLs, bare names, paths, other schemes, a missing host and empty text are refused.
        QTest::newRow("http") << "http://example.org/board" << true;
        QTest::newRow("https, upper case scheme") << "HTTPS://example.org/" << true;
        QTest::newRow("file URL of a program") << "file:///bin/sh" << false;
        QTest::newRow("bare program name") << "sh" << false;
        QTest::newRow("absolute path") << "/usr/bin/xterm" << false;
        QTest::newRow("other scheme") << "ftp://example.org/" << false;
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("empty") << "" << false;
    }
    // A refused address fails as "no program" without reaching the opener.
    void opens_only_web_addresses() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        RecordingOpener opener;
        test::ScriptedPrompts prompts;
        // The test reads the opener's opened list to see whether the address reached it, and the
        // prompts' texts to see what was shown.
        const int code = shell_open_web(opener, prompts, address);
        QCOMPARE(opener.opened.size(), opened ? 1 : 0);
        // Success returns 0 and shows nothing, while a refusal returns 31 and shows the message
        // for 31.
        QCOMPARE(code, opened ? 0 : 31);
        QCOMPARE(prompts.texts(), opened ? QStringList() : QStringList{shell_failure_message(31)});
    }

    // What the opener reports is shown and returned.
    void opener_failure_is_shown() {
        RecordingOpener opener;
        // answer sets the code the opener reports; shell_open_web returns it and shows the
        // matching message.
        opener.answer = 31;
        test::ScriptedPrompts prompts;
        QCOMPARE(shell_open_web(opener, prompts, QStringLiteral("http://example.org/")), 31);
        QCOMPARE(prompts.texts(),
                 QStringList{"ブラウザを起動できません。\r\rerror no : 31\rSE_ERR_NOASSOC"});
    }
};

QTEST_GUILESS_MAIN(ShellOpenTest)
#include "shell_open_test.moc"
