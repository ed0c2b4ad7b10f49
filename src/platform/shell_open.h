#pragma once
// Opening an address or a file with the desktop's own program for it, and the words shown
// when that fails. The opener is an interface so that tests see what would be opened.
#include <QString>

namespace tobrin {

class Prompts;

// Outcomes as the old shell numbered them: 0 success, else a code up to 32.
namespace shell_code {
constexpr int file_not_found = 2;
constexpr int path_not_found = 3;
constexpr int out_of_memory = 8;
constexpr int bad_format = 11;
constexpr int no_association = 31;  // no program for the address, or an address refused
}  // namespace shell_code

class ShellOpener {
  public:
    virtual ~ShellOpener() = default;
    // Opens the address; 0 or a shell_code.
    virtual int open(const QString& address) = 0;
};

// The name shown for a code: "ERROR_FILE_NOT_FOUND", …, "error" for any other.
QString shell_error_name(int code);

// "ブラウザを起動できません。" CR CR "error no : " code CR name.
QString shell_failure_message(int code);

// A web address: http:// or https:// (letter case ignored) followed by a host.
bool is_web_address(const QString& address);

// shell_open for a stored address: only a web address reaches the opener, so that a text
// kept in a database or the settings never starts a program; anything else fails with
// no_association. A failure shows shell_failure_message. Returns 0 or the code.
int shell_open_web(ShellOpener& opener, Prompts& prompts, const QString& address);

}  // namespace tobrin
