#pragma once
// `vexilon-cli prices`: market prices for the items the items editor lists (or for every
// decryptor), from the one-day cache and one request, saved into user/UserItems.dat.

#include <QStringList>
#include <QTextStream>

class SecretStore;

int CommandPrices(const QStringList& args, QTextStream& out, QTextStream& err,
                  SecretStore* secrets);
