#pragma once
// `vexilon-cli results`: the invention results log as CSV, its configurations, and
// recording results as the add-result dialog does.

#include <QStringList>
#include <QTextStream>

class SecretStore;

int CommandResults(const QStringList& args, QTextStream& out, QTextStream& err,
                   SecretStore* secrets);
