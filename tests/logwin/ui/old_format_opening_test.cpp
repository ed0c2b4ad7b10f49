// Opening a database of the old Jet format from the Log window: the question, the
// conversion beside the old file (kept as name + ".jet.bak") and the new file opened; a No,
// a failed conversion and an older backup leave every file as it was.
#include <QDir>
#include <QtTest>

#include "jet/memory_jet_reader.h"
#include "jet/old_log_columns.h"
#include "logwin/ui/log_window_fixture.h"
#include "platform/ui/data_control.h"
#include "support/sql_fixture.h"
#include "support/window_region.h"

using namespace tobrin;
using namespace tobrin::jet;
using namespace tobrin::test;

namespace {

const QString jet_fixture = QStringLiteral(TOBRIN_FIXTURES_DIR "/jet/testV1997.mdb");
const QString conversion_question =
    QStringLiteral("旧形式のデータベースです。新しい形式に変換して開きますか？");

// An old log database of two messages and one board, as a reader would give it.
std::unique_ptr<JetReader> old_log_database() {
    const std::vector<JetColumn> log_columns = old_log_columns();
    const std::vector<JetColumn> format_columns = old_format_columns();
    std::vector<JetValue> board{int64_t{2}, QStringLiteral("旧掲示板")};
    board.resize(format_columns.size());
    const auto message = [](int64_t id, const QString& subject) {
        return std::vector<JetValue>{
            id,         int64_t{2}, QStringLiteral("1"),    subject, QStringLiteral("投稿者"),
            JetValue(), JetValue(), QStringLiteral("本文"), false};
    };
    return std::make_unique<MemoryJetReader>(std::vector<MemoryJetTable>{
        {"ログ", log_columns, {message(10, "最初"), message(42, "二番目")}},
        {"format", format_columns, {board}}});
}

}  // namespace

class OldFormatOpeningTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        m_window = std::make_unique<WindowFixture>();
        m_window->open();
        m_window->prompts.prompts.clear();
        m_old = m_window->data_file("old.mdb");
        QVERIFY(QFile::copy(jet_fixture, m_old));
        QFile::setPermissions(m_old, QFile::ReadOwner | QFile::WriteOwner);
    }
    void cleanup() { m_window.reset(); }

    void yes_converts_beside_the_old_file_and_opens_the_new_one() {
        QStringList read_from;
        m_window->log().set_jet_opener([&](const QString& path) {
            read_from << path;
            return old_log_database();
        });
        m_window->prompts.box_answers.enqueue(box_answer::yes);
        QString chosen = m_old;
        m_window->log().switch_database(chosen);

        QCOMPARE(m_window->prompts.texts(), QStringList{conversion_question});
        QCOMPARE(read_from, QStringList{m_old + ".jet.bak"});
        QCOMPARE(file_bytes(m_old + ".jet.bak"), file_bytes(jet_fixture));
        QCOMPARE(region<DataControl>(m_window->log()).database_name(), m_old);
        QCOMPARE(m_window->state.setting_rec.history[0], m_old);
        LogSession& session = m_window->log().session();
        QCOMPARE(session.path(), m_old);
        QCOMPARE(session.log_rs->record_count(), 2);
        session.log_rs->move_last();
        QCOMPARE(session.log_rs->value("ID").toLongLong(), 42);
        QCOMPARE(session.log_rs->value("題名").toString(), QStringLiteral("二番目"));
    }

    void no_leaves_the_old_file_and_the_open_database() {
        m_window->prompts.box_answers.enqueue(box_answer::no);
        QString chosen = m_old;
        m_window->log().switch_database(chosen);

        QCOMPARE(m_window->prompts.texts(), QStringList{conversion_question});
        QCOMPARE(file_bytes(m_old), file_bytes(jet_fixture));
        QVERIFY(!QFile::exists(m_old + ".jet.bak"));
        QCOMPARE(region<DataControl>(m_window->log()).database_name(),
                 m_window->data_file("log.mdb"));
    }

    // The library's reader on a Jet file of another program: the conversion says what is
    // missing and the old file is back under its name.
    void a_failed_conversion_puts_the_old_file_back() {
        m_window->prompts.box_answers.enqueue(box_answer::yes);
        QString chosen = m_old;
        m_window->log().switch_database(chosen);

        const QStringList texts = m_window->prompts.texts();
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts[1], QStringLiteral("旧形式のログのデータベースではありません。ありません: "
                                          "テーブル ログ、テーブル format"));
        QCOMPARE(file_bytes(m_old), file_bytes(jet_fixture));
        QVERIFY(!QFile::exists(m_old + ".jet.bak"));
        QCOMPARE(region<DataControl>(m_window->log()).database_name(),
                 m_window->data_file("log.mdb"));
    }

    // An older backup is asked about, with No as the default: Yes replaces it with the old
    // file and converts; No leaves both files and the open database as they were.
    void an_older_backup_is_replaced_only_on_the_users_word_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(box_answer::yes);
        QTest::newRow("No") << int(box_answer::no);
    }
    void an_older_backup_is_replaced_only_on_the_users_word() {
        QFETCH(int, answer);
        write_file(m_old + ".jet.bak", "an older backup");
        m_window->log().set_jet_opener([](const QString&) { return old_log_database(); });
        m_window->prompts.box_answers.enqueue(box_answer::yes);
        m_window->prompts.box_answers.enqueue(answer);
        QString chosen = m_old;
        m_window->log().switch_database(chosen);

        QCOMPARE(m_window->prompts.texts(),
                 (QStringList{conversion_question,
                              QDir::toNativeSeparators(m_old + ".jet.bak") +
                                  QStringLiteral("\rがすでにあります。上書きしますか？")}));
        QCOMPARE(m_window->prompts.prompts[1].style, box_style::yes_no + box_style::default_second);
        if (answer == box_answer::yes) {
            QCOMPARE(file_bytes(m_old + ".jet.bak"), file_bytes(jet_fixture));
            QCOMPARE(region<DataControl>(m_window->log()).database_name(), m_old);
            QCOMPARE(query_text(m_old,
                                "SELECT group_concat(\"題名\") FROM "
                                "(SELECT \"題名\" FROM \"ログ\" ORDER BY \"ID\")"),
                     QStringLiteral("最初,二番目"));
        } else {
            QCOMPARE(file_bytes(m_old + ".jet.bak"), QByteArray("an older backup"));
            QCOMPARE(file_bytes(m_old), file_bytes(jet_fixture));
            QCOMPARE(region<DataControl>(m_window->log()).database_name(),
                     m_window->data_file("log.mdb"));
        }
    }

  private:
    std::unique_ptr<WindowFixture> m_window;
    QString m_old;
};

QTEST_MAIN(OldFormatOpeningTest)
#include "old_format_opening_test.moc"
