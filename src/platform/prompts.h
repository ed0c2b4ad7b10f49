#pragma once
// Message boxes and input boxes as logic sees them. Windows implement this with real
// dialogs; tests and the command-line tool script it.
#include <QString>

namespace tobrin {

// Button sets and icons of the style values in use.
namespace box_style {
constexpr int ok = 0;
constexpr int yes_no = 4;
constexpr int exclamation = 48;
constexpr int yes_no_exclamation = 52;
constexpr int default_second = 256;  // 260 = Yes/No with No as default
}  // namespace box_style

// Answers as the old run time numbered them.
namespace box_answer {
constexpr int ok = 1;
constexpr int cancel = 2;
constexpr int yes = 6;
constexpr int no = 7;
}  // namespace box_answer

inline const QString default_title = QStringLiteral("Tobrin");

class Prompts {
public:
    virtual ~Prompts() = default;
    // Shows text (CR, CR LF and LF are line breaks); returns a box_answer value.
    virtual int message_box(const QString& text, int style = box_style::ok,
                            const QString& title = default_title) = 0;
    // Asks for a text; "" when cancelled.
    virtual QString input_box(const QString& prompt, const QString& title = default_title,
                              const QString& default_text = QString()) = 0;
};

}  // namespace tobrin
