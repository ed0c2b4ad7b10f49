#pragma once
// The Log window's own state: what its commands and regions read and change. Each change
// goes through a method that tells of it, so a region follows the state instead of keeping
// a copy; a region is given this object only when it reads or changes the state.
#include <QObject>
#include <QString>
#include <cstdint>

#include "logwin/sort_order.h"

namespace tobrin {

class LogWindowState : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // The full-screen command has maximised the main window.
    bool full_screen() const { return m_full_screen; }
    void set_full_screen(bool on);

    // The folder tree is built; false has the next Activate build it again.
    bool tree_built() const { return m_tree_built; }
    void set_tree_built(bool built);

    // The sort of the displayed set: the key is the caption of Option2(sort_field) (0 = ID),
    // current_sort the expression last applied to the base set ("" when none).
    int sort_field() const { return m_sort_field; }
    SortDirection sort_direction() const { return m_sort_direction; }
    const QString& current_sort() const { return m_current_sort; }
    void set_sort_field(int field);
    void set_sort_direction(SortDirection direction);
    void set_current_sort(const QString& sort);

    // The tree's edge is being dragged.
    bool splitter_drag() const { return m_splitter_drag; }
    void set_splitter_drag(bool dragging);

    // The displayed set's size as update_record_count last counted it.
    int64_t record_count() const { return m_record_count; }
    void set_record_count(int64_t count);

  signals:
    void full_screen_changed(bool on);
    void tree_built_changed(bool built);
    void sort_changed();
    void splitter_drag_changed(bool dragging);
    void record_count_changed(int64_t count);

  private:
    bool m_full_screen = false;
    bool m_tree_built = false;
    int m_sort_field = 0;
    SortDirection m_sort_direction = SortDirection::ascending;
    QString m_current_sort;
    bool m_splitter_drag = false;
    int64_t m_record_count = 0;
};

}  // namespace tobrin
