#pragma once
// The file dialog every window asks for a file name with (CommonDialog1 of the old forms).
#include <QString>

class QWidget;

namespace tobrin {

enum class FileChoice { Open, Save };

// Asks for a file to open (it must exist) or to save (any name; an existing file is
// confirmed by the dialog). filter as Qt writes it ("ﾃｷｽﾄ (*.txt)"); default_suffix is
// added to a name typed without one. Empty when the user cancels. Title: the toolkit's own.
QString choose_file(QWidget* parent, FileChoice choice, const QString& filter,
                    const QString& default_suffix = QString());

}  // namespace tobrin
