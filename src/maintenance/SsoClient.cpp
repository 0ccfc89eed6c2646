/*
 * Signs characters in to the game's single sign-on and keeps their sign-in, using the
 * authorization code flow with PKCE through a loopback listener. SsoJob holds the shared steps: it
 * reads the server's metadata document and key set (cached under res/SSO), sends one HTTP call at
 * a time, exchanges grants for tokens and verifies the access token before anything is stored.
 * SsoSignIn listens on the callback port, emits the address the browser must open, checks the
 * answer and stores the refresh token in the secret store and the character in the character list.
 * RefreshAccess turns a kept refresh token into an access token, and SsoLogout revokes and forgets
 * one. Start must be called once; every job ends through Fail or Succeed, which sets the outcome
 * and emits finished.
 */
#include "maintenance/SsoClient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QLocale>
#include <QUrlQuery>
#include <algorithm>

#include "catalogue/RecordFile.h"
#include "catalogue/WebService.h"
#include "maintenance/EsiClient.h"
#include "platform/Clock.h"
#include "platform/LoopbackListener.h"
#include "platform/Messages.h"
#include "platform/OnlineModule.h"
#include "platform/SecretStore.h"

namespace {

// Read before client_id in user/Services.ini, so the environment wins when both are set.
const char* const kClientIdVariable = "VEXILON_CLIENT_ID";
const QString kDiscoveryPath = QStringLiteral("/.well-known/oauth-authorization-server");
const QString kDiscoveryFile = QStringLiteral("oauth-authorization-server.json");
const QString kKeySetFile = QStringLiteral("jwks.json");
const QString kCallbackPath = QStringLiteral("/callback");
// Upper bound on how long a cached metadata document or key set is used.
constexpr qint64 kDayInSeconds = 24 * 60 * 60;
// Passed to the listener as its byte limit for a callback request.
constexpr int kMaxCallbackBytes = 16 * 1024;

// URL-safe base64 without padding, the form PKCE and the state parameter use: 32 bytes give 43
// characters, 16 bytes give 22.
QByteArray Base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Asked for once the listener is up, so the online module is loaded by then.
QByteArray RandomBytes(int count) {
    QByteArray bytes(count, '\0');
    QString error;
    const OnlineFunctions* online = OnlineModule(&error);
    // Both failures end the program with qFatal, so no caller ever receives a verifier or state
    // made of unfilled bytes.
    if (!online) qFatal("%s", qPrintable(error));
    if (!online->randomBytes(bytes.data(), count))
        qFatal("The system's random number generator failed");
    return bytes;
}

bool WebUrl(const QUrl& url) {
    // Only absolute http or https addresses with a host count; an empty or relative entry in the
    // metadata fails here.
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

// An HTTP date ("Wed, 21 Oct 2026 07:28:00 GMT"); invalid for any other text.
QDateTime HttpDate(const QByteArray& text) {
    // The C locale is used so English day and month names read whatever the user's locale is; the
    // parsed time is then taken as UTC.
    QDateTime date = QLocale::c().toDateTime(QString::fromLatin1(text).trimmed(),
                                             QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    date.setTimeSpec(Qt::UTC);
    return date;
}

QString SsoFolder(const QString& root) {
    return root + QStringLiteral("/res/SSO");
}

// The browser's page: what happened, and that the window may be closed.
QByteArray BrowserPage(int status, const QString& text) {
    const QByteArray body =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Vexilon"
        "</title></head><body><p>" +
        text.toHtmlEscaped().toUtf8() + "</p><p>You may close this window.</p></body></html>\n";
    // Only 200 and 400 are passed here, so every other status is labelled Bad Request.
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Bad Request") +
           "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

QString SsoTexts::NoClientId(quint16 callbackPort) {
    return QStringLiteral(
               "Signing in needs a client ID of your own. Register an application at "
               "https://developers.eveonline.com (Create New Application): connection type "
               "\"Authentication & API Access\", the scope %1 and the callback URL "
               "http://localhost:%2/callback. Then enter its client ID in the settings' Skills "
               "page, or as client_id=... in user/Services.ini, or in the environment as "
               "VEXILON_CLIENT_ID.")
        .arg(kSkillsScope)
        .arg(callbackPort);
}

QUrl SsoConfig::CallbackUrl() const {
    return QUrl(QStringLiteral("http://localhost:%1/callback").arg(CallbackPort));
}

// The port keeps its default when the setting is missing, is not a number, or is 0 or above 65535.
SsoConfig ReadSsoConfig(const QString& root) {
    SsoConfig config;
    config.Base = ServiceBaseUrl(root, WebServices::Sso);
    config.ClientID = qEnvironmentVariable(kClientIdVariable).trimmed();
    if (config.ClientID.isEmpty())
        config.ClientID = ServiceSetting(root, QStringLiteral("client_id"));
    bool ok = false;
    const uint port = ServiceSetting(root, QStringLiteral("callback_port")).toUInt(&ok);
    if (ok && port > 0 && port <= 65535) config.CallbackPort = static_cast<quint16>(port);
    return config;
}

QByteArray NewPkceVerifier() {
    return Base64Url(RandomBytes(32));
}

QByteArray PkceChallenge(const QByteArray& verifier) {
    // The S256 challenge: SHA-256 of the verifier's ASCII bytes, in the same base64 form as the
    // verifier.
    return Base64Url(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256));
}

QByteArray NewState() {
    return Base64Url(RandomBytes(16));
}

QString RefreshTokenEntry(std::int64_t characterId) {
    // One secret store entry per character, such as "SsoRefreshToken:90000001" for character
    // 90000001.
    return QStringLiteral("SsoRefreshToken:") + QString::number(characterId);
}

// --- SsoJob ----------------------------------------------------------------------------

SsoJob::SsoJob(const Platform& platform, const QString& root, QObject* parent)
    : QObject(parent), platform_(platform), root_(root), config_(ReadSsoConfig(root)) {}

SsoJob::~SsoJob() = default;

void SsoJob::Start() {
    // A second Start does nothing. Begin runs from the event loop, so a receiver connected to
    // finished after Start still hears a failure that Begin reports at once.
    if (started_) return;
    started_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // An Abort between Start and the queued call leaves finished_ set, and Begin is
            // skipped.
            if (!finished_) Begin();
        },
        Qt::QueuedConnection);
}

void SsoJob::Abort() {
    if (finished_) return;
    Stop();
    if (call_) {
        // Cuts the pending call's finished signal off from this job, so its continuation never
        // runs after the cancel.
        call_->disconnect(this);
        call_.reset();
    }
    outcome_.Cancelled = true;
    Fail(QStringLiteral("Cancelled."));
}

QDateTime SsoJob::Now() const {
    // A clock given by the platform replaces the system clock, for cache ages and token checks
    // alike.
    return platform_.clock ? platform_.clock->nowUtc() : QDateTime::currentDateTimeUtc();
}

HttpRequest SsoJob::Request(const QUrl& url) const {
    HttpRequest request;
    request.url = url;
    request.method = HttpMethod::Get;
    request.userAgent = EsiUserAgent();
    request.maxBytes = MaxBytes;
    request.timeoutMs = TimeoutMs;
    // Redirects to another origin are not followed for any request of the sign-in.
    request.sameOriginRedirectsOnly = true;
    return request;
}

void SsoJob::Send(const HttpRequest& request, std::function<void(const HttpResult&)> then) {
    // Fails the job at once when the platform has no HTTP client.
    if (!platform_.http) return Fail(QStringLiteral("No connection to the web is available."));
    // Only one call is kept in call_; a new Send replaces the previous one.
    call_ = platform_.http->start(request);
    connect(
        call_.get(), &HttpCall::finished, this,
        [this, then = std::move(then)] {
            // Skipped once the job has finished or the call was dropped by Abort.
            if (!call_ || finished_) return;
            const HttpResult result = call_->result();
            // The call is released and deleted later, because this lambda is running inside the
            // call's own signal.
            call_.release()->deleteLater();
            then(result);
        },
        Qt::QueuedConnection);
}

// Returns empty when the file is missing, was fetched for another base URL, or has expired; an
// empty result sends the caller to the network.
QByteArray SsoJob::CachedDocument(const QString& name) const {
    QFile file(SsoFolder(root_) + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonObject cached = QJsonDocument::fromJson(file.readAll()).object();
    const QDateTime expires =
        QDateTime::fromString(cached.value(QLatin1String("expires")).toString(), Qt::ISODate);
    if (cached.value(QLatin1String("base")).toString() != config_.Base.toString() ||
        !expires.isValid() || expires <= Now())
        return {};
    return cached.value(QLatin1String("body")).toString().toUtf8();
}

void SsoJob::CacheDocument(const QString& name, const QByteArray& body, const HttpResult& result) {
    // Kept until the answer's Expires, at most a day; a day when it names none.
    const QDateTime now = Now();
    // Example: an Expires three hours ahead keeps the copy three hours; one two days ahead, a
    // missing one or one that does not parse keeps it one day.
    QDateTime expires = HttpDate(result.header("Expires"));
    if (!expires.isValid() || expires > now.addSecs(kDayInSeconds))
        expires = now.addSecs(kDayInSeconds);
    QJsonObject cached;
    cached.insert(QLatin1String("base"), config_.Base.toString());
    cached.insert(QLatin1String("expires"), expires.toString(Qt::ISODate));
    // The body is kept as text in a JSON object next to its base and expiry, which CachedDocument
    // checks before use.
    cached.insert(QLatin1String("body"), QString::fromUtf8(body));
    // A cache that cannot be written only costs a request next time.
    CapturedMessages ignored;
    if (QDir().mkpath(SsoFolder(root_)))
        WriteFileInOneStep(SsoFolder(root_) + QLatin1Char('/') + name,
                           QJsonDocument(cached).toJson(QJsonDocument::Compact), ignored);
}

void SsoJob::WithEndpoints(std::function<void()> then,
                           std::function<void(const QString&)> unreachable) {
    // Only the authorization, token and key set endpoints are required; a revocation endpoint that
    // is not a web address is dropped, and logout then skips revoking.
    auto read = [this](const QByteArray& body) {
        const QJsonObject document = QJsonDocument::fromJson(body).object();
        auto url = [&document](const char* key) {
            return QUrl(document.value(QLatin1String(key)).toString(), QUrl::StrictMode);
        };
        endpoints_ = {url("authorization_endpoint"), url("token_endpoint"), url("jwks_uri"),
                      url("revocation_endpoint")};
        if (!WebUrl(endpoints_.Revocation)) endpoints_.Revocation = QUrl();
        return WebUrl(endpoints_.Authorization) && WebUrl(endpoints_.Token) &&
               WebUrl(endpoints_.KeySet);
    };
    const QByteArray cached = CachedDocument(kDiscoveryFile);
    // A cached document that no longer reads is ignored and fetched again.
    if (!cached.isEmpty() && read(cached)) return then();
    Send(Request(ServiceUrl(config_.Base, kDiscoveryPath)), [this, read, then = std::move(then),
                                                             unreachable = std::move(unreachable)](
                                                                const HttpResult& result) {
        // `unreachable`, when given, handles only a failed request; an answer that does not list
        // the endpoints always fails the job.
        if (!result.ok && unreachable) return unreachable(result.error);
        if (!result.ok)
            return Fail(QStringLiteral("The game's sign-on could not be reached: ") + result.error);
        if (!read(result.body))
            return Fail(QStringLiteral(
                "The game's sign-on does not list its endpoints in a form Vexilon reads."));
        // Cached only after it reads, so a bad answer is fetched again next time.
        CacheDocument(kDiscoveryFile, result.body, result);
        then();
    });
}

void SsoJob::WithKeySet(bool reload, std::function<void(const QByteArray&)> then) {
    // `reload` skips the cache so a fresh key set is fetched.
    if (!reload) {
        const QByteArray cached = CachedDocument(kKeySetFile);
        if (!cached.isEmpty()) return then(cached);
    }
    Send(Request(endpoints_.KeySet), [this, then = std::move(then)](const HttpResult& result) {
        if (!result.ok)
            return Fail(QStringLiteral("The sign-on's keys could not be read: ") + result.error);
        // Anything without a "keys" array is refused before it is cached.
        if (!QJsonDocument::fromJson(result.body).object().value(QLatin1String("keys")).isArray())
            return Fail(QStringLiteral("The sign-on's keys are not a key set Vexilon reads."));
        CacheDocument(kKeySetFile, result.body, result);
        then(result.body);
    });
}

void SsoJob::ObtainTokens(const HttpFields& grant, std::function<void(const Tokens&)> then) {
    HttpRequest request = Request(endpoints_.Token);
    request.method = HttpMethod::Post;
    request.fields = grant;
    // The client ID goes with every grant, as a public PKCE client has no secret to send.
    request.fields.append({QStringLiteral("client_id"), config_.ClientID});
    Send(request, [this, then = std::move(then)](const HttpResult& result) {
        const QJsonObject answer = QJsonDocument::fromJson(result.body).object();
        // The error in the body is read before result.ok, so an error the endpoint names is
        // reported even when the request itself failed.
        const QString error = answer.value(QLatin1String("error")).toString();
        const QString description = answer.value(QLatin1String("error_description")).toString();
        // invalid_grant gets its own handling because, during a refresh, it means the kept refresh
        // token no longer works.
        if (error == QLatin1String("invalid_grant")) return InvalidGrant(description);
        if (!error.isEmpty())
            return Fail(QStringLiteral("The sign-on refused: %1%2")
                            .arg(error, description.isEmpty() ? QString()
                                                              : QStringLiteral(" (") + description +
                                                                    QLatin1Char(')')));
        if (!result.ok)
            return Fail(QStringLiteral("The sign-on's token endpoint could not be reached: ") +
                        result.error);
        CheckToken(answer, false, then);
    });
}

void SsoJob::CheckToken(const QJsonObject& answer, bool keysReloaded,
                        std::function<void(const Tokens&)> then) {
    Tokens tokens;
    tokens.Access = answer.value(QLatin1String("access_token")).toString().toLatin1();
    tokens.Refresh = answer.value(QLatin1String("refresh_token")).toString().toLatin1();
    // The token type is compared without letter case; any type but Bearer, or a missing access
    // token, fails.
    if (tokens.Access.isEmpty() ||
        answer.value(QLatin1String("token_type"))
                .toString()
                .compare(QLatin1String("Bearer"), Qt::CaseInsensitive) != 0)
        return Fail(QStringLiteral("The sign-on's answer holds no bearer access token."));
    const QString keyId = TokenKeyId(tokens.Access);
    WithKeySet(keysReloaded, [this, answer, keysReloaded, keyId, tokens,
                              then = std::move(then)](const QByteArray& jwks) mutable {
        // A key the cached set lacks may be a new one: the set is fetched again, once.
        if (!keysReloaded && !keyId.isEmpty() && !KeySetHasKey(jwks, keyId))
            return CheckToken(answer, true, std::move(then));
        // VerifyAccessToken checks the token against the key set, the client ID, the sign-on base
        // and the current time.
        const TokenExpectations expected{config_.ClientID, config_.Base, Now()};
        QString error;
        const std::optional<AccessTokenClaims> claims =
            VerifyAccessToken(tokens.Access, jwks, expected, &error);
        if (!claims) return Fail(error + QStringLiteral(" Nothing was stored."));
        tokens.Claims = *claims;
        then(tokens);
    });
}

void SsoJob::InvalidGrant(const QString& description) {
    // refreshing_ is 0 while an authorization code is being exchanged, so the message asks for a
    // new sign-in instead of marking a character.
    if (refreshing_ == 0)
        return Fail(
            QStringLiteral("The sign-on did not accept the sign-in (invalid_grant%1); "
                           "please sign in again.")
                .arg(description.isEmpty() ? QString() : QStringLiteral(": ") + description));
    // The refresh token is dead: the character must sign in again.
    CharacterList list;
    // LoadCharacters and SaveCharacters already fail the job when they return false.
    if (!LoadCharacters(&list)) return;
    SignedInCharacter* character = list.FindId(refreshing_);
    const QString name = character ? character->Name : QString::number(refreshing_);
    if (character) {
        character->Status = CharacterStatus::SignInAgain;
        outcome_.Character = *character;
        if (!SaveCharacters(list)) return;
    }
    QString error;
    // A failed removal is not reported: the message below already asks for a new sign-in.
    if (platform_.secrets) platform_.secrets->remove(RefreshTokenEntry(refreshing_), &error);
    Fail(QStringLiteral("The sign-in of %1 is no longer valid: sign in again (the settings' "
                        "Sign in button, or vexilon-cli login).")
             .arg(name));
}

void SsoJob::RefreshAccess(std::int64_t characterId, std::function<void(const QByteArray&)> then) {
    if (config_.ClientID.isEmpty()) return Fail(SsoTexts::NoClientId(config_.CallbackPort));
    if (!platform_.secrets) return Fail(QStringLiteral("No secret store is available."));
    QString error;
    const std::optional<QString> refresh =
        platform_.secrets->read(RefreshTokenEntry(characterId), &error);
    // A store error is reported as it is; a missing or empty entry gets its own message.
    if (!error.isEmpty()) return Fail(error);
    if (!refresh || refresh->isEmpty())
        return Fail(QStringLiteral("No sign-in of the character %1 is kept: sign in again.")
                        .arg(outcome_.Character.Name.isEmpty() ? QString::number(characterId)
                                                               : outcome_.Character.Name));
    WithEndpoints([this, characterId, old = *refresh, then = std::move(then)] {
        // Set only once the endpoints are known, so an invalid_grant from this exchange marks this
        // character.
        refreshing_ = characterId;
        ObtainTokens(
            {{QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
             {QStringLiteral("refresh_token"), old}},
            [this, characterId, old, then](const Tokens& tokens) {
                // Access is given only for the character whose refresh token was sent.
                if (tokens.Claims.CharacterID != characterId)
                    return Fail(QStringLiteral("The sign-on answered for another character."));
                // A new refresh token is kept in place of the old one; if it cannot be written,
                // the job fails and no access token is handed out.
                if (!tokens.Refresh.isEmpty() && QString::fromLatin1(tokens.Refresh) != old) {
                    QString writeError;
                    if (!platform_.secrets->write(RefreshTokenEntry(characterId),
                                                  QString::fromLatin1(tokens.Refresh), &writeError))
                        return Fail(writeError);
                }
                then(tokens.Access);
            });
    });
}

bool SsoJob::LoadCharacters(CharacterList* list) {
    QString error;
    if (list->Load(root_, &error)) return true;
    Fail(error);
    return false;
}

bool SsoJob::SaveCharacters(const CharacterList& list) {
    CapturedMessages messages;
    if (list.Save(root_, messages)) return true;
    Fail(messages.last);
    return false;
}

void SsoJob::Fail(const QString& message) {
    // The first outcome wins: a later Fail or Succeed after finishing changes nothing.
    if (finished_) return;
    outcome_.Ok = false;
    outcome_.Message = message;
    Finish();
}

void SsoJob::Succeed(const QString& message) {
    if (finished_) return;
    outcome_.Ok = true;
    outcome_.Message = message;
    Finish();
}

void SsoJob::Finish() {
    finished_ = true;
    // Stop runs before finished is emitted, so the listener and timer are already closed when
    // receivers react.
    Stop();
    emit finished();
}

// --- SsoSignIn -------------------------------------------------------------------------

SsoSignIn::SsoSignIn(const Platform& platform, const QString& root, QObject* parent)
    : SsoJob(platform, root, parent) {}

SsoSignIn::~SsoSignIn() {
    // Closes the listener even when the job never finished.
    CloseListener();
}

void SsoSignIn::Begin() {
    // Both checks come before any network call, so a missing client ID or secret store fails at
    // once.
    if (config_.ClientID.isEmpty()) return Fail(SsoTexts::NoClientId(config_.CallbackPort));
    if (!platform_.secrets) return Fail(QStringLiteral("No secret store is available."));
    WithEndpoints([this] { Listen(); });
}

void SsoSignIn::Listen() {
    // A listener is made for each Listen; the verifier and state are made only after it listens,
    // when RandomBytes can rely on the online module being loaded.
    listener_ = std::make_unique<TcpLoopbackListener>();
    QString error;
    // Loopback only: nothing on the network can answer in the browser's place.
    if (!listener_->listen(
            config_.CallbackPort, kMaxCallbackBytes,
            [this](const QByteArray& method, const QByteArray& target,
                   const LoopbackListener::Answer& answer) {
                ReadCallback(method, QUrl(QString::fromLatin1(target)), answer);
            },
            &error))
        return Fail(
            QStringLiteral("Vexilon cannot wait for the sign-in's answer on 127.0.0.1, port %1: "
                           "%2. If another program uses the port, choose another with "
                           "callback_port= in user/Services.ini and register "
                           "http://localhost:PORT/callback with your application.")
                .arg(config_.CallbackPort)
                .arg(error));
    verifier_ = NewPkceVerifier();
    state_ = NewState();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("redirect_uri"), config_.CallbackUrl().toString());
    query.addQueryItem(QStringLiteral("client_id"), config_.ClientID);
    query.addQueryItem(QStringLiteral("scope"), SsoTexts::kSkillsScope);
    query.addQueryItem(QStringLiteral("code_challenge"),
                       QString::fromLatin1(PkceChallenge(verifier_)));
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), QString::fromLatin1(state_));
    QUrl address = endpoints_.Authorization;
    address.setQuery(query);
    timeout_.setSingleShot(true);
    // The timeout fails the job, and Finish then closes the listener.
    connect(&timeout_, &QTimer::timeout, this, [this] {
        Fail(QStringLiteral("No answer came back from the browser within %1 minutes; the "
                            "sign-in has ended. Nothing was stored.")
                 .arg(CallbackTimeoutMs / 60000.0));
    });
    timeout_.start(CallbackTimeoutMs);
    // The sign-in goes on only when the browser opens this address and the server redirects back
    // to the callback.
    emit authorizeAddress(address);
}

void SsoSignIn::ReadCallback(const QByteArray& method, const QUrl& target,
                             const LoopbackListener::Answer& answer) {
    // Requests for other paths or methods get a 404 and leave the sign-in waiting.
    if (method != "GET" || target.path() != kCallbackPath) {
        answer("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    // A callback after the first one, or after the job has ended, gets a page saying the sign-in
    // was already answered.
    if (!listener_ || !listener_->isListening() || IsFinished()) {
        answer(BrowserPage(400, QStringLiteral("This sign-in has already been answered.")));
        return;
    }
    // One callback, then the listener closes.
    listener_->close();
    timeout_.stop();
    const QUrlQuery query(target);
    auto value = [&query](const char* key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    };
    // An empty state never matches, so a callback cannot pass before a state has been made.
    const bool stateHolds = !state_.isEmpty() && value("state").toLatin1() == state_;
    QString refusal;
    // The state is checked first, so an error or code from an answer that does not belong to this
    // sign-in is never used.
    if (!stateHolds)
        refusal = QStringLiteral(
            "The answer that came back does not belong to this sign-in (its state differs).");
    else if (!value("error").isEmpty())
        refusal =
            QStringLiteral("The sign-in was declined at the game's site (%1).").arg(value("error"));
    else if (value("code").isEmpty())
        refusal = QStringLiteral("The answer that came back holds no code.");
    if (!refusal.isEmpty()) {
        answer(BrowserPage(400, refusal));
        return Fail(refusal + QStringLiteral(" Nothing was stored."));
    }
    // The browser is answered before the code is exchanged, so its page says only that the answer
    // arrived; a later failure shows in the outcome.
    answer(BrowserPage(200, QStringLiteral("Vexilon has the answer of the sign-in.")));
    ObtainTokens({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                  {QStringLiteral("code"), value("code")},
                  {QStringLiteral("code_verifier"), QString::fromLatin1(verifier_)}},
                 [this](const Tokens& tokens) { Store(tokens); });
}

void SsoSignIn::Store(const Tokens& tokens) {
    const AccessTokenClaims& claims = tokens.Claims;
    // The granted scopes must include the skills scope, or nothing is kept.
    if (!claims.Scopes.contains(SsoTexts::kSkillsScope))
        return Fail(QStringLiteral("The sign-in did not grant reading skills (%1). Nothing was "
                                   "stored.")
                        .arg(SsoTexts::kSkillsScope));
    if (tokens.Refresh.isEmpty())
        return Fail(QStringLiteral("The sign-on gave no refresh token. Nothing was stored."));
    CharacterList list;
    if (!LoadCharacters(&list)) return;
    QString error;
    const QString entry = RefreshTokenEntry(claims.CharacterID);
    // The refresh token is written before the character list is saved.
    if (!platform_.secrets->write(entry, QString::fromLatin1(tokens.Refresh), &error))
        return Fail(QStringLiteral("The sign-in could not be kept in the secret store: ") + error);
    const SignedInCharacter character{claims.CharacterID, claims.Name, CharacterStatus::SignedIn};
    list.Put(character);
    // A new character becomes the one in force only when no character is in force yet.
    if (!list.InForce()) list.InForceID = character.ID;
    outcome_.Character = character;
    if (!SaveCharacters(list)) {
        // When the list cannot be saved, the token just written is removed so the store holds no
        // sign-in the list lacks.
        platform_.secrets->remove(entry, &error);
        return;
    }
    Succeed(QStringLiteral("Signed in: %1 (%2).").arg(character.Name).arg(character.ID));
}

void SsoSignIn::Stop() {
    timeout_.stop();
    CloseListener();
}

void SsoSignIn::CloseListener() {
    if (listener_) listener_->close();
}

// --- SsoLogout -------------------------------------------------------------------------

SsoLogout::SsoLogout(const Platform& platform, const QString& root, std::int64_t characterId,
                     QObject* parent)
    : SsoJob(platform, root, parent), characterId_(characterId) {}

void SsoLogout::Begin() {
    CharacterList list;
    if (!LoadCharacters(&list)) return;
    const SignedInCharacter* character = list.FindId(characterId_);
    if (!character) return Fail(QStringLiteral("No character %1 is signed in.").arg(characterId_));
    outcome_.Character = *character;
    if (!platform_.secrets) return Fail(QStringLiteral("No secret store is available."));
    QString error;
    // A missing entry reads as an empty token.
    token_ = platform_.secrets->read(RefreshTokenEntry(characterId_), &error).value_or(QString());
    if (!error.isEmpty()) return Fail(error);
    // Without a token or a client ID nothing can be revoked, so the character is forgotten at
    // once.
    if (token_.isEmpty() || config_.ClientID.isEmpty()) return Forget(QString());
    // Revocation failures, including an unreachable sign-on, still forget the character, with a
    // note in the message.
    auto unrevoked = [this](const QString& why) {
        Forget(QStringLiteral(" Its sign-in could not be revoked (%1).").arg(why));
    };
    WithEndpoints(
        [this, unrevoked] {
            // A sign-on without a revocation endpoint is not asked to revoke.
            if (endpoints_.Revocation.isEmpty()) return Forget(QString());
            HttpRequest request = Request(endpoints_.Revocation);
            request.method = HttpMethod::Post;
            request.fields = {{QStringLiteral("token"), token_},
                              {QStringLiteral("token_type_hint"), QStringLiteral("refresh_token")},
                              {QStringLiteral("client_id"), config_.ClientID}};
            Send(request, [this, unrevoked](const HttpResult& result) {
                if (!result.ok) return unrevoked(result.error);
                Forget(QStringLiteral(" Its sign-in was revoked."));
            });
        },
        unrevoked);
}

void SsoLogout::Forget(const QString& revocationNote) {
    QString error;
    // The secret is removed first; if that fails, the character stays in the list.
    if (!platform_.secrets->remove(RefreshTokenEntry(characterId_), &error)) return Fail(error);
    CharacterList list;
    // The list is loaded again so the removal applies to its current content.
    if (!LoadCharacters(&list)) return;
    list.Remove(characterId_);
    if (!SaveCharacters(list)) return;
    // The note starts with its own space, and an empty note leaves the message ending at the
    // period.
    Succeed(QStringLiteral("Signed out: %1.%2").arg(outcome_.Character.Name, revocationNote));
}
