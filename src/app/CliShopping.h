#pragma once
// `vexilon-cli shopping`: the shopping list read and changed from scripts, through the
// same store and file as the shopping list window.

#include <QStringList>
#include <QTextStream>

class SecretStore;

int CommandShopping(const QStringList& args, QTextStream& out, QTextStream& err,
                    SecretStore* secrets);
