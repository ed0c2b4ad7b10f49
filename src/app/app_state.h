#pragma once
// AppState: the program's shared state, one object for the whole run. Windows reach it;
// logic receives the parts it needs as arguments.
#include <QString>
#include <cstdint>

#include "app/options_record.h"
#include "app/setting_rec.h"

namespace tobrin {

struct AppState {
    SettingRec setting_rec;     // persisted settings: window, tree, columns, history, folders
    OptionRec option_rec;       // display options: result-list fields, colours, numbers
    int current_db_index = -1;  // history slot of the open database, -1 when none
    int stop_flag = 0;          // 1 = the user asked the running long operation to stop
    QString base_date;          // reference date of log creation's year correction; "" = unset
    int editor_mode = 0;        // 1 = the Editor takes the clipboard text when next active
    QString returned_clipboard_text;  // sample text the format editor hands back to the clipboard
    int32_t result_back_color = 0;    // result list background, 0x00BBGGRR
    int32_t result_text_color = 0;    // result list text colour, 0x00BBGGRR
    int font_large = 0;               // font size "large"; 0 until copied from the options
    int font_mid = 0;                 // font size "middle"; 0 until copied from the options
    int font_small = 0;               // font size "small"; 0 until copied from the options
    int search_command = 0;           // command handed from the search dialog to the Log window
};

}  // namespace tobrin
