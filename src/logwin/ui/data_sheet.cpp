#include "logwin/ui/data_sheet.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "app/setting_rec.h"
#include "logwin/column_widths.h"
#include "logwin/log_document.h"
#include "logwin/log_window_layout.h"
#include "logwin/record_set_model.h"
#include "platform/bound_record.h"
#include "platform/engine_error.h"
#include "platform/prompts.h"
#include "platform/storage/recordset.h"
#include "platform/ui/twips.h"

namespace tobrin {

namespace {

const QString body_field = QStringLiteral("内容");

// Width of the record selectors, the narrow column before the first field.
constexpr int record_selector_px = 14;

}  // namespace

// Editors of the sheet's cells: a line for a field, several lines for the body 内容. A
// value the engine refused comes back into a new editor, so the typing is not lost.
class CellDelegate : public QStyledItemDelegate {
  public:
    // Owned by the grid, so the grid never outlives its delegate.
    CellDelegate(DataSheet& sheet, QWidget* grid) : QStyledItemDelegate(grid), m_sheet(sheet) {}

    void set_refused_text(const QModelIndex& index, const QString& text) {
        m_refused_index = index;
        m_refused_text = text;
    }

    // Writes the open editor's text, as leaving it would, and closes it; nothing when no
    // editor is open.
    void commit_and_close() {
        QWidget* editor = m_open_editor;
        if (!editor) return;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = nullptr;
        if (is_body(index)) {
            editor = new QPlainTextEdit(parent);
            editor->setObjectName(QStringLiteral("DBGrid1_body_editor"));
        } else {
            editor = QStyledItemDelegate::createEditor(parent, option, index);
        }
        m_open_editor = editor;
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == m_open_editor) m_open_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override {
        if (!is_body(index)) {
            QStyledItemDelegate::updateEditorGeometry(editor, option, index);
            return;
        }
        // A body needs room for several lines; the editor opens downwards from its cell.
        QRect rect = option.rect;
        rect.setHeight(std::max(rect.height(), option.fontMetrics.lineSpacing() * 8 + 8));
        editor->setGeometry(rect);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (m_refused_index.isValid() && index == m_refused_index) {
            const QByteArray property = editor->metaObject()->userProperty().name();
            editor->setProperty(property.constData(), m_refused_text);
            m_refused_index = QPersistentModelIndex();
            m_refused_text.clear();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        m_sheet.before_cell_write();
        // The write itself may move the record (the record view follows it): the editor
        // being written is not written again meanwhile.
        m_sheet.m_writing_cell = true;
        QStyledItemDelegate::setModelData(editor, model, index);
        m_sheet.m_writing_cell = false;
    }

  private:
    bool is_body(const QModelIndex& index) const {
        return index.model() &&
               index.model()->headerData(index.column(), Qt::Horizontal).toString() == body_field;
    }

    DataSheet& m_sheet;
    mutable QPersistentModelIndex m_refused_index;
    mutable QString m_refused_text;
    mutable QPointer<QWidget> m_open_editor;  // the view opens one editor at a time
};

DataSheet::DataSheet(QWidget& window, LogDocument& document, SettingRec& settings, QMenu& menu_pop)
    : QObject(&window),
      m_record(document.displayed()),
      m_settings(settings),
      m_prompts(document.prompts()),
      m_menu_pop(menu_pop),
      m_dbgrid1(new QTableView(&window)),
      m_model(new RecordSetModel(data_sheet_fields(), this)) {
    m_dbgrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_dbgrid1->hide();
    m_dbgrid1->setModel(m_model);
    m_dbgrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dbgrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dbgrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
    m_dbgrid1->setWordWrap(false);
    m_dbgrid1->setTextElideMode(Qt::ElideRight);
    m_dbgrid1->setSortingEnabled(false);

    // Millions of rows: every row as high as the font, never measured one by one.
    QHeaderView* rows = m_dbgrid1->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setFixedWidth(record_selector_px);
    QHeaderView* columns = m_dbgrid1->horizontalHeader();
    columns->setSectionsMovable(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setMinimumSectionSize(1);
    columns->setStretchLastSection(false);
    // Fitting a column to its contents (a double click on its edge) measures the rows on
    // screen only, not a thousand rows read for it.
    columns->setResizeContentsPrecision(0);
    set_font(m_dbgrid1->font());

    m_delegate = new CellDelegate(*this, m_dbgrid1);
    m_dbgrid1->setItemDelegate(m_delegate);

    connect(columns, &QHeaderView::sectionResized, this,
            [this](int column, int, int new_size) { column_resized(column, new_size); });
    connect(m_dbgrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) current_row_changed(current.row());
            });
    connect(m_model, &RecordSetModel::row_written, this, &DataSheet::row_written);
    connect(m_model, &RecordSetModel::write_refused, this, &DataSheet::write_refused);

    // A new set resets the model, which would drop an open editor unwritten; a move or a
    // command takes the open editor's text into its record first.
    connect(&m_record, &BoundRecord::replacing_recordset, this, &DataSheet::commit_open_editor);
    connect(&document, &LogDocument::committing_cell_edit, this, &DataSheet::commit_open_editor);
    connect(&m_record, &BoundRecord::recordset_changed, this, [this] {
        if (m_live) m_model->set_recordset(m_record.recordset());
    });
    connect(&m_record, &BoundRecord::Reposition, this, &DataSheet::follow_current_record);
    // The sheet shows what is stored: a body stored from the body box or replaced.
    for (auto written : {&LogDocument::body_stored, &LogDocument::shown_record_written})
        connect(&document, written, this, [this] {
            if (m_live) m_model->refresh();
        });
    // The document owns the record set: the sheet lets go of it when the document goes.
    connect(&m_record, &QObject::destroyed, this, [this] { m_model->set_recordset(nullptr); });
    document.set_selection_reader([this] { return selected_bookmarks(); });

    m_dbgrid1->installEventFilter(this);
    m_dbgrid1->viewport()->installEventFilter(this);
}

DataSheet::~DataSheet() = default;

void DataSheet::apply_layout(const LogWindowLayout& layout) {
    set_geometry_twips(m_dbgrid1, layout.dbgrid1);
}

void DataSheet::apply_column_widths() {
    const double dpi = twips_dpi(m_dbgrid1);
    const auto& saved = m_settings.DBGlidwidth;
    m_applying_widths = true;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const QString caption = m_model->headerData(i, Qt::Horizontal).toString();
        const int32_t slot = i < static_cast<int>(saved.size()) ? saved[i] : unsaved_column_width;
        const ColumnWidth width = column_width(caption, slot);
        m_model->set_column_locked(i, width.locked);
        m_dbgrid1->setColumnHidden(i, width.hidden);
        if (!width.hidden) m_dbgrid1->setColumnWidth(i, twips_to_pixels(width.twips, dpi));
    }
    m_applying_widths = false;
}

void DataSheet::column_resized(int column, int new_size) {
    if (m_applying_widths) return;
    auto& saved = m_settings.DBGlidwidth;
    if (column < 0 || column >= static_cast<int>(saved.size())) return;
    const double dpi = twips_dpi(m_dbgrid1);
    const double twips = pixels_to_twips(new_size, dpi);
    const int32_t kept = resized_column_width(twips);
    if (kept > twips) {
        // Narrower than the least width: the column springs back to it.
        m_applying_widths = true;
        m_dbgrid1->setColumnWidth(column, twips_to_pixels(kept, dpi));
        m_applying_widths = false;
    }
    saved[column] = kept;
}

void DataSheet::set_font(const QFont& font) {
    m_dbgrid1->setFont(font);
    const QFontMetrics metrics(font);
    m_dbgrid1->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
}

void DataSheet::set_live(bool live) {
    if (live == m_live) return;
    if (!live) commit_open_editor();
    m_live = live;
    // A hidden sheet lets go of the rows, so a re-sort or a search does not pay for it.
    m_model->set_recordset(live ? m_record.recordset() : nullptr);
    if (live) show_current_row();
}

void DataSheet::follow_current_record() {
    if (!m_live) return;
    // The record just left may have been written by the record view.
    m_model->refresh();
    show_current_row();
}

void DataSheet::show_current_row() {
    if (!m_live) return;
    const Recordset* displayed = m_record.recordset();
    int64_t position = -1;
    try {
        if (displayed) position = displayed->absolute_position();
    } catch (const EngineError&) {
    }
    const QModelIndex current = m_dbgrid1->currentIndex();
    QModelIndex index;
    if (position >= 0 && position < m_model->rowCount())
        index =
            m_model->index(static_cast<int>(position), current.isValid() ? current.column() : 1);
    if (index == current) return;
    // The current row only: the selection stays the user's.
    m_syncing = true;
    m_dbgrid1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_syncing = false;
    if (index.isValid()) m_dbgrid1->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void DataSheet::current_row_changed(int row) {
    if (m_syncing || !m_live) return;
    const Recordset* displayed = m_record.recordset();
    try {
        if (!displayed || displayed->absolute_position() == row) return;
    } catch (const EngineError&) {
        return;
    }
    if (!m_record.move_from_first(row)) {
        // The record could not be left (its edit was refused): the sheet goes back to it
        // once the click that moved it is done.
        QTimer::singleShot(0, this, [this] { show_current_row(); });
    }
}

void DataSheet::commit_open_editor() {
    if (m_writing_cell) return;
    m_set_going = true;
    m_delegate->commit_and_close();
    m_set_going = false;
}

void DataSheet::before_cell_write() {
    // Edits typed into the header boxes go into the record before the cell's value does.
    m_record.update_record();
}

void DataSheet::row_written(int row) {
    // The set is going: the record view shows the next one soon enough.
    if (m_set_going) return;
    const Recordset* displayed = m_record.recordset();
    try {
        if (!displayed || displayed->absolute_position() != row) return;
    } catch (const EngineError&) {
        return;
    }
    // The record view shows the current record again, as written.
    m_record.move_from_first(row);
}

void DataSheet::write_refused(int row, const QString& field, const QString& text, int,
                              const QString& description) {
    const QString message =
        QStringLiteral("「%1」に入力した値を保存できませんでした。").arg(field) + QChar(13) +
        description + QChar(13) +
        QStringLiteral("レコードは変更されていません。値を直して入力し直してください。");
    if (m_set_going) {
        // The editor cannot be given back to a set that is going (or a window that is
        // closing): told now. The commit removed the editor's focus handling meanwhile.
        m_prompts.message_box(message, box_style::exclamation);
        return;
    }
    const QPersistentModelIndex index(m_model->index(row, m_model->fields().indexOf(field)));
    // After the editor has closed: a message box inside the commit would take the focus
    // from the editor and commit it again.
    QTimer::singleShot(0, this, [this, index, text, message] {
        m_prompts.message_box(message, box_style::exclamation);
        if (!index.isValid() || !m_live) return;
        m_dbgrid1->setCurrentIndex(index);
        m_delegate->set_refused_text(index, text);
        m_dbgrid1->edit(index);
    });
}

QList<int> DataSheet::selected_rows() const {
    QList<int> rows;
    if (!m_live) return rows;
    QSet<int> seen;
    for (const QItemSelectionRange& range : m_dbgrid1->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (!seen.contains(row)) {
                seen.insert(row);
                rows.append(row);
            }
    return rows;
}

int DataSheet::selected_row_count() const {
    if (!m_live) return 0;
    int count = 0;
    for (const QItemSelectionRange& range : m_dbgrid1->selectionModel()->selection())
        count += range.height();
    return count;
}

std::vector<Bookmark> DataSheet::selected_bookmarks() const {
    std::vector<Bookmark> bookmarks;
    for (int row : selected_rows()) {
        const Bookmark bookmark = m_model->bookmark_at(row);
        if (bookmark >= 0) bookmarks.push_back(bookmark);
    }
    return bookmarks;
}

bool DataSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_dbgrid1) {
        // The sheet's own visibility, whatever the window's.
        if (event->type() == QEvent::ShowToParent) set_live(true);
        if (event->type() == QEvent::HideToParent) set_live(false);
    } else if (watched == m_dbgrid1->viewport()) {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) return false;
        // The right button selects nothing and moves nothing: the menu acts on the rows
        // the user selected, and appears only when there are some.
        if (type == QEvent::MouseButtonRelease && selected_row_count() > 0)
            m_menu_pop.popup(mouse->globalPosition().toPoint());
        return true;
    }
    return false;
}

}  // namespace tobrin
