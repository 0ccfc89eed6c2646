#pragma once
// The check of an access token of the game's single sign-on: a JSON Web Token signed with
// RS256 by a key of the sign-on's key set (JWKS), which names the character it was
// granted for. Nothing of a token is ever put into a message: the texts name what is
// wrong, not what the token holds.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <optional>

// What a checked token says.
struct AccessTokenClaims {
    std::int64_t CharacterID = 0;
    QString Name;
    QStringList Scopes;
    QDateTime Expires;  // UTC
};

struct TokenExpectations {
    QString ClientID;
    // The sign-on the program talks to; a token it issued names its host as issuer.
    QUrl SsoBase;
    QDateTime Now;  // UTC
};

// The key ID the token's header names; empty when the header cannot be read.
QString TokenKeyId(const QByteArray& token);

// Whether the key set holds an RSA key of that ID.
bool KeySetHasKey(const QByteArray& jwks, const QString& keyId);

// Checks the token: its header (alg RS256 and a kid), its signature with the key of
// `jwks` the kid names, its expiry, issuer and audience, and reads the character from it.
// The issuer is the game's sign-on ("login.eveonline.com", with or without "https://")
// or the sign-on the program talks to: the host of `SsoBase`, alone, with its port, or
// with its scheme (so that a stand-in or mirror named in the settings can sign in).
// None, with *error set, when anything fails.
std::optional<AccessTokenClaims> VerifyAccessToken(const QByteArray& token, const QByteArray& jwks,
                                                   const TokenExpectations& expected,
                                                   QString* error);
