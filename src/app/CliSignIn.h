#pragma once
// The commands of today's sign-in: login, logout, and in a folder of today's game the
// signed-in characters and a character's skills (characters and skills run the 2011
// commands in 2011 folders).

#include <QStringList>
#include <QTextStream>

class SecretStore;

// vexilon-cli login [--no-browser]
int CommandLogin(const QStringList& args, QTextStream& out, QTextStream& err, SecretStore* secrets);
// vexilon-cli logout CHARACTER
int CommandLogout(const QStringList& args, QTextStream& out, QTextStream& err,
                  SecretStore* secrets);
// vexilon-cli characters, in a folder of today's game
int CommandSignedInCharacters(const QStringList& args, QTextStream& out, QTextStream& err,
                              SecretStore* secrets);
// vexilon-cli skills CHARACTER [--save], in a folder of today's game
int CommandCharacterSkills(const QStringList& args, QTextStream& out, QTextStream& err,
                           SecretStore* secrets);
