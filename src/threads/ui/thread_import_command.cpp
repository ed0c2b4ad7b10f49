#include "threads/ui/thread_import_command.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "db/log_session.h"
#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/log_window.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/wait_cursor.h"
#include "threads/thread_import.h"

namespace tobrin {

namespace {

const QString command_caption = QStringLiteral("スレッドログの取り込み");

// Problems shown under the summary; the rest are counted.
constexpr int shown_problems = 20;

// The summary, then a line per problem.
QString result_message(const ThreadRun& run, const QStringList& problems) {
    QString text = thread_import_summary(run.counts);
    if (run.stopped) text += QChar(13) + QStringLiteral("中止しました。");
    for (qsizetype i = 0; i < problems.size() && i < shown_problems; ++i)
        text += QChar(13) + problems[i];
    if (problems.size() > shown_problems)
        text += QChar(13) + QStringLiteral("ほか %1 件").arg(problems.size() - shown_problems);
    return text;
}

// Folders as they are, and files that end in ".dat".
QStringList thread_paths(const QStringList& paths) {
    QStringList kept;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir() || info.suffix().compare(QLatin1String("dat"), Qt::CaseInsensitive) == 0)
            kept << path;
    }
    return kept;
}

}  // namespace

ThreadImportCommand::ThreadImportCommand(const LogCommandHost& host)
    : QObject(&host.window), m_host(host), m_action(new QAction(command_caption, this)) {
    m_action->setObjectName(QStringLiteral("menu_thread_import"));
    // Beside the other commands that bring messages in.
    QMenu* edit = host.menus.menu(MenuKey::menu_edit);
    edit->insertAction(host.menus.action(Command::menu_format), m_action);
    connect(m_action, &QAction::triggered, this, &ThreadImportCommand::menu_click);
}

void ThreadImportCommand::menu_click() {
    if (m_host.document.is_busy()) return;
    const QStringList chosen = ask_files_or_folder(&m_host.window, command_caption,
                                                   QStringLiteral("スレッドログ (*.dat)"));
    if (!chosen.isEmpty()) import_paths(chosen);
}

void ThreadImportCommand::import_paths(const QStringList& paths) {
    LogDocument& document = m_host.document;
    if (document.is_busy()) return;
    const QStringList threads = thread_paths(paths);
    if (threads.isEmpty()) return;
    LogSession& session = document.session();
    Prompts& prompts = document.prompts();
    if (!session.is_open()) {
        prompts.message_box(QStringLiteral("データが開かれていません。"));
        return;
    }
    // An edit typed before the command goes into its record before the set is read afresh.
    if (!document.store_edits()) return;

    ThreadRun run;
    QStringList problems;
    {
        WaitCursor wait;
        LogDocument::Busy busy(document);
        const ThreadSources sources = find_thread_files(threads);
        for (const QString& missing : sources.missing)
            problems << missing + QStringLiteral(": ファイルもフォルダもありません");
        try {
            run = import_threads(
                *session.log_db, sources.files, document.progress(),
                [&problems](const ThreadFileOutcome& file) { problems << file.problems; });
        } catch (const EngineError& error) {
            prompts.message_box(error.description(), box_style::exclamation);
            return;
        }
        run.counts.errors += sources.missing.size();
    }
    // New boards join the board selector; new messages the displayed set.
    document.load_formats();
    if (run.counts.stored > 0) document.refresh_displayed_set();
    prompts.message_box(result_message(run, problems),
                        run.failed() ? box_style::exclamation : box_style::ok);
}

void install_thread_import(LogWindow& window) {
    auto* command = new ThreadImportCommand(window.command_host());
    QObject::connect(&window, &LogWindow::paths_dropped, command,
                     &ThreadImportCommand::import_paths);
}

}  // namespace tobrin
