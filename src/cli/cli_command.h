#pragma once
// tobrin-cli commands: each cli_*.cpp registers one with a static CliCommandRegistration.
#include <QStringList>
#include <functional>

namespace tobrin {
class EngineError;
}

namespace tobrin::cli {

// Exit statuses shared by every command.
constexpr int exit_ok = 0;
constexpr int exit_failed = 1;
constexpr int exit_usage = 2;

struct CliCommand {
    const char* name;
    const char* usage;                                // one line, after "tobrin-cli "
    std::function<int(const QStringList& args)> run;  // args after the command name
};

struct CliCommandRegistration {
    explicit CliCommandRegistration(CliCommand command);
};

// Writes text and a line end to standard output / standard error (UTF-8).
void print_out(const QString& text);
void print_error(const QString& text);

// Tells an engine failure on the database ("エラー N: description: path"); exit_failed.
int engine_failure(const EngineError& e, const QString& database);

}  // namespace tobrin::cli
