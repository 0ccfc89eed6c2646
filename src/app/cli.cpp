/*
 * Runs the command line. It opens the program folder before any command except help, then hands
 * the arguments to RunCli and flushes both streams before returning its code.
 */
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "app/Cli.h"
#include "app/CliContext.h"
#include "catalogue/Vocabulary.h"
#include "core/StartFolder.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // The help needs no program folder; every command works in one.
    const bool help = arguments.isEmpty() || arguments.front() == QLatin1String("--help") ||
                      arguments.front() == QLatin1String("-h") ||
                      arguments.front() == QLatin1String("help");
    if (!help) {
        InitGlobals(arguments);
        CliContext context(err, nullptr);
        // OpenProgramFolder may take its own options out of the arguments; on failure it has
        // written the reason, and the exit code is 2.
        if (!OpenProgramFolder(&arguments, context.platform)) {
            err.flush();
            return 2;
        }
    }
    SetCliEndsProcess(true);
    const int code = RunCli(arguments, out, err);
    out.flush();
    err.flush();
    return code;
}
