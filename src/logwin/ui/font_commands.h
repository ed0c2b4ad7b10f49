#pragma once
// The font of the body box and the data sheet: the three sizes 大 / 中 / 少 (menu_large,
// menu_mid, menu_small; toolbar "big", "midle", "small") and the font dialog menu_font.
// Neither the size nor a chosen font is kept between runs.
#include <QFont>
#include <QObject>
#include <functional>
#include <optional>

class QWidget;

namespace tobrin {

class DataSheet;
class LogMenus;
class RecordView;
struct AppState;

class FontCommands : public QObject {
    Q_OBJECT
  public:
    // The sizes come from state; the font dialog opens over dialog_parent.
    FontCommands(LogMenus& menus, const AppState& state, RecordView& record_view,
                 DataSheet& data_sheet, QWidget* dialog_parent);

    // 0 = a font chosen in the dialog (only the marks change), 1 large, 2 middle, 3 small:
    // releases every size button, unchecks the four items, then marks the choice and sets
    // its size on the body box and the data sheet, keeping their font's name and style.
    void set_font_size(int choice);

    // The font dialog: marks menu_font first (so a cancel leaves it marked and no size
    // pressed), presets the dialog from the body box's selection, and applies the chosen
    // name, size, bold and italic to the body box and the data sheet.
    void menu_font_click();

    // The dialog itself: given the preset, the chosen font or nothing when cancelled.
    // A real font dialog unless a test sets its own.
    using FontDialog = std::function<std::optional<QFont>(const QFont& preset)>;
    void set_font_dialog(FontDialog dialog) { m_font_dialog = std::move(dialog); }

  private:
    void apply(const std::function<void(QFont&)>& change);

    LogMenus& m_menus;
    const AppState& m_state;
    RecordView& m_record_view;
    DataSheet& m_data_sheet;
    FontDialog m_font_dialog;
};

}  // namespace tobrin
