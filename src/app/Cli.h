#pragma once
// The commands of vexilon-cli. Each runs in the current directory (the program folder)
// on the same core as the desktop program, prints load messages on `err`, and returns
// the process exit code.

#include <QStringList>
#include <QTextStream>

class SecretStore;

// secrets: where the web-API key is kept; the desktop's Secret Service when null.
int RunCli(const QStringList& arguments, QTextStream& out, QTextStream& err,
           SecretStore* secrets = nullptr);
