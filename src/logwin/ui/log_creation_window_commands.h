#pragma once
// The log creation commands of the Log window: ＬＯＧ作成(&L) (menu_log and the toolbar's
// "start") on the clipboard's text, ＬＯＧ作成(基準日指定) (menu_log2) with a chosen base
// date, and 連続処理 (menu_renzoku) over the files of the transfer folder. The work is in
// logmake; this file hands it the open database, the prompts and the progress panel, and
// tells the window when messages were stored.
#include <QDate>
#include <QObject>
#include <functional>
#include <optional>

namespace tobrin {

class LogMenus;
class LogDocument;
struct AppState;
struct LogCreationContext;

class LogCreationWindowCommands : public QObject {
    Q_OBJECT
  public:
    LogCreationWindowCommands(LogMenus& menus, LogDocument& document);

    void menu_log_click();
    void menu_log2_click();
    void menu_renzoku_click();

    // The day log creation takes as today (tests fix it).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

  signals:
    // Messages were stored: the displayed set is to be refreshed.
    void messages_stored();

  private:
    // Runs command with the open database; tells the user when none is open. A command
    // started while one runs is ignored.
    void run(const std::function<void(LogCreationContext&)>& command);
    static std::optional<QString> clipboard_text();

    LogDocument& m_document;
    AppState& m_state;
};

}  // namespace tobrin
