#include "platform/ui/desktop_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace tobrin {

namespace {

// QDesktopServices tells only whether something took the address: nothing that did is
// the old shell's "no program for it".
class DesktopOpener final : public ShellOpener {
  public:
    int open(const QString& address) override {
        return QDesktopServices::openUrl(QUrl(address)) ? 0 : shell_code::no_association;
    }
};

ShellOpener* replaced = nullptr;

}  // namespace

ShellOpener& shell_opener() {
    static DesktopOpener desktop;
    return replaced ? *replaced : desktop;
}

void replace_shell_opener(ShellOpener* opener) { replaced = opener; }

}  // namespace tobrin
