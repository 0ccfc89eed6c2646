#pragma once
// The commands of vexilon-cli. Each runs in the current directory (the program folder)
// on the same core as the desktop program, prints load messages on `err`, and returns
// the process exit code.

#include <QStringList>
#include <QTextStream>

class Desktop;
class SecretStore;

// secrets: where the web-API key and the sign-ins are kept; the desktop's Secret Service
// when null. desktop: what opens the sign-in's address; xdg-open when null.
int RunCli(const QStringList& arguments, QTextStream& out, QTextStream& err,
           SecretStore* secrets = nullptr, Desktop* desktop = nullptr);

// Called by vexilon-cli's own main: a command that has done its work may then end the
// process at once, without freeing what it built, which the system takes back faster.
// Commands run in their caller's process (as the tests run them) always return.
void SetCliEndsProcess(bool ends);
