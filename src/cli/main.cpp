// tobrin-cli: the batch face of Tobrin's logic, one command per file of this folder.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <string>

#include "cli/cli_command.h"
#include "platform/build_info.h"
#include "platform/engine_error.h"

namespace tobrin::cli {

namespace {
// The map is a function-local static so that registrations made by other files' static objects
// find it constructed, whatever the initialisation order. std::map keeps the help list sorted by
// name.
std::map<std::string, CliCommand>& registry() {
    static std::map<std::string, CliCommand> commands;
    return commands;
}

void print_to(FILE* stream, const QString& text) {
    // The newline is appended before encoding and each line is flushed at once, so lines sent to
    // stdout and stderr keep their order when both reach one terminal.
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
    std::fflush(stream);
}

int print_help(FILE* stream) {
    print_to(stream, QStringLiteral("usage:"));
    for (const auto& [name, command] : registry())
        print_to(stream, QStringLiteral("  tobrin-cli ") + QString::fromUtf8(command.usage));
    print_to(stream, QStringLiteral("  tobrin-cli --help"));
    print_to(stream, QStringLiteral("  tobrin-cli --version"));
    // Help that was asked for goes to stdout and succeeds. Help shown after a mistake goes to
    // stderr with the usage exit code.
    return stream == stdout ? exit_ok : exit_usage;
}
}  // namespace

CliCommandRegistration::CliCommandRegistration(CliCommand command) {
    // emplace keeps the first command registered under a name, and a later one with the same name
    // is ignored.
    registry().emplace(command.name, std::move(command));
}

void print_out(const QString& text) { print_to(stdout, text); }
void print_error(const QString& text) { print_to(stderr, text); }

int engine_failure(const EngineError& e, const QString& database) {
    print_error(QStringLiteral("エラー %1: %2: %3")
                    .arg(e.number())
                    .arg(e.description(), QDir::toNativeSeparators(database)));
    return exit_failed;
}

}  // namespace tobrin::cli

int main(int argc, char** argv) {
    using namespace tobrin::cli;
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Running with no arguments at all is a usage error.
    if (args.isEmpty()) return print_help(stderr);
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) return print_help(stdout);
    if (name == QLatin1String("--version")) {
        print_out(QStringLiteral("tobrin-cli ") + tobrin::app_version());
        return exit_ok;
    }
    const auto found = registry().find(name.toStdString());
    if (found == registry().end()) {
        print_error(QStringLiteral("tobrin-cli: 不明なコマンドです: ") + name);
        return print_help(stderr);
    }
    // The command receives only the arguments after its name, and its return value becomes the
    // exit code.
    return found->second.run(args);
}
