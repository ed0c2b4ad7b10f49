#pragma once
// Runs of the built tobrin-cli, as a user runs it from a shell.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tobrin::test {

struct CliCall {
    QByteArray input;        // standard input, closed after it
    QString home;            // TOBRIN_HOME when not empty
    QString working_folder;  // the current folder when not empty
};

struct CliRun {
    int exit_code = -1;  // -1 when the program did not start, crashed or did not finish
    QByteArray out, err;
    QString out_text() const { return QString::fromUtf8(out); }
    QString err_text() const { return QString::fromUtf8(err); }
};

CliRun run_cli(const QStringList& args, const CliCall& call = {});

}  // namespace tobrin::test
