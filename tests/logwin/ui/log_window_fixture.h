#pragma once
// A Log window standing alone over a temporary application folder, for the tests of its
// regions: the template beside it, the data and transfer folders inside it, default
// options, and message and input boxes answered by ScriptedPrompts. Captures in one board
// layout ("#number poster date" / "Subject: …" / body) and the stored rows read back.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "platform/storage/database.h"
#include "platform/storage/recordset.h"
#include "platform/ui/twips.h"
#include "support/scripted_prompts.h"
#include "support/window_region.h"

namespace tobrin::test {

inline const QString board_name = QStringLiteral("ALPHA-NET");

// Adds the board's format to the database file at path.
inline void add_board_format(const QString& path) {
    const std::unique_ptr<Database> db = Database::open(path);
    const auto rs = db->open_recordset(QStringLiteral("format"), RecordsetType::Dynaset);
    rs->add_new();
    rs->set_value(QStringLiteral("name"), board_name);
    const QStringList delimiters = {"#", " ", " ", "Subject: ", "{ENTER}"};
    // 名称 ids of the template: 2 番号, 4 投稿者, 6 投稿日, 3 題名, 7 内容.
    const QList<qint64> names = {2, 4, 6, 3, 7};
    for (int k = 0; k < delimiters.size(); ++k) {
        rs->set_value(QStringLiteral("区切り%1").arg(k + 1), delimiters[k]);
        rs->set_value(QStringLiteral("名称%1").arg(k + 1), names[k]);
    }
    rs->update();
}

// Message n of the board: number n, poster pn, subject sn, body "body n".
inline QString board_message(int n) {
    return QStringLiteral("#%1 p%1 1999/05/12 10:00\r\nSubject: s%1\r\nbody %1\r\n").arg(n);
}

// A capture of messages first … first + count − 1, the board's name as its first line.
inline QString board_capture(int first, int count) {
    QString text = board_name + QStringLiteral("\r\n");
    text.reserve(text.size() + count * 48);
    for (int n = first; n < first + count; ++n) text += board_message(n);
    return text;
}

struct StoredMessage {
    QString number, poster, subject, body;
};

// The rows of ログ in ID order.
inline std::vector<StoredMessage> stored_messages(Database& db) {
    std::vector<StoredMessage> rows;
    const auto rs = db.open_recordset(QStringLiteral("ログ"), RecordsetType::Dynaset);
    rs->set_sort(QStringLiteral("[ID]"));
    const auto sorted = rs->open_recordset();
    if (sorted->record_count() == 0) return rows;
    for (sorted->move_first(); !sorted->eof(); sorted->move_next())
        rows.push_back({sorted->value(QStringLiteral("番号")).toString(),
                        sorted->value(QStringLiteral("投稿者")).toString(),
                        sorted->value(QStringLiteral("題名")).toString(),
                        sorted->value(QStringLiteral("内容")).toString()});
    return rows;
}

class WindowFixture {
  public:
    WindowFixture() {
        QStandardPaths::setTestModeEnabled(true);
        if (!m_home.isValid()) qFatal("no temporary folder");
        qputenv("TOBRIN_HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH),
                    m_home.filePath(QStringLiteral("Log.org")));
        QFile::setPermissions(m_home.filePath(QStringLiteral("Log.org")),
                              QFile::ReadOwner | QFile::WriteOwner);
        SettingRec& settings = state.setting_rec;
        settings.DataHld = m_home.filePath(QStringLiteral("data")) + QDir::separator();
        settings.TensouHld = m_home.filePath(QStringLiteral("loghld")) + QDir::separator();
        settings.treeWidth = 1800;
        settings.treeDSP = 1;
        // No full-text index upkeep between a test's steps, unless the test asks for it.
        settings.searchIndex = 0;
        options_init(state.option_rec);
        QDir().mkpath(settings.DataHld);
    }
    ~WindowFixture() { window.reset(); }

    QString home() const { return m_home.path(); }
    QString data_file(const QString& name) const { return state.setting_rec.DataHld + name; }

    // A database made from the template in the data folder, with the board's format.
    QString make_database(const QString& name) {
        const QString path = data_file(name);
        QFile::copy(QStringLiteral(TOBRIN_TEMPLATE_PATH), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        add_board_format(path);
        return path;
    }

    // Loads the window (the opening at start) at the designed size, shows it and runs
    // its Activate handler as the main window does when it becomes active.
    void open() {
        window = std::make_unique<LogWindow>(state, nullptr);
        window->set_prompts(&prompts);
        window->resize(twips_to_pixels(QSize(11220, 7065), twips_dpi(window.get())));
        window->load();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activate();
    }

    LogWindow& log() { return *window; }
    QAction* action(Command command) { return region<LogMenus>(*window).action(command); }
    template <typename T>
    T* control(const QString& name) {
        return window->findChild<T*>(name);
    }

    AppState state;
    ScriptedPrompts prompts;
    std::unique_ptr<LogWindow> window;

  private:
    QTemporaryDir m_home;
};

}  // namespace tobrin::test
