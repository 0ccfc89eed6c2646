#pragma once
// vexilon-cli characters and skills: the account's characters and one character's skills
// from the game's web API, through the settings dialog's client and cache.

#include <QStringList>
#include <QTextStream>

class SecretStore;

// vexilon-cli characters [--user-id ID]
int CommandCharacters(const QStringList& args, QTextStream& out, QTextStream& err,
                      SecretStore* secrets);
// vexilon-cli skills CHARACTER [--user-id ID] [--save]
int CommandSkills(const QStringList& args, QTextStream& out, QTextStream& err,
                  SecretStore* secrets);
