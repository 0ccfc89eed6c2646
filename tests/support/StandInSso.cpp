/*
 * Stands in for the sign-on service and the skills endpoint over real loopback HTTP. Authorize
 * plays the login page and returns a callback URL with a one-use code tied to the character and
 * its code challenge. The token route trades that code, or a live refresh token, for an
 * RS256-signed access token and a new refresh token. Skills answers only a bearer token issued for
 * the character asked. One counter, issued_, numbers the codes, token ids and refresh tokens, so
 * none repeats.
 */
#include "support/StandInSso.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTcpSocket>
#include <QUrlQuery>

#include "platform/Clock.h"

namespace {
EVP_PKEY* Key(void* key) {
    return static_cast<EVP_PKEY*>(key);
}

// Gives an RSA parameter as big-endian bytes without leading zeros, the form JWK's n and e are
// encoded from; the BIGNUM that OpenSSL returns is freed here.
QByteArray BigNumberParam(EVP_PKEY* key, const char* name) {
    BIGNUM* number = nullptr;
    EVP_PKEY_get_bn_param(key, name, &number);
    QByteArray bytes(BN_num_bytes(number), '\0');
    BN_bn2bin(number, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(number);
    return bytes;
}

QByteArray Json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The C locale keeps day and month names in English whatever the machine's locale, and the
// conversion to UTC makes the GMT suffix true.
QByteArray HttpDate(const QDateTime& utc) {
    return QLocale::c()
        .toString(utc.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
        .toLatin1();
}

const QString kScope = QStringLiteral("esi-skills.read_skills.v1");
}  // namespace

TestSigningKey::TestSigningKey() : key_(EVP_RSA_gen(2048)) {}

TestSigningKey::~TestSigningKey() {
    EVP_PKEY_free(Key(key_));
}

const TestSigningKey& TestSigningKey::Shared() {
    static const TestSigningKey key;
    return key;
}

// A second, separately generated key; the published key set lists only Shared, so tokens signed
// with this one match no published key.
const TestSigningKey& TestSigningKey::Other() {
    static const TestSigningKey key;
    return key;
}

// The first EVP_DigestSign call, with a null buffer, only reports the maximum size. The second
// signs into a buffer of that size, which is then trimmed to the length actually written.
QByteArray TestSigningKey::SignRs256(const QByteArray& data) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    std::size_t length = 0;
    EVP_DigestSignInit(context, nullptr, EVP_sha256(), nullptr, Key(key_));
    EVP_DigestSign(context, nullptr, &length,
                   reinterpret_cast<const unsigned char*>(data.constData()),
                   static_cast<std::size_t>(data.size()));
    QByteArray signature(static_cast<qsizetype>(length), '\0');
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(data.constData()),
                   static_cast<std::size_t>(data.size()));
    EVP_MD_CTX_free(context);
    signature.resize(static_cast<qsizetype>(length));
    return signature;
}

// Publishes only the public half, the modulus and the exponent, each base64url-encoded without
// padding under the given key id.
QJsonObject TestSigningKey::Jwk(const QString& keyId) const {
    return {{QStringLiteral("alg"), QStringLiteral("RS256")},
            {QStringLiteral("kty"), QStringLiteral("RSA")},
            {QStringLiteral("kid"), keyId},
            {QStringLiteral("use"), QStringLiteral("sig")},
            {QStringLiteral("n"),
             QString::fromLatin1(Base64UrlText(BigNumberParam(Key(key_), OSSL_PKEY_PARAM_RSA_N)))},
            {QStringLiteral("e"),
             QString::fromLatin1(Base64UrlText(BigNumberParam(Key(key_), OSSL_PKEY_PARAM_RSA_E)))}};
}

QByteArray Base64UrlText(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray SignedToken(const QJsonObject& header, const QJsonObject& payload,
                       const TestSigningKey& key) {
    // The signature covers exactly the two encoded parts joined by a dot, so it holds only for the
    // compact JSON written here.
    const QByteArray signedPart = Base64UrlText(Json(header)) + '.' + Base64UrlText(Json(payload));
    return signedPart + '.' + Base64UrlText(key.SignRs256(signedPart));
}

StandInSso::StandInSso(QString clientId, const Clock& clock)
    : clientId_(std::move(clientId)), clock_(clock) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Read(socket); });
    });
}

StandInSso::~StandInSso() = default;

QString StandInSso::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

// Keeps the code_challenge under a new code, then builds the callback from the client's
// redirect_uri, with the host forced to 127.0.0.1. The callback carries the code and echoes state
// back unchanged. The code reads "code-N", where N is the next value of the shared counter.
QUrl StandInSso::Authorize(const QUrl& authorizeAddress, const Character& character) {
    authorizeAddresses.push_back(authorizeAddress);
    const QUrlQuery query(authorizeAddress);
    const QUrl redirect(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
    const QString code = QStringLiteral("code-%1").arg(++issued_);
    codes_[code] = {character, query.queryItemValue(QStringLiteral("code_challenge"))};
    QUrl callback = redirect;
    callback.setHost(QStringLiteral("127.0.0.1"));
    QUrlQuery answer;
    answer.addQueryItem(QStringLiteral("code"), code);
    answer.addQueryItem(QStringLiteral("state"),
                        query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded));
    callback.setQuery(answer);
    return callback;
}

void StandInSso::Read(QTcpSocket* socket) {
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    QList<QPair<QByteArray, QByteArray>> headers;
    int length = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        headers.append(
            {lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed()});
        if (headers.back().first == "content-length") length = headers.back().second.toInt();
    }
    if (buffer.size() < headerEnd + 4 + length) return;
    socket->setProperty("buffer", QByteArray());
    const Answer answer =
        Route(first.value(0), first.value(1), headers, buffer.mid(headerEnd + 4, length));
    QByteArray wire = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n" +
                      "Content-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n";
    for (const auto& header : answer.headers) wire += header.first + ": " + header.second + "\r\n";
    socket->write(wire + "\r\n" + answer.body);
    socket->disconnectFromHost();
}

StandInSso::Answer StandInSso::Route(const QByteArray& method, const QByteArray& path,
                                     const QList<QPair<QByteArray, QByteArray>>& headers,
                                     const QByteArray& body) {
    requests.push_back(QString::fromLatin1(method + ' ' + path));
    const QUrl url(QString::fromLatin1(path));
    if (method == "GET" && url.path() == QLatin1String("/.well-known/oauth-authorization-server")) {
        QJsonObject document{
            {QStringLiteral("issuer"), base()},
            {QStringLiteral("authorization_endpoint"),
             base() + QStringLiteral("/v2/oauth/authorize")},
            {QStringLiteral("token_endpoint"), base() + QStringLiteral("/v2/oauth/token")},
            {QStringLiteral("jwks_uri"), base() + QStringLiteral("/oauth/jwks")}};
        // The revocation endpoint is listed only while offersRevocation is set.
        if (offersRevocation)
            document.insert(QStringLiteral("revocation_endpoint"),
                            base() + QStringLiteral("/v2/oauth/revoke"));
        return {200, Json(document), {}};
    }
    // The only RSA key listed is Shared, under the key id that Tokens writes into its header.
    if (method == "GET" && url.path() == QLatin1String("/oauth/jwks")) {
        // Another key type first, as the real set lists one.
        const QJsonArray keys{QJsonObject{{QStringLiteral("kty"), QStringLiteral("EC")},
                                          {QStringLiteral("kid"), QStringLiteral("ES256-key")},
                                          {QStringLiteral("crv"), QStringLiteral("P-256")}},
                              TestSigningKey::Shared().Jwk(QStringLiteral("JWT-Signature-Key"))};
        return {200, Json({{QStringLiteral("keys"), keys}}), {}};
    }
    // Form fields of the body, decoded; a repeated name keeps its last value.
    std::map<QString, QString> fields;
    for (const auto& item : QUrlQuery(QString::fromUtf8(body)).queryItems(QUrl::FullyDecoded))
        fields[item.first] = item.second;
    if (method == "POST" && url.path() == QLatin1String("/v2/oauth/token")) return Token(fields);
    // The revoked token leaves the live refresh tokens, so a later refresh with it is refused; an
    // unknown token still gets 200.
    if (method == "POST" && url.path() == QLatin1String("/v2/oauth/revoke")) {
        revoked.push_back(fields["token"]);
        liveRefreshTokens.erase(fields["token"]);
        return {200, {}, {}};
    }
    // A path like /characters/42/skills splits into "", "characters", "42", "skills", hence the
    // four parts.
    const QStringList parts = url.path().split(QLatin1Char('/'));
    if (method == "GET" && parts.size() == 4 && parts[1] == QLatin1String("characters") &&
        parts[3] == QLatin1String("skills")) {
        QByteArray authorization;
        for (const auto& header : headers)
            if (header.first == "authorization") authorization = header.second;
        return Skills(parts[2].toLongLong(), authorization);
    }
    return {404, R"({"error":"not found"})", {}};
}

StandInSso::Answer StandInSso::Token(const std::map<QString, QString>& fields) {
    auto field = [&fields](const char* name) {
        const auto it = fields.find(QString::fromLatin1(name));
        return it == fields.end() ? QString() : it->second;
    };
    const Answer refused{400, R"({"error":"invalid_grant","error_description":"refused"})", {}};
    // client_id is checked before either grant, so a wrong one gets 401 without using up the code
    // or the refresh token.
    if (field("client_id") != clientId_) return {401, R"({"error":"invalid_client"})", {}};
    if (field("grant_type") == QLatin1String("authorization_code")) {
        const auto it = codes_.find(field("code"));
        if (it == codes_.end()) return refused;
        const Grant grant = it->second;
        // The code is erased before the verifier is checked, so each code allows one attempt, even
        // a failed one.
        codes_.erase(it);
        // The challenge must equal the base64url of the verifier's SHA-256, without padding.
        const QByteArray challenge = Base64UrlText(QCryptographicHash::hash(
            field("code_verifier").toLatin1(), QCryptographicHash::Sha256));
        if (QString::fromLatin1(challenge) != grant.challenge) return refused;
        characters_[grant.character.ID] = grant.character;
        return Tokens(grant.character);
    }
    if (field("grant_type") == QLatin1String("refresh_token")) {
        const auto it = liveRefreshTokens.find(field("refresh_token"));
        // refuseRefresh holds character ids; a refused token returns before the erase below, so it
        // stays live.
        if (it == liveRefreshTokens.end() || refuseRefresh.count(it->second)) return refused;
        const Character character = characters_[it->second];
        // Each refresh token works once; Tokens issues its successor.
        liveRefreshTokens.erase(it);
        return Tokens(character);
    }
    return {400, R"({"error":"unsupported_grant_type"})", {}};
}

// Claims come from the clock: iat is now and exp is now plus expiresIn. Example: now 1000 with
// expiresIn 1200 gives exp 2200.
StandInSso::Answer StandInSso::Tokens(const Character& character) {
    const qint64 now = clock_.nowUtc().toSecsSinceEpoch();
    QJsonObject header{{QStringLiteral("alg"), QStringLiteral("RS256")},
                       {QStringLiteral("kid"), QStringLiteral("JWT-Signature-Key")},
                       {QStringLiteral("typ"), QStringLiteral("JWT")}};
    QJsonObject payload{
        {QStringLiteral("scp"), QJsonArray{kScope}},
        {QStringLiteral("jti"), QStringLiteral("jti-%1").arg(++issued_)},
        {QStringLiteral("kid"), QStringLiteral("JWT-Signature-Key")},
        {QStringLiteral("sub"), QStringLiteral("CHARACTER:EVE:%1").arg(character.ID)},
        {QStringLiteral("azp"), clientId_},
        {QStringLiteral("tenant"), QStringLiteral("tranquility")},
        {QStringLiteral("name"), character.Name},
        {QStringLiteral("owner"), QStringLiteral("owner-hash")},
        {QStringLiteral("exp"), now + expiresIn},
        {QStringLiteral("iat"), now},
        {QStringLiteral("aud"), QJsonArray{clientId_, QStringLiteral("EVE Online")}},
        {QStringLiteral("iss"), base()}};
    // tamper runs before signing, so altered claims still carry a valid signature; sign, when set,
    // replaces the default signing.
    if (tamper) tamper(header, payload);
    const QByteArray access = sign ? sign(header, payload) : SignedToken(header, payload);
    // Keyed by the exact token text; Skills checks the mapped id against the id in the path.
    accessTokens_[access] = character.ID;
    const QString refresh = QStringLiteral("refresh-%1-%2").arg(character.ID).arg(++issued_);
    liveRefreshTokens[refresh] = character.ID;
    return {200,
            Json({{QStringLiteral("access_token"), QString::fromLatin1(access)},
                  {QStringLiteral("expires_in"), expiresIn},
                  {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                  {QStringLiteral("refresh_token"), refresh}}),
            {}};
}

// mid(7) drops the "Bearer " prefix, which the condition checks separately. A wrong prefix, an
// unknown token or another character's token all get the 403.
StandInSso::Answer StandInSso::Skills(std::int64_t id, const QByteArray& authorization) {
    const auto it = accessTokens_.find(authorization.mid(7));
    if (!authorization.startsWith("Bearer ") || it == accessTokens_.end() || it->second != id)
        return {403, R"({"error":"token not valid for scope(s): esi-skills.read_skills.v1"})", {}};
    QJsonArray skills;
    // Reports each skill at one level for both active and trained, with 1000 skill points per
    // level; total_sp is a fixed number.
    for (const auto& [type, level] : characters_[id].Skills)
        skills.append(QJsonObject{{QStringLiteral("skill_id"), type},
                                  {QStringLiteral("active_skill_level"), level},
                                  {QStringLiteral("trained_skill_level"), level},
                                  {QStringLiteral("skillpoints_in_skill"), 1000 * level}});
    return {200,
            Json({{QStringLiteral("skills"), skills}, {QStringLiteral("total_sp"), 20000}}),
            {{"Expires", HttpDate(clock_.nowUtc().addSecs(skillsCacheSeconds))}}};
}

// The probe server closes when it goes out of scope, so the port it got is free again but not
// reserved.
quint16 FreeLoopbackPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Acts as the browser. Authorize yields the callback URL, and the GET to it goes through http_ to
// the client's own redirect listener. Each call is kept in calls so it lives until it finishes,
// and the return value is always empty.
QString FollowingBrowser::open(const QUrl& url) {
    HttpRequest request;
    request.url = sso_.Authorize(url, character);
    request.method = HttpMethod::Get;
    request.userAgent = QStringLiteral("Browser");
    calls.push_back(http_.start(request));
    return QString();
}
