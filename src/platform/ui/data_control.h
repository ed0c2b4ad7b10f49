#pragma once
// The navigation control of the old forms: first / previous / next / last buttons around a
// caption, holding a record set and the line edits bound to its fields by name. Bound boxes
// show the current record after every move; what the user (or the program) changed in them
// is written back with Edit and Update before the control leaves the record.
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QLineEdit;
class QToolButton;

namespace tobrin {

class Recordset;

class DataControl : public QWidget {
    Q_OBJECT
  public:
    explicit DataControl(QWidget* parent = nullptr);
    ~DataControl() override;

    // The open database's path; "" when none. Held for the program's use only.
    QString database_name() const { return m_database_name; }
    void set_database_name(const QString& path) { m_database_name = path; }
    QString record_source() const { return QStringLiteral("ログ"); }

    QString caption() const { return m_caption; }
    void set_caption(const QString& caption);

    // The record set the control shows; null when it holds none.
    Recordset* recordset() const { return m_recordset.get(); }
    // Takes a new record set (null for none): the bound boxes of the old one are saved
    // first, then recordset_changed and Reposition are emitted.
    void set_recordset(std::unique_ptr<Recordset> recordset);

    // Binds a box to a field (letter case ignored). A read-only box is shown, never saved.
    void bind(QLineEdit* box, const QString& field);

    // The four buttons' moves. Past either end the control stays on the last or first
    // record, as the old control did. False when a bound box could not be saved (the
    // control then stays on the record and reports through error).
    bool move_first();
    bool move_previous();
    bool move_next();
    bool move_last();
    // The first record, then `rows` records on from it; past either end there is no
    // current record (the counter jump).
    bool move_from_first(int64_t rows);
    // A 0-based position (the data sheet's row); past either end as move_from_first.
    bool move_to(int64_t position);

    // Writes the changed bound boxes into the current record (Edit, values, Update).
    // True when there was nothing to write or the write succeeded.
    bool update_record();
    // Shows the current record in the bound boxes again, dropping their changes.
    void refresh_bound();

  signals:
    // The current record changed, or a new record set came (also when it stayed put at an
    // end).
    void Reposition();
    // A press on the control, before its button acts.
    void MouseDown();
    // A new record set was given (before the Reposition that follows).
    void recordset_changed();
    // The control is about to leave the current record (a move or a new record set).
    void leaving_record();
    // Writing the bound boxes back failed: the engine's number and description.
    void Error(int number, const QString& description);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Binding {
        QLineEdit* box;
        QString field;
        bool changed = false;
    };

    // Saves, then runs the move; Reposition afterwards.
    template <typename Move>
    bool navigate(Move move);
    void show_current();
    void place_buttons();
    QToolButton* make_button(const QString& name, Qt::ArrowType arrow, bool bar);

    QString m_database_name;
    QString m_caption;
    std::unique_ptr<Recordset> m_recordset;
    std::vector<Binding> m_bindings;
    bool m_loading = false;  // the control itself is filling the boxes
    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
};

}  // namespace tobrin
