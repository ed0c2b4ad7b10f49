#pragma once
// The navigation control of the old forms: first / previous / next / last buttons around a
// caption, holding a record set and the line edits (and hidden labels) bound to its fields by
// name. Bound controls show the current record after every move; what the user (or the
// program) changed in them is written back with Edit and Update before the control leaves
// the record.
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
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
    // The table the program opens the control's record set over.
    QString record_source() const { return m_record_source; }
    void set_record_source(const QString& table) { m_record_source = table; }

    QString caption() const { return m_caption; }
    void set_caption(const QString& caption);

    // The record set the control shows; null when it holds none.
    Recordset* recordset() const { return m_recordset.get(); }
    // Takes a new record set (null for none). Edits still open on the old one are saved
    // first (replacing_recordset, then the bound boxes), then recordset_changed and
    // Reposition are emitted. Null goes in when the database closes.
    void set_recordset(std::unique_ptr<Recordset> recordset);

    // Binds a box to a field (letter case ignored). A read-only box is shown, never saved.
    void bind(QLineEdit* box, const QString& field);
    // Binds a label's caption to a field: the program sets the caption, and a caption that
    // differs from the one shown is written back like a changed box.
    void bind(QLabel* label, const QString& field);
    // The bound controls in the order they were bound.
    QList<QWidget*> bound_controls() const;
    // The text of a bound box or the caption of a bound label; "" for other widgets.
    static QString bound_text(const QWidget* control);
    static void set_bound_text(QWidget* control, const QString& text);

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
    // Any other change of the current record (adding, deleting), run like a move: the
    // bound controls are saved first, shown and Reposition emitted after. An EngineError
    // thrown by `action` is reported through move_failed.
    bool move_with(const std::function<void(Recordset&)>& action);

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
    // A new record set (or none) is about to replace the one held: whoever edits the old
    // set's records (an open cell editor) writes them now, while the set is there.
    void replacing_recordset();
    // A new record set was given (before the Reposition that follows).
    void recordset_changed();
    // The control is about to leave the current record (a move or a new record set).
    void leaving_record();
    // Writing the bound boxes back failed: the engine's number and description.
    void Error(int number, const QString& description);
    // Moving to another record failed (a row that cannot be read, say): the engine's number
    // and description. Nothing was being saved.
    void move_failed(int number, const QString& description);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Binding {
        QLineEdit* box = nullptr;  // a bound box, or
        QLabel* label = nullptr;   // a bound label
        QString field;
        bool changed = false;
        QString shown;  // a label's caption as the control last set it
    };

    bool is_changed(const Binding& binding) const;

    // Saves, then runs the move; Reposition afterwards.
    template <typename Move>
    bool navigate(Move move);
    void show_current();
    void place_buttons();
    QToolButton* make_button(const QString& name, Qt::ArrowType arrow, bool bar);

    QString m_database_name;
    QString m_record_source = QStringLiteral("ログ");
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
