/*
 * Each setter stores a new value and emits its change signal only when the value differs, so
 * assigning the same value again notifies nobody. The sort field, direction and expression share
 * one argument-less sort_changed, so receivers read the getters.
 */
#include "logwin/log_window_state.h"

namespace tobrin {

void LogWindowState::set_full_screen(bool on) {
    if (on == m_full_screen) return;
    m_full_screen = on;
    emit full_screen_changed(on);
}

void LogWindowState::set_tree_built(bool built) {
    if (built == m_tree_built) return;
    m_tree_built = built;
    emit tree_built_changed(built);
}

void LogWindowState::set_sort_field(int field) {
    if (field == m_sort_field) return;
    m_sort_field = field;
    emit sort_changed();
}

void LogWindowState::set_sort_direction(SortDirection direction) {
    if (direction == m_sort_direction) return;
    m_sort_direction = direction;
    emit sort_changed();
}

// The comparison is exact, so a sort that differs only in letter case still counts as a change.
void LogWindowState::set_current_sort(const QString& sort) {
    if (sort == m_current_sort) return;
    m_current_sort = sort;
    emit sort_changed();
}

void LogWindowState::set_splitter_drag(bool dragging) {
    if (dragging == m_splitter_drag) return;
    m_splitter_drag = dragging;
    emit splitter_drag_changed(dragging);
}

void LogWindowState::set_record_count(int64_t count) {
    if (count == m_record_count) return;
    m_record_count = count;
    emit record_count_changed(count);
}

}  // namespace tobrin
