#include "overview/ui/overview_command.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/ui/mdi_host.h"
#include "logwin/log_document.h"
#include "logwin/sort_order.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "overview/archive_overview.h"
#include "overview/overview_filter.h"
#include "overview/ui/overview_window.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/storage/recordset.h"
#include "platform/ui/wait_cursor.h"

namespace tobrin {

namespace {

const QString counting_line = QStringLiteral("集計しています…");
const QString no_database_line = QStringLiteral("データベースが開かれていません。");

}  // namespace

OverviewCommand::OverviewCommand(const LogCommandHost& host)
    : QObject(&host.window), m_host(host), m_reader(this) {
    QAction* item = host.menus.action(Command::menu_overview);
    connect_click(item, [this] { menu_overview_click(); });
    LogDocument& document = host.document;
    // Every command that changes the file ends by recounting the displayed set or by
    // leaving the busy state; a switch of database reads the board list again; an edit of
    // a header box is stored as the record is left.
    connect(&document, &LogDocument::counter_changed, this, &OverviewCommand::follow_later);
    connect(&document, &LogDocument::board_names_changed, this, &OverviewCommand::follow_later);
    connect(&document, &LogDocument::busy_changed, this, &OverviewCommand::follow_later);
    connect(&document.displayed(), &BoundRecord::Reposition, this, &OverviewCommand::follow_later);
    connect(&document, &LogDocument::database_closing, this, &OverviewCommand::database_closing);
    item->setEnabled(document.session().is_open());
}

OverviewCommand::~OverviewCommand() = default;

OverviewWindow* OverviewCommand::window() const { return m_window; }

void OverviewCommand::menu_overview_click() {
    LogDocument& document = m_host.document;
    if (!document.session().is_open()) return;
    MdiHost* main = m_host.host;
    if (!m_window) {
        m_window = new OverviewWindow(document.prompts());
        connect(m_window, &OverviewWindow::messages_requested, this,
                &OverviewCommand::show_messages);
        if (main) {
            QMdiArea* area = main->mdi_area();
            QMdiSubWindow* frame = area->addSubWindow(m_window);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            const QSize room = area->viewport()->size();
            frame->resize(room.width() * 4 / 5, room.height() * 4 / 5);
            frame->move((room.width() - frame->width()) / 2, (room.height() - frame->height()) / 2);
            // Back in front: changes made meanwhile by another program are counted.
            connect(area, &QMdiArea::subWindowActivated, m_window,
                    [this, frame](QMdiSubWindow* active) {
                        if (active == frame) follow_database();
                    });
        } else {
            m_window->setAttribute(Qt::WA_DeleteOnClose);
            m_window->resize(900, 560);
        }
        m_counted_path.clear();
        m_counted_stamp.reset();
    }
    QWidget* frame = main ? m_window->parentWidget() : m_window.data();
    frame->show();
    if (main) main->mdi_area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(frame));
    follow_database();
}

void OverviewCommand::follow_later() {
    // The signals come in the middle of the commands (a close announces itself before the
    // database goes): the state is looked at once they are done, and once for many signals.
    if (m_follow_pending) return;
    m_follow_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_follow_pending = false;
        follow_database();
    });
}

void OverviewCommand::follow_database() {
    LogDocument& document = m_host.document;
    Database* log_db = document.session().log_db.get();
    m_host.menus.action(Command::menu_overview)->setEnabled(log_db != nullptr);
    if (!m_window) return;
    if (!log_db) {
        m_reader.cancel();
        m_counted_path.clear();
        m_counted_stamp.reset();
        m_window->show_empty(no_database_line);
        return;
    }
    // A long operation is still writing: its end brings the count.
    if (document.is_busy()) return;
    Database::ChangeStamp stamp;
    try {
        stamp = log_db->change_stamp();
    } catch (const EngineError&) {
        return;  // the file fails the window's own connection: the Log window tells
    }
    if (log_db->path() == m_counted_path && m_counted_stamp == stamp) return;
    m_counted_path = log_db->path();
    m_counted_stamp = stamp;
    count();
}

void OverviewCommand::count() {
    // A redraw keeps the chart the user is looking at until the new one is ready.
    if (m_window->overview())
        m_window->show_status(counting_line);
    else
        m_window->show_empty(counting_line);
    QPointer<OverviewWindow> window = m_window;
    m_reader.start(
        m_counted_path,
        [this, window](Database& db) -> BackgroundReader::Delivery {
            auto overview = std::make_shared<ArchiveOverview>(read_archive_overview(db));
            return [this, window, overview] {
                if (!window) return;
                window->show_overview(*overview);
                emit overview_drawn();
            };
        },
        [this, window](const EngineError& error) {
            // Counted again at the next change, or when the window comes forward.
            m_counted_stamp.reset();
            if (window)
                window->show_empty(QStringLiteral("集計できませんでした。") + error.description());
        });
}

void OverviewCommand::database_closing() {
    // The reader lets the file go before it is closed, compacted or deleted.
    m_reader.cancel();
    m_counted_path.clear();
    m_counted_stamp.reset();
    follow_later();
}

void OverviewCommand::show_messages(size_t board, const QString& month) {
    LogDocument& document = m_host.document;
    Recordset* log_rs = document.session().log_rs.get();
    if (!m_window || !m_window->overview() || !log_rs || document.is_busy()) return;
    const ArchiveOverview& overview = *m_window->overview();
    if (board >= overview.boards.size()) return;
    // An edit typed before the click goes into its record before the set is replaced.
    if (!document.store_edits()) return;
    LogWindowState& state = document.window_state();
    const QString sort = sort_expression(document.current_sort_key(), state.sort_direction());
    {
        WaitCursor wait;
        LogDocument::Busy busy(document);
        try {
            std::unique_ptr<Recordset> displayed =
                open_filtered(*log_rs, board_month_filter(overview.boards[board], month), sort);
            state.set_current_sort(log_rs->sort());
            document.displayed().set_recordset(std::move(displayed));
        } catch (const EngineError& error) {
            document.prompts().message_box(error.description(), box_style::exclamation);
        }
    }
    document.update_record_count();
    if (MdiHost* main = m_host.host)
        main->mdi_area()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(m_host.window.parentWidget()));
}

void install_overview_command(LogWindow& window) { new OverviewCommand(window.command_host()); }

}  // namespace tobrin
