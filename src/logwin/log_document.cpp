#include "logwin/log_document.h"

#include <algorithm>

#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/text_compare.h"

namespace tobrin {

namespace {

const QString body_field = QStringLiteral("内容");

// Field captions of Option2(0…5); Option2(9) is 内容.
const char* const sort_keys[] = {"ID", "番号", "投稿日", "題名", "投稿者", "フロム"};

}  // namespace

LogDocument::LogDocument(AppState& state, Prompts& prompts, QObject* parent)
    : QObject(parent), m_app_state(state), m_prompts(prompts) {
    // Whatever moves the current record takes the body typed into it along first.
    connect(&m_displayed, &BoundRecord::leaving_record, this, [this] {
        emit committing_cell_edit();
        store_body_edit();
    });
    // A new record shown: a body still pending belongs to a record no longer shown.
    connect(&m_displayed, &BoundRecord::Reposition, this, [this] { m_body_edit.reset(); });
}

LogDocument::~LogDocument() = default;

QString LogDocument::sort_key(int index) {
    if (index >= 0 && index < 6) return QString::fromUtf8(sort_keys[index]);
    // Not body_field: other files' statics are made from this before this file's are.
    return index == 9 ? QStringLiteral("内容") : QString();
}

void LogDocument::load_formats() {
    QStringList sorted = m_session.reload_format_names();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return text_compare(a, b) < 0; });
    m_board_names = QStringList{QString()} + sorted;
    emit board_names_changed(m_board_names);
}

std::vector<Bookmark> LogDocument::selected_bookmarks() const {
    return m_selection_reader ? m_selection_reader() : std::vector<Bookmark>();
}

void LogDocument::set_body_edit(TypedBody typed) {
    m_body_edit = BodyEdit{m_displayed.shown_bookmark(), std::move(typed)};
}

bool LogDocument::write_body(Bookmark record, const QString& stored_text, QString& problem) {
    if (!displayed_set() || record < 0) {
        problem = QStringLiteral("表示中のレコードがありません。");
        return false;
    }
    try {
        m_displayed.write_into(record, {{body_field, stored_text}});
    } catch (const EngineError& error) {
        problem = error.description();
        return false;
    }
    return true;
}

bool LogDocument::store_body_edit() {
    if (!m_body_edit) return true;
    const BodyEdit edit = *m_body_edit;
    // Told once: the text stays in the box until the next record is shown.
    m_body_edit.reset();
    const std::optional<QString> text = edit.typed();
    if (!text) return true;  // typed and undone: the record already holds it
    QString problem;
    if (write_body(edit.record, *text, problem)) {
        emit body_stored();
        return true;
    }
    m_prompts.message_box(
        QStringLiteral("内容の変更を保存できませんでした。") + QChar(13) + problem + QChar(13) +
            QStringLiteral("変更した内容は、次のレコードを表示するまで画面に残っています。"),
        box_style::exclamation);
    return false;
}

bool LogDocument::store_edits() {
    emit committing_cell_edit();
    const bool body_stored = store_body_edit();
    return m_displayed.update_record() && body_stored;
}

bool LogDocument::store_body(const QString& stored_text) {
    m_body_edit.reset();
    QString problem;
    if (!write_body(m_displayed.shown_bookmark(), stored_text, problem)) {
        m_prompts.message_box(
            QStringLiteral("内容の変更を保存できませんでした。") + QChar(13) + problem,
            box_style::exclamation);
        return false;
    }
    emit shown_record_written();
    return true;
}

bool LogDocument::walk_displayed(const std::function<void(Recordset&)>& walk) {
    Recordset* displayed = displayed_set();
    if (!displayed || !store_edits()) return false;
    // Nothing can be typed into the boxes while they show a record the set has left.
    Busy busy(*this);
    struct ReturnToShown {
        BoundRecord& record;
        ~ReturnToShown() { record.return_to_shown(); }
    } back{m_displayed};
    walk(*displayed);
    return true;
}

void LogDocument::show_set(std::unique_ptr<Recordset> displayed) {
    m_displayed.set_recordset(std::move(displayed));
    update_record_count();
}

void LogDocument::show_displayed_set() {
    if (!m_session.log_rs) return;
    try {
        m_displayed.set_recordset(m_session.log_rs->open_recordset());
    } catch (const EngineError& error) {
        m_prompts.message_box(error.description(), box_style::exclamation);
    }
}

void LogDocument::refresh_displayed_set() {
    if (!m_session.is_open()) return;
    try {
        m_session.reopen_log_rs(m_window_state.current_sort());
        std::unique_ptr<Recordset> displayed = m_session.log_rs->open_recordset();
        if (displayed->record_count() > 0 &&
            m_window_state.sort_direction() == SortDirection::ascending)
            displayed->move_last();
        m_displayed.set_recordset(std::move(displayed));
    } catch (const EngineError& error) {
        m_prompts.message_box(error.description(), box_style::exclamation);
    }
    update_record_count();
}

void LogDocument::update_record_count() {
    int64_t position = -1;
    int64_t count = 0;
    if (m_session.log_rs) {
        try {
            std::unique_ptr<Recordset> copy = m_session.log_rs->open_recordset();
            if (copy->record_count() > 0) {
                copy->move_last();
                const Recordset* displayed = displayed_set();
                position = displayed ? displayed->absolute_position() : -1;
            }
            count = copy->record_count();
            copy->close();
        } catch (const EngineError&) {
            // The counter shows what could be counted.
        }
    }
    m_window_state.set_record_count(count);
    emit counter_changed(position + 1, count);
}

void LogDocument::close_database() {
    emit database_closing();
    // An edit still in the body box, the header boxes or a cell goes into its record first.
    store_edits();
    m_displayed.set_recordset(nullptr);
    m_session.close();
}

void LogDocument::report_failure(const QString& description) {
    m_prompts.message_box(description, box_style::exclamation);
    Recordset* log_rs = m_session.log_rs.get();
    if (!log_rs) return;
    try {
        log_rs->requery();
        show_set(log_rs->open_recordset());
    } catch (const EngineError&) {
        // The database itself fails; the window keeps what it shows.
    }
}

LogDocument::Busy::Busy(LogDocument& document) : m_document(document) {
    if (m_document.m_busy++ == 0) emit m_document.busy_changed(true);
}

LogDocument::Busy::~Busy() {
    if (--m_document.m_busy == 0) emit m_document.busy_changed(false);
}

}  // namespace tobrin
