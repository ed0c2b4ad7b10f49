/*
 * Starts the built command-line program with the arguments, optionally under a given TOBRIN_HOME
 * and working folder, feeds it the call's input, and gathers its exit code and both outputs.
 */
#include "support/cli_run.h"

#include <QProcess>

namespace tobrin::test {

CliRun run_cli(const QStringList& args, const CliCall& call) {
    QProcess process;
    if (!call.home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOBRIN_HOME"), call.home);
        process.setProcessEnvironment(env);
    }
    if (!call.working_folder.isEmpty()) process.setWorkingDirectory(call.working_folder);
    process.start(QStringLiteral(TOBRIN_CLI_PATH), args);
    CliRun run;
    if (!process.waitForStarted()) return run;
    process.write(call.input);
    process.closeWriteChannel();
    // After 60 seconds the child is killed and reaped, and the run comes back with exit code -1
    // and no output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit) run.exit_code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace tobrin::test
