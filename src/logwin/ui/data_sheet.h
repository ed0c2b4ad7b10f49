#pragma once
// The data sheet DBGrid1 of the Log window: the displayed set as a table in the body box's
// place, its column widths and its context menu.
//
// The sheet shows the record set of the navigation control Data1 and follows its current
// record; choosing a row makes that record current, so the record view follows the sheet.
// Selected rows are only those the user selected (the context menu's commands act on
// them); the current record moving selects nothing. While the sheet is hidden it holds no
// rows at all.
#include <QList>
#include <QObject>
#include <cstdint>
#include <vector>

#include "platform/storage/recordset.h"

class QFont;
class QMenu;
class QTableView;
class QWidget;

namespace tobrin {

class BoundRecord;
class LogDocument;
class Prompts;
class RecordSetModel;
class CellDelegate;
struct LogWindowLayout;
struct SettingRec;

class DataSheet : public QObject {
    Q_OBJECT
  public:
    // The sheet is placed on window and shows the document's displayed set; the column
    // widths are kept in settings; menu_pop is its context menu.
    DataSheet(QWidget& window, LogDocument& document, SettingRec& settings, QMenu& menu_pop);
    ~DataSheet() override;

    QTableView* dbgrid1() const { return m_dbgrid1; }
    RecordSetModel& model() const { return *m_model; }

    void apply_layout(const LogWindowLayout& layout);

    // Step of the Activate handler: each column's width from SettingRec.DBGlidwidth (the
    // unsaved 1500 gives ID 720 and 内容 8895), ID locked, Flg hidden, others at least 180.
    void apply_column_widths();

    // The sheet's font (the font commands set it); rows take the font's height.
    void set_font(const QFont& font);

    // Rows the user selected in the sheet, in the order they were selected, and the
    // bookmarks (row ids) of their records, for the commands of the context menu. None
    // while the sheet is hidden.
    QList<int> selected_rows() const;
    int selected_row_count() const;
    std::vector<Bookmark> selected_bookmarks() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class CellDelegate;

    void set_live(bool live);
    void follow_current_record();
    void show_current_row();
    void current_row_changed(int row);
    void commit_open_editor();
    void column_resized(int column, int new_size);
    void before_cell_write();
    void row_written(int row);
    void write_refused(int row, const QString& field, const QString& text, int number,
                       const QString& description);

    BoundRecord& m_record;
    SettingRec& m_settings;
    Prompts& m_prompts;
    QMenu& m_menu_pop;
    QTableView* m_dbgrid1;
    RecordSetModel* m_model;
    CellDelegate* m_delegate;
    bool m_live = false;             // the sheet is shown and holds Data1's record set
    bool m_syncing = false;          // the sheet itself is moving its current row
    bool m_set_going = false;        // the open editor is written before its set goes
    bool m_applying_widths = false;  // widths set by the program, not by the user
    bool m_writing_cell = false;     // the open editor's text is being written
};

}  // namespace tobrin
