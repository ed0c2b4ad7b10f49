// ensure_folder and copy_template: folders are made one level at a time, new databases
// are byte copies of the template, and an existing database is never touched.
#include "db/db_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "platform/paths.h"
#include "support/scripted_prompts.h"
#include "support/sql_fixture.h"
#include "support/temp_database.h"

using namespace tobrin;
using namespace tobrin::test;

namespace {

// Lines are separated by a lone CR and the text ends with a space and a CR; the comparison is
// exact.
const QString missing_template_message = QStringLiteral(
    "Log.org　がありません。\r"
    "このファイルはセットアップ時に添付され\r"
    "ています｡圧縮ファイルを解凍しファイルを\r"
    "コピーしてください｡ \r");

}  // namespace

class DbFilesTest : public QObject {
    Q_OBJECT

  private slots:
    // "@" in path and expected stands for a scratch folder holding the folder "have" and the
    // file "file.txt".
    void ensure_folder_data() {
        QTest::addColumn<QString>("path");
        // 0 only tests; 1 makes the last folder when its parent exists; 2 only tests as well, as
        // the rows show.
        QTest::addColumn<int>("create");
        // The folder that exists afterwards, without a trailing separator, or empty when there is
        // none.
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("must_exist");      // created by the call ("" = none)
        QTest::addColumn<QString>("must_not_exist");  // never created ("" = none)
        // An existing folder is returned without its trailing separator, even with create 0.
        QTest::newRow("existing, trailing separator") << "@/have/" << 0 << "@/have"
                                                      << ""
                                                      << "";
        QTest::newRow("existing, no separator") << "@/have" << 1 << "@/have"
                                                << ""
                                                << "";
        QTest::newRow("missing, create 1") << "@/new/" << 1 << "@/new"
                                           << "@/new"
                                           << "";
        QTest::newRow("missing, only test") << "@/new" << 0 << ""
                                            << ""
                                            << "@/new";
        QTest::newRow("missing, create 2 only tests") << "@/new" << 2 << ""
                                                      << ""
                                                      << "@/new";
        // Only one level is made: with the parent missing nothing is created, not even the parent,
        // and the result is empty.
        QTest::newRow("missing parent, create 1") << "@/gone/new/" << 1 << ""
                                                  << ""
                                                  << "@/gone";
        // A file of that name is not accepted as a folder, and nothing is made in its place.
        QTest::newRow("a file is no folder") << "@/file.txt" << 1 << ""
                                             << ""
                                             << "";
        QTest::newRow("empty") << "" << 1 << ""
                               << ""
                               << "";
#ifdef Q_OS_WIN
        // A drive root keeps its separator in the result.
        QTest::newRow("drive that exists") << "C:\\" << 0 << "C:\\"
                                           << ""
                                           << "";
        QTest::newRow("drive that does not exist") << "?:\\" << 1 << ""
                                                   << ""
                                                   << "";
#else
        // The root is the only drive root; a drive letter names nothing here.
        QTest::newRow("root") << "/" << 1 << "/"
                              << ""
                              << "";
        // Here "C:\\" is an ordinary missing relative name, and create 0 only tests it.
        QTest::newRow("drive letter with separator") << "C:\\" << 0 << ""
                                                     << ""
                                                     << "";
        QTest::newRow("drive letter") << "C:" << 0 << ""
                                      << ""
                                      << "";
#endif
    }

    // A short path other than a drive root is a folder like any other: tested, made when
    // missing, or refused. Relative paths are taken from the scratch folder.
    void short_paths_are_folders_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("create");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("made");
        // "ab" is relative, so it resolves inside the scratch folder made current below.
        QTest::newRow("missing, create 1") << "ab" << 1 << "ab" << true;
        QTest::newRow("missing, trailing separator") << "ab/" << 1 << "ab" << true;
        QTest::newRow("missing, only test") << "ab" << 0 << "" << false;
        QTest::newRow("existing") << "ha" << 0 << "ha" << false;
#ifndef Q_OS_WIN
        // With create 0 nothing may be made under the root.
        QTest::newRow("missing folder under the root") << "/q~" << 0 << "" << false;
#endif
    }
    void short_paths_are_folders() {
        QFETCH(QString, path);
        QFETCH(int, create);
        QFETCH(QString, expected);
        QFETCH(bool, made);
        // An existing folder of that name on this machine would make the empty result wrong, so
        // the case is skipped.
        if (path.startsWith(QLatin1Char('/')) && QFileInfo::exists(path)) QSKIP("exists here");
        TempFolder scratch;
        QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("ha")));
        // The working folder moves to scratch so relative paths resolve there. It is restored
        // before any QCOMPARE, because a failing QCOMPARE returns at once and would leave the
        // process inside a folder about to be deleted.
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(scratch.path()));
        // With native separators, "ab/" is passed as "ab\\" on Windows.
        const QString result = tobrin::ensure_folder(QDir::toNativeSeparators(path), create);
        // Checked before the working folder is restored; "ab" is the only name any row may create.
        const bool exists = QFileInfo(scratch.file(QStringLiteral("ab"))).isDir();
        QDir::setCurrent(before);
        QCOMPARE(result, QDir::toNativeSeparators(expected));
        QCOMPARE(exists, made);
    }
    void ensure_folder() {
        QFETCH(QString, path);
        QFETCH(int, create);
        QFETCH(QString, expected);
        QFETCH(QString, must_exist);
        QFETCH(QString, must_not_exist);
        TempFolder scratch;
        QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("have")));
        write_file(scratch.file(QStringLiteral("file.txt")), "x");
        // Takes its argument by value and replaces every "@" with the scratch path; an empty
        // string stays empty.
        const auto in_scratch = [&](QString s) {
            return s.replace(QLatin1Char('@'), scratch.path());
        };
        const QString native = QDir::toNativeSeparators(in_scratch(path));

        // The expected text also goes through native separators, so the rows hold on either kind
        // of system.
        QCOMPARE(tobrin::ensure_folder(native, create),
                 QDir::toNativeSeparators(in_scratch(expected)));
        if (!must_exist.isEmpty()) QVERIFY(QFileInfo(in_scratch(must_exist)).isDir());
        if (!must_not_exist.isEmpty()) QVERIFY(!QFileInfo::exists(in_scratch(must_not_exist)));
    }

    // Runs before every slot, so even the ensure_folder cases get their own application folder.
    void init() {
        // Each case chooses its own application folder (where the template is looked for).
        m_home = std::make_unique<TempFolder>();
        qputenv("TOBRIN_HOME", m_home->path().toUtf8());
    }
    // Removes the variable and deletes the folder, so no case sees a template left by another.
    void cleanup() {
        qunsetenv("TOBRIN_HOME");
        m_home.reset();
    }

    void template_path_is_in_app_folder() {
        // The template is Log.org in the folder named by TOBRIN_HOME, with native separators.
        QCOMPARE(template_path(),
                 QDir::toNativeSeparators(m_home->file(QStringLiteral("Log.org"))));
    }

    void copy_makes_byte_copy() {
        install_template();
        TempFolder data;
        const QString target = data.file(QStringLiteral("new.mdb"));
        ScriptedPrompts prompts;

        // The target's path comes back and no prompt is shown.
        QCOMPARE(copy_template(target, prompts), target);
        QVERIFY(prompts.prompts.isEmpty());
        // TOBRIN_TEMPLATE_PATH is the built template, compared byte for byte with the copy.
        QCOMPARE(file_bytes(target), file_bytes(QStringLiteral(TOBRIN_TEMPLATE_PATH)));
    }

    // An installed template is often read-only; the database made from it must be writable.
    void copy_of_read_only_template_is_writable() {
        const QString source = install_template();
        // The owner and group may only read the installed template.
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::ReadGroup));
        TempFolder data;
        const QString target = data.file(QStringLiteral("new.mdb"));
        ScriptedPrompts prompts;

        QCOMPARE(copy_template(target, prompts), target);
        // Only the owner's write bit is checked.
        QVERIFY(QFile::permissions(target) & QFile::WriteOwner);
    }

    void existing_database_untouched() {
        install_template();
        TempFolder data;
        const QString target = data.file(QStringLiteral("log.mdb"));
        // The content is not a database, yet the call returns the path without rewriting the file.
        write_file(target, "my messages");
        const QDateTime modified = QFileInfo(target).lastModified();
        ScriptedPrompts prompts;

        QCOMPARE(copy_template(target, prompts), target);
        QCOMPARE(file_bytes(target), QByteArray("my messages"));
        // An unchanged modification time shows the file was not written.
        QCOMPARE(QFileInfo(target).lastModified(), modified);
        QVERIFY(prompts.prompts.isEmpty());
    }

    // Even without a template an existing database is simply returned.
    void existing_database_without_template() {
        TempFolder data;
        const QString target = data.file(QStringLiteral("log.mdb"));
        write_file(target, "my messages");
        ScriptedPrompts prompts;

        // For an existing file the template is not needed, so no missing-template message appears.
        QCOMPARE(copy_template(target, prompts), target);
        QVERIFY(prompts.prompts.isEmpty());
    }

    void template_missing() {
        TempFolder data;
        const QString target = data.file(QStringLiteral("new.mdb"));
        ScriptedPrompts prompts;

        // Nothing was installed in this case's home, so the template is missing: the result is
        // empty and one OK box with the default title shows the fixed text.
        QCOMPARE(copy_template(target, prompts), QString());
        QCOMPARE(prompts.texts(), QStringList{missing_template_message});
        QCOMPARE(prompts.prompts[0].style, box_style::ok);
        QCOMPARE(prompts.prompts[0].title, default_title);
        // The missing template leaves no file at the target.
        QVERIFY(!QFileInfo::exists(target));
    }

    // A copy that cannot be made is told and gives no path, so no caller opens a
    // database that is not there.
    void copy_into_missing_folder_fails() {
        install_template();
        TempFolder data;
        // The folder "gone" does not exist under data, and copy_template does not make it.
        const QString target = data.file(QStringLiteral("gone/new.mdb"));
        ScriptedPrompts prompts;

        QCOMPARE(copy_template(target, prompts), QString());
        QCOMPARE(prompts.prompts.size(), 1);
        // Only the start of the message is checked.
        QVERIFY(prompts.texts()[0].startsWith(QStringLiteral("データベースを作成できません。")));
        QVERIFY(!QFileInfo::exists(target));
    }

  private:
    // The built template placed in this case's application folder; its path.
    QString install_template() {
        const QString path = m_home->file(QStringLiteral("Log.org"));
        // QVERIFY only works in functions returning void, so a failed copy ends the whole run with
        // qFatal. QFile::copy also refuses an existing target, which init's fresh folder rules
        // out.
        if (!QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path))
            qFatal("cannot copy the built template");
        return path;
    }

    // Made in init and deleted in cleanup, so it is null outside a running case.
    std::unique_ptr<TempFolder> m_home;
};

QTEST_GUILESS_MAIN(DbFilesTest)
#include "db_files_test.moc"
