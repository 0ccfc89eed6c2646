#pragma once
// A stand-in for the game's single sign-on and the skills route of its web API, on
// loopback, signing its tokens with an RSA key of the tests' own (made once per run with
// OpenSSL). It lists its endpoints at /.well-known/oauth-authorization-server, its key
// at /oauth/jwks, exchanges codes and rotates refresh tokens at /v2/oauth/token, revokes at
// /v2/oauth/revoke and answers /characters/{id}/skills for a bearer token it issued.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Http.h"

class Clock;
class QTcpSocket;

// The tests' RSA key (2048 bits).
class TestSigningKey {
public:
    static const TestSigningKey& Shared();
    // A second key, for a token signed by a key the sign-on does not list.
    static const TestSigningKey& Other();
    QByteArray SignRs256(const QByteArray& data) const;
    // The public key as a JWKS entry.
    QJsonObject Jwk(const QString& keyId) const;
    ~TestSigningKey();

private:
    TestSigningKey();
    void* key_ = nullptr;  // EVP_PKEY
};

QByteArray Base64UrlText(const QByteArray& bytes);
// header.payload.signature, signed RS256 with the key.
QByteArray SignedToken(const QJsonObject& header, const QJsonObject& payload,
                       const TestSigningKey& key = TestSigningKey::Shared());

class StandInSso {
public:
    struct Character {
        std::int64_t ID;
        QString Name;
        std::map<std::int32_t, std::int32_t> Skills;  // active levels by type ID
    };

    StandInSso(QString clientId, const Clock& clock);
    ~StandInSso();
    QString base() const;

    // What the browser does at the authorize address: checks its query and answers with the
    // callback address (on 127.0.0.1, the loopback the program listens on) holding a fresh
    // code for `character`, and the state as given.
    QUrl Authorize(const QUrl& authorizeAddress, const Character& character);

    // The payload of the next access token, changed by the test (bad-token cases); the
    // header likewise. Applied to every token issued while set.
    std::function<void(QJsonObject& header, QJsonObject& payload)> tamper;
    // A token made whole by the test instead (a wrong signature, "none", ...).
    std::function<QByteArray(const QJsonObject& header, const QJsonObject& payload)> sign;
    bool offersRevocation = true;
    int expiresIn = 1199;
    int skillsCacheSeconds = 120;

    // Refresh tokens that still work, by character; each refresh replaces its token.
    std::map<QString, std::int64_t> liveRefreshTokens;
    std::vector<QString> revoked;
    // Characters whose refresh the sign-on refuses with invalid_grant.
    std::set<std::int64_t> refuseRefresh;
    // "POST /v2/oauth/token", ... in order.
    std::vector<QString> requests;
    // Every authorize query seen (the PKCE challenge, ...).
    std::vector<QUrl> authorizeAddresses;

private:
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    void Read(QTcpSocket* socket);
    Answer Route(const QByteArray& method, const QByteArray& path,
                 const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body);
    Answer Token(const std::map<QString, QString>& fields);
    Answer Tokens(const Character& character);
    Answer Skills(std::int64_t id, const QByteArray& authorization);

    QString clientId_;
    const Clock& clock_;
    QTcpServer server_;
    struct Grant {
        Character character;
        QString challenge;
    };
    std::map<QString, Grant> codes_;
    std::map<std::int64_t, Character> characters_;
    std::map<QByteArray, std::int64_t> accessTokens_;
    int issued_ = 0;
};

// A free port on loopback, for the program's callback listener.
quint16 FreeLoopbackPort();

// The browser the program opens: it follows the authorize address to the callback as the
// sign-on would redirect it, signed in as `character`.
class FollowingBrowser : public Desktop {
public:
    explicit FollowingBrowser(StandInSso& sso, StandInSso::Character signedIn = {})
        : character(std::move(signedIn)), sso_(sso) {}
    QString open(const QUrl& url) override;
    StandInSso::Character character;
    std::vector<std::unique_ptr<HttpCall>> calls;

private:
    StandInSso& sso_;
    QtHttp http_;
};
