#pragma once
// "概要(&G)" of the Log window's View menu (toolbar "overview"): opens the overview window
// over the open database, counts the messages off the window's thread and draws them, and
// counts again whenever the file has changed since (log creation, a move, a deletion, a
// date change, another database). A click in the overview shows those messages in the Log
// window as a search result is shown, so 検索条件クリアー shows all again.
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

#include "logwin/ui/log_command_host.h"
#include "platform/storage/background_reader.h"
#include "platform/storage/database.h"

class QMdiSubWindow;

namespace tobrin {

class LogWindow;
class OverviewWindow;

class OverviewCommand : public QObject {
    Q_OBJECT
  public:
    explicit OverviewCommand(const LogCommandHost& host);
    ~OverviewCommand() override;

    // menu_overview: opens the window (or brings the open one forward) and counts when the
    // file changed since the last count. Nothing without a database.
    void menu_overview_click();
    // The open window, or null.
    OverviewWindow* window() const;
    // A count is running.
    bool is_counting() const { return m_reader.is_reading(); }

    // Shows the messages of a board of the drawn overview, of one month ("YYYY-MM") or
    // of all (empty month), in the Log window, which then comes forward.
    void show_messages(size_t board, const QString& month);

  signals:
    // The window shows a fresh count.
    void overview_drawn();

  private:
    // Follows the database: the command's state, and a new count when the file changed.
    void follow_database();
    void follow_later();
    void count();
    void database_closing();

    LogCommandHost m_host;
    QPointer<OverviewWindow> m_window;
    BackgroundReader m_reader;
    // What the drawn (or running) count was taken of.
    QString m_counted_path;
    std::optional<Database::ChangeStamp> m_counted_stamp;
    bool m_follow_pending = false;
};

// Connects the command to the Log window's menu item (the toolbar button follows it).
void install_overview_command(LogWindow& window);

}  // namespace tobrin
