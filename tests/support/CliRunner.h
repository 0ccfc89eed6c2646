#pragma once
// Runs a vexilon-cli command in-process with a folder as the current directory.
// Header-only: only suites that link the CLI library include it.

#include <QDir>
#include <QTextStream>

#include "app/Cli.h"

struct CliRun {
    int code;
    QString out;
    QString err;
};

// secrets: the secret store the command sees; the desktop's Secret Service when null.
// desktop: what opens addresses for the command; xdg-open when null.
inline CliRun RunCliIn(const QString& folder, const QStringList& args,
                       SecretStore* secrets = nullptr, Desktop* desktop = nullptr) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int code = RunCli(args, outStream, errStream, secrets, desktop);
    outStream.flush();
    errStream.flush();
    QDir::setCurrent(previous);
    return {code, out, err};
}
