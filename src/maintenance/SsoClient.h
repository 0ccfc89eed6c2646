#pragma once
// Signing in with the game's single sign-on (OAuth 2.0 authorization code with PKCE, no
// client secret) and what a signed-in character's refresh token buys: fresh access
// tokens, and its revocation at logout. Each step is a job (Start, Abort, finished()).
//
// Secrets: the refresh token lives only in the secret store (RefreshTokenEntry), the
// access token and the PKCE verifier only in memory. No file, message or log holds any.

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "maintenance/CharacterList.h"
#include "maintenance/SsoToken.h"
#include "platform/Http.h"
#include "platform/LoopbackListener.h"
#include "platform/Platform.h"

namespace SsoTexts {
inline const QString kSkillsScope = QStringLiteral("esi-skills.read_skills.v1");
inline constexpr quint16 kDefaultCallbackPort = 8635;
// Shown when no client ID is set: how to get one.
QString NoClientId(quint16 callbackPort);
}  // namespace SsoTexts

// Where and as whom the program signs in: the base from WebServices::Sso, the client ID
// from VEXILON_CLIENT_ID or user/Services.ini's client_id=, the callback's port from
// callback_port= (8635 when unset or not a port).
struct SsoConfig {
    QUrl Base;
    QString ClientID;
    quint16 CallbackPort = SsoTexts::kDefaultCallbackPort;
    QUrl CallbackUrl() const;  // http://localhost:PORT/callback, as registered
};
SsoConfig ReadSsoConfig(const QString& root);

// PKCE: a verifier of 32 random bytes from the system's CSPRNG, base64url without padding,
// and its S256 challenge (base64url of its SHA-256). The state is random the same way.
QByteArray NewPkceVerifier();
QByteArray PkceChallenge(const QByteArray& verifier);
QByteArray NewState();

// The secret store's entry of a character's refresh token.
QString RefreshTokenEntry(std::int64_t characterId);

struct SsoOutcome {
    bool Ok = false;
    bool Cancelled = false;
    QString Message;              // what went wrong when !Ok, what was done when Ok
    SignedInCharacter Character;  // the character the job was about, when known
};

// The sign-on's endpoints and its keys, each cached under res/SSO/ until its Expires
// (a day when the answer names none); the keys are fetched again when a token names a key
// the cached set does not hold.
struct SsoEndpoints {
    QUrl Authorization;
    QUrl Token;
    QUrl KeySet;
    QUrl Revocation;  // empty when the sign-on offers none
};

// The common part of the jobs: one request at a time, the endpoints and keys, and the
// token endpoint's answer checked.
class SsoJob : public QObject {
    Q_OBJECT
public:
    SsoJob(const Platform& platform, const QString& root, QObject* parent = nullptr);
    ~SsoJob() override;

    qint64 MaxBytes = 1024 * 1024;
    int TimeoutMs = 60000;

    // finished() is emitted exactly once, never within Start.
    void Start();
    // Ends the job at once, a cancelled failure; nothing it would have stored is stored.
    void Abort();
    bool IsFinished() const { return finished_; }
    const SsoOutcome& Outcome() const { return outcome_; }
    const SsoConfig& Config() const { return config_; }

signals:
    void finished();

protected:
    struct Tokens {
        QByteArray Access;
        QByteArray Refresh;  // empty when the answer brings no new one
        AccessTokenClaims Claims;
    };

    virtual void Begin() = 0;
    // Called when the job is aborted, before it finishes.
    virtual void Stop() {}

    void Send(const HttpRequest& request, std::function<void(const HttpResult&)> then);
    HttpRequest Request(const QUrl& url) const;
    // Reads the endpoints (cached) and calls `then`; when the sign-on cannot be reached,
    // calls `unreachable` with the failure's text, or fails the job when none is given.
    void WithEndpoints(std::function<void()> then,
                       std::function<void(const QString&)> unreachable = {});
    // Posts the grant to the token endpoint and checks the token it answers. An
    // invalid_grant answer calls InvalidGrant() instead of failing.
    void ObtainTokens(const HttpFields& grant, std::function<void(const Tokens&)> then);
    virtual void InvalidGrant(const QString& description);
    // A fresh access token of a signed-in character, by its refresh token; a new refresh
    // token replaces the stored one. invalid_grant marks the character "sign in again".
    void RefreshAccess(std::int64_t characterId, std::function<void(const QByteArray&)> then);

    void Fail(const QString& message);
    void Succeed(const QString& message = QString());
    // Loads user/Characters.txt; false (the job failed) when it cannot be read.
    bool LoadCharacters(CharacterList* list);
    bool SaveCharacters(const CharacterList& list);
    QDateTime Now() const;

    Platform platform_;
    QString root_;
    SsoConfig config_;
    SsoEndpoints endpoints_;
    SsoOutcome outcome_;

private:
    void WithKeySet(bool reload, std::function<void(const QByteArray&)> then);
    void CheckToken(const QJsonObject& answer, bool keysReloaded,
                    std::function<void(const Tokens&)> then);
    // A cached document of res/SSO/ that has not expired, for this sign-on.
    QByteArray CachedDocument(const QString& name) const;
    void CacheDocument(const QString& name, const QByteArray& body, const HttpResult& result);
    void Finish();

    std::unique_ptr<HttpCall> call_;
    std::int64_t refreshing_ = 0;  // the character whose refresh is under way
    bool started_ = false;
    bool finished_ = false;
};

// Signs a character in: listens on 127.0.0.1 at the callback's port, hands out the
// authorize address (authorizeAddress()), takes one callback, exchanges its code, checks the
// token, keeps the refresh token in the secret store and the character in
// user/Characters.txt (the character in force when none was).
class SsoSignIn : public SsoJob {
    Q_OBJECT
public:
    SsoSignIn(const Platform& platform, const QString& root, QObject* parent = nullptr);
    ~SsoSignIn() override;
    // How long the browser has to come back (5 minutes; the code lives as long).
    int CallbackTimeoutMs = 5 * 60 * 1000;

signals:
    // The address to open in a browser; emitted once the listener is up.
    void authorizeAddress(const QUrl& url);

protected:
    void Begin() override;
    void Stop() override;

private:
    void Listen();
    void ReadCallback(const QByteArray& method, const QUrl& target,
                      const LoopbackListener::Answer& answer);
    void TakeCallback(const QUrl& target);
    void Store(const Tokens& tokens);
    void CloseListener();

    std::unique_ptr<LoopbackListener> listener_;
    QTimer timeout_;
    QByteArray verifier_;
    QByteArray state_;
};

// Forgets a character: revokes its refresh token where the sign-on offers revocation,
// removes it from the secret store and from user/Characters.txt.
class SsoLogout : public SsoJob {
    Q_OBJECT
public:
    SsoLogout(const Platform& platform, const QString& root, std::int64_t characterId,
              QObject* parent = nullptr);

protected:
    void Begin() override;

private:
    void Forget(const QString& revocationNote);
    std::int64_t characterId_;
    QString token_;
};
