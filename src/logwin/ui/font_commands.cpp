/*
 * Connects the font-size commands and the font dialog command to the fonts of the record view's
 * body box and the data sheet. Each command goes through set_font_size, which sets the menu's
 * check marks, and then through apply, which runs one change on a copy of each widget's current
 * font and sets the copy back, so both widgets keep their other font properties. Point sizes come
 * from the large, mid and small values of the app state, by way of font_size_for.
 */
#include "logwin/ui/font_commands.h"

#include <QAction>
#include <QFontDialog>
#include <QTableView>
#include <QTextEdit>

#include "app/app_state.h"
#include "logwin/font_sizes.h"
#include "logwin/ui/data_sheet.h"
#include "logwin/ui/log_menus.h"
#include "logwin/ui/record_view.h"

namespace tobrin {

FontCommands::FontCommands(LogMenus& menus, const AppState& state, RecordView& record_view,
                           DataSheet& data_sheet, QWidget* dialog_parent)
    : QObject(&menus),
      m_menus(menus),
      m_state(state),
      m_record_view(record_view),
      m_data_sheet(data_sheet) {
    for (const FontSizeCommand& command : font_size_commands()) {
        const int choice = command.choice;
        connect_click(menus.action(command.menu), [this, choice] { set_font_size(choice); });
    }
    connect_click(menus.action(Command::menu_font), [this] { menu_font_click(); });
    // A cancelled dialog gives nullopt, and menu_font_click then leaves both fonts as they are.
    m_font_dialog = [dialog_parent](const QFont& preset) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, preset, dialog_parent);
        if (!ok) return std::nullopt;
        return font;
    };
}

// All size checks are cleared first; menu_font is checked only for the dialog choice. When
// font_size_for gives no size, only the check marks change and no font is touched.
void FontCommands::set_font_size(int choice) {
    LogMenus& menus = m_menus;
    for (const FontSizeCommand& command : font_size_commands())
        menus.action(command.menu)->setChecked(false);
    menus.action(Command::menu_font)->setChecked(choice == font_choice::dialog);
    const AppState& state = m_state;
    const std::optional<int> size =
        font_size_for(choice, state.font_large, state.font_mid, state.font_small);
    if (!size) return;
    for (const FontSizeCommand& command : font_size_commands())
        if (command.choice == choice) menus.action(command.menu)->setChecked(true);
    apply([size = *size](QFont& font) { font.setPointSize(size); });
}

void FontCommands::menu_font_click() {
    set_font_size(font_choice::dialog);
    const QTextEdit* body = m_record_view.rich_text_box1();
    // The selection's own properties over the box's font.
    const QFont preset = body->currentCharFormat().font().resolve(body->font());
    const std::optional<QFont> chosen = m_font_dialog(preset);
    if (!chosen) return;
    // Only family, size, bold and italic are taken from the dialog. The family list is copied only
    // when it is not empty, so an empty list does not undo the family just set.
    apply([&chosen](QFont& font) {
        font.setFamily(chosen->family());
        if (!chosen->families().isEmpty()) font.setFamilies(chosen->families());
        font.setPointSizeF(chosen->pointSizeF());
        font.setBold(chosen->bold());
        font.setItalic(chosen->italic());
    });
}

// The body box's font is set directly, while the sheet's goes through set_font so its rows follow
// the new height.
void FontCommands::apply(const std::function<void(QFont&)>& change) {
    QTextEdit* body = m_record_view.rich_text_box1();
    QFont body_font = body->font();
    change(body_font);
    body->setFont(body_font);
    DataSheet& sheet = m_data_sheet;
    QFont grid_font = sheet.dbgrid1()->font();
    change(grid_font);
    sheet.set_font(grid_font);
}

}  // namespace tobrin
