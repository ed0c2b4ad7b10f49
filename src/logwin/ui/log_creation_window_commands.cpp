/*
 * Connects the three log-creation items to handlers that all go through run. run refuses while the
 * document is busy and requires an open database with its format and name sets. It then stores
 * pending edits and keeps the document busy while the logmake function works on a context of the
 * database, the two sets, the prompts, the progress panel and today's date. Each handler emits
 * messages_stored only when something was stored. The continuous run also lists, in one box, the
 * files that had a problem.
 */
#include "logwin/ui/log_creation_window_commands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "app/app_state.h"
#include "db/log_session.h"
#include "logmake/log_creation_commands.h"
#include "logwin/log_document.h"
#include "logwin/ui/log_menus.h"
#include "platform/prompts.h"

namespace tobrin {

namespace {

const QString no_database_message = QStringLiteral("データが開かれていません。");

// Files of the transfer folder that something went wrong with, one line each.
QString kept_files_message(const ContinuousResult& run) {
    // Each line ends in a carriage return (QChar 13); files with an empty problem are left out, so
    // an empty result means that no file had a problem.
    QString lines;
    for (const ContinuousFile& file : run.files)
        if (!file.problem.isEmpty())
            lines += file.path + QStringLiteral("　") + file.problem + QChar(13);
    return lines;
}

}  // namespace

LogCreationWindowCommands::LogCreationWindowCommands(LogMenus& menus, LogDocument& document)
    : QObject(&menus), m_document(document), m_state(document.app_state()) {
    connect_click(menus.action(Command::menu_log), [this] { menu_log_click(); });
    connect_click(menus.action(Command::menu_log2), [this] { menu_log2_click(); });
    connect_click(menus.action(Command::menu_renzoku), [this] { menu_renzoku_click(); });
}

std::optional<QString> LogCreationWindowCommands::clipboard_text() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // No clipboard, no MIME data and data without text all give nullopt rather than an empty
    // string.
    if (!data || !data->hasText()) return std::nullopt;
    return data->text();
}

void LogCreationWindowCommands::run(const std::function<void(LogCreationContext&)>& command) {
    // Returns without a message, so a command chosen during another's work is dropped.
    if (m_document.is_busy()) return;
    LogSession& session = m_document.session();
    Prompts& prompts = m_document.prompts();
    if (!session.is_open() || !session.format_rs || !session.name_rs) {
        prompts.message_box(no_database_message);
        return;
    }
    // An edit typed before the command goes into its record before the set is read afresh.
    if (!m_document.store_edits()) return;
    // The Busy object spans the command's whole run, so is_busy is true throughout and other
    // entries, such as the idle index upkeep, stay out.
    LogDocument::Busy busy(m_document);
    LogCreationContext context{*session.log_db, *session.format_rs,    *session.name_rs,
                               prompts,         m_document.progress(), today()};
    command(context);
}

void LogCreationWindowCommands::menu_log_click() {
    run([this](LogCreationContext& context) {
        const MakeLogResult result = log_create(context, m_state.base_date, clipboard_text());
        if (result.stored > 0) emit messages_stored();
    });
}

void LogCreationWindowCommands::menu_log2_click() {
    run([this](LogCreationContext& context) {
        const std::optional<MakeLogResult> result =
            log_create_with_base_date(context, m_state.base_date, &clipboard_text);
        // No result counts as nothing stored.
        if (result && result->stored > 0) emit messages_stored();
    });
}

void LogCreationWindowCommands::menu_renzoku_click() {
    run([this](LogCreationContext& context) {
        AppState& state = m_state;
        const ContinuousResult run = continuous_processing(
            context, state.base_date, state.setting_rec.TensouHld, {}, [](const QString& text) {
                // Each file's text passes through the clipboard, as a pasted capture would.
                if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
            });
        // The refresh is asked for before the problem box, so the set is already renewed while the
        // box waits.
        if (run.refresh()) emit messages_stored();
        const QString problems = kept_files_message(run);
        if (!problems.isEmpty()) m_document.prompts().message_box(problems, box_style::exclamation);
    });
}

}  // namespace tobrin
