#pragma once
// The navigation control of the old forms: first / previous / next / last buttons around a
// caption over a BoundRecord (its own, or one its owner keeps), and the line edits (and
// hidden labels) bound to the record's fields by name. Bound controls show the current record
// after every move; what the user (or the program) changed in them is an edit of the record
// they show, written back with Edit and Update before the control leaves the record.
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

class BoundRecord;
class Recordset;

class DataControl : public QWidget {
    Q_OBJECT
  public:
    // Over a record of its own.
    explicit DataControl(QWidget* parent = nullptr);
    // Over record, which outlives the control.
    DataControl(BoundRecord& record, QWidget* parent);
    ~DataControl() override;

    // The record set and its current record; its signals tell of moves and failures, the
    // bound controls showing the record before anyone else hears of it.
    BoundRecord& record() const { return *m_record; }

    // The open database's path; "" when none. Held for the program's use only.
    QString database_name() const { return m_database_name; }
    void set_database_name(const QString& path) { m_database_name = path; }
    // The table the program opens the control's record set over.
    QString record_source() const { return m_record_source; }
    void set_record_source(const QString& table) { m_record_source = table; }

    QString caption() const { return m_caption; }
    void set_caption(const QString& caption);

    // The record's set, and its moves (BoundRecord says how each behaves).
    Recordset* recordset() const;
    void set_recordset(std::unique_ptr<Recordset> recordset);
    bool move_first();
    bool move_previous();
    bool move_next();
    bool move_last();
    bool move_from_first(int64_t rows);
    // A 0-based position (the data sheet's row); past either end as move_from_first.
    bool move_to(int64_t position) { return move_from_first(position); }
    bool move_with(const std::function<void(Recordset&)>& action);
    // Writes the changed bound controls into the shown record.
    bool update_record();
    // Shows the current record in the bound controls again, dropping their changes.
    void refresh_bound();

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

  signals:
    // A press on the control, before its button acts.
    void MouseDown();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Binding {
        QLineEdit* box = nullptr;  // a bound box, or
        QLabel* label = nullptr;   // a bound label
        QString field;
        QString shown;  // a label's caption as the control last set it
    };

    void follow_record();
    // Labels are set by the program without a signal: their changes are edits when the
    // record is written.
    void give_label_edits();
    void show_record();
    void place_buttons();
    QToolButton* make_button(const QString& name, Qt::ArrowType arrow, bool bar);

    std::unique_ptr<BoundRecord> m_own_record;
    BoundRecord* m_record;
    QString m_database_name;
    QString m_record_source = QStringLiteral("ログ");
    QString m_caption;
    std::vector<Binding> m_bindings;
    bool m_loading = false;  // the control itself is filling the boxes
    QToolButton* m_first;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_last;
};

}  // namespace tobrin
