#pragma once
// The commands that set what the rules read, one value at a time, for scripts:
// `facility` (today's game), `skills list|set` and `prices set` (both games).

#include <QStringList>
#include <QTextStream>

class SecretStore;

// vexilon-cli facility [ACTIVITY [--structure S] [--rig R] [--security Z]
//                      [--cost-index FRACTION] [--tax PERCENT]]
int CommandFacility(const QStringList& args, QTextStream& out, QTextStream& err,
                    SecretStore* secrets);
// vexilon-cli skills list | skills set NAME|TYPE_ID LEVEL (args without "skills")
int CommandSkillsList(const QStringList& args, QTextStream& out, QTextStream& err,
                      SecretStore* secrets);
int CommandSkillsSet(const QStringList& args, QTextStream& out, QTextStream& err,
                     SecretStore* secrets);
// vexilon-cli prices set NAME|TYPE_ID ISK (args without "prices")
int CommandPricesSet(const QStringList& args, QTextStream& out, QTextStream& err,
                     SecretStore* secrets);
