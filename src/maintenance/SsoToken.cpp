/*
 * Checks an access token from the sign-on without asking the sign-on. It splits the token into
 * header, payload and signature and insists on RS256. It then finds the key its kid names in the
 * given key set, has the online module check the RSA signature, and only then reads the claims
 * against what the caller expects. TokenKeyId and KeySetHasKey let a caller see, before verifying,
 * whether a cached key set holds the token's key, and so whether to fetch the set again. Each
 * failing step writes one text into *error, so error must point somewhere.
 */
#include "maintenance/SsoToken.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <memory>

#include "platform/OnlineModule.h"

namespace {

const QString kGameIssuerHost = QStringLiteral("login.eveonline.com");
const QString kGameAudience = QStringLiteral("EVE Online");
const QString kSubjectPrefix = QStringLiteral("CHARACTER:EVE:");
// Keys shorter than this are refused: nobody signs with them today.
constexpr int kMinimumKeyBits = 2048;

// base64url without padding, as a token's parts and a key's numbers are written; none for
// any other character.
std::optional<QByteArray> DecodeBase64Url(const QByteArray& text) {
    // Padding is refused rather than skipped, so a part ending in '=' fails even though it would
    // decode. AbortOnBase64DecodingErrors turns any character outside the URL alphabet into a
    // failure instead of dropping it.
    if (text.contains('=')) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return decoded.decoded;
}

std::optional<QJsonObject> DecodeJsonPart(const QByteArray& part) {
    const std::optional<QByteArray> bytes = DecodeBase64Url(part);
    if (!bytes) return std::nullopt;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    // Only a JSON object passes; a part whose JSON is an array or a bare value is refused like
    // unreadable text.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object();
}

struct TokenParts {
    QJsonObject header;
    QJsonObject payload;
    QByteArray signedPart;  // header.payload, as signed
    QByteArray signature;
};

std::optional<TokenParts> SplitToken(const QByteArray& token, QString* error) {
    // "a.b" or "a.b.c.d" fails the count of three before anything is decoded.
    const QList<QByteArray> parts = token.split('.');
    if (parts.size() != 3) {
        *error = QStringLiteral("The access token is not a signed token of three parts.");
        return std::nullopt;
    }
    TokenParts split;
    const std::optional<QJsonObject> header = DecodeJsonPart(parts[0]);
    const std::optional<QJsonObject> payload = DecodeJsonPart(parts[1]);
    const std::optional<QByteArray> signature = DecodeBase64Url(parts[2]);
    if (!header || !payload || !signature) {
        *error = QStringLiteral(
            "The access token could not be read: a part of it is not base64url-encoded JSON.");
        return std::nullopt;
    }
    split.header = *header;
    split.payload = *payload;
    split.signature = *signature;
    // The signature covers the encoded header and payload exactly as received. So the original
    // texts are joined again; the decoded JSON, written out anew, would not match byte for byte.
    split.signedPart = parts[0] + '.' + parts[1];
    return split;
}

// The key of that ID in the key set: an RSA key for signatures; null when there is none.
QJsonObject FindKey(const QByteArray& jwks, const QString& keyId) {
    // A key set that is not JSON or has no "keys" array yields no candidates, and so the same
    // empty object as an unknown ID.
    const QJsonDocument document = QJsonDocument::fromJson(jwks);
    for (const QJsonValue& value : document.object().value(QLatin1String("keys")).toArray()) {
        const QJsonObject key = value.toObject();
        if (key.value(QLatin1String("kid")).toString() != keyId ||
            key.value(QLatin1String("kty")).toString() != QLatin1String("RSA"))
            continue;
        const QJsonValue use = key.value(QLatin1String("use"));
        // A key without "use" is taken; one naming another use, such as "enc", is passed over for
        // a later key of the same ID.
        if (!use.isUndefined() && use.toString() != QLatin1String("sig")) continue;
        return key;
    }
    return {};
}

bool SignatureHolds(const TokenParts& parts, const QJsonObject& jwk, QString* error) {
    const QJsonValue alg = jwk.value(QLatin1String("alg"));
    // A key's "alg" is optional, like its "use"; only a key that names a different algorithm is
    // refused here.
    if (!alg.isUndefined() && alg.toString() != QLatin1String("RS256")) {
        *error = QStringLiteral("The sign-on's key named by the access token is not an RS256 key.");
        return false;
    }
    const std::optional<QByteArray> n =
        DecodeBase64Url(jwk.value(QLatin1String("n")).toString().toLatin1());
    const std::optional<QByteArray> e =
        DecodeBase64Url(jwk.value(QLatin1String("e")).toString().toLatin1());
    // An empty modulus or exponent is refused before the online module is loaded at all.
    if (!n || !e || n->isEmpty() || e->isEmpty()) {
        *error = QStringLiteral("The sign-on's key named by the access token cannot be used.");
        return false;
    }
    QString moduleError;
    const OnlineFunctions* online = OnlineModule(&moduleError);
    if (!online) {
        *error = QStringLiteral("The access token's signature cannot be checked. ") + moduleError;
        return false;
    }
    const Rs256Check check = online->checkRs256(*n, *e, parts.signedPart, parts.signature);
    // The size test comes before the verdict. A signature that holds under a 1024-bit key still
    // fails, with the key's text rather than the signature's.
    if (check.keyBits < kMinimumKeyBits) {
        *error = QStringLiteral("The sign-on's key named by the access token cannot be used.");
        return false;
    }
    if (!check.holds) *error = QStringLiteral("The access token's signature does not hold.");
    return check.holds;
}

bool IssuerAccepted(const QString& issuer, const QUrl& base) {
    QStringList accepted = {kGameIssuerHost, QStringLiteral("https://") + kGameIssuerHost};
    const QString host = base.host();
    if (!host.isEmpty()) {
        const QString authority =
            base.port() >= 0 ? host + QLatin1Char(':') + QString::number(base.port()) : host;
        accepted << host << authority << base.scheme() + QStringLiteral("://") + host
                 << base.scheme() + QStringLiteral("://") + authority;
    }
    return accepted.contains(issuer);
}

// A claim that is one text or a list of texts.
std::optional<QStringList> TextOrList(const QJsonValue& value) {
    if (value.isString()) return QStringList{value.toString()};
    if (!value.isArray()) return std::nullopt;
    QStringList texts;
    for (const QJsonValue& item : value.toArray()) {
        // One non-text item voids the whole list, not just that item.
        if (!item.isString()) return std::nullopt;
        texts << item.toString();
    }
    return texts;
}

std::optional<AccessTokenClaims> ReadClaims(const QJsonObject& payload,
                                            const TokenExpectations& expected, QString* error) {
    AccessTokenClaims claims;
    const QJsonValue exp = payload.value(QLatin1String("exp"));
    if (!exp.isDouble()) {
        *error = QStringLiteral("The access token names no expiry.");
        return std::nullopt;
    }
    // The fraction of a seconds value is dropped by the cast.
    claims.Expires = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(exp.toDouble()), Qt::UTC);
    // An expiry equal to Now already counts as expired.
    if (claims.Expires <= expected.Now) {
        *error = QStringLiteral("The access token has expired.");
        return std::nullopt;
    }
    if (!IssuerAccepted(payload.value(QLatin1String("iss")).toString(), expected.SsoBase)) {
        *error = QStringLiteral("The access token was not issued by the game's sign-on.");
        return std::nullopt;
    }
    const QStringList audience =
        TextOrList(payload.value(QLatin1String("aud"))).value_or(QStringList());
    if (!audience.contains(expected.ClientID) || !audience.contains(kGameAudience)) {
        *error = QStringLiteral(
            "The access token is not meant for this program: its audience lacks the client ID "
            "or \"EVE Online\".");
        return std::nullopt;
    }
    const QString subject = payload.value(QLatin1String("sub")).toString();
    bool numeric = false;
    // "CHARACTER:EVE:90000001" gives 90000001 with numeric true. Any other prefix gives 0 and
    // leaves numeric false, so both cases fail below.
    claims.CharacterID = subject.startsWith(kSubjectPrefix)
                             ? subject.mid(kSubjectPrefix.size()).toLongLong(&numeric)
                             : 0;
    claims.Name = payload.value(QLatin1String("name")).toString();
    if (!numeric || claims.CharacterID <= 0 || claims.Name.isEmpty()) {
        *error = QStringLiteral("The access token names no character.");
        return std::nullopt;
    }
    const QJsonValue scopes = payload.value(QLatin1String("scp"));
    // Scopes are optional. When absent, Scopes stays empty; when present but not text or a list of
    // texts, the token fails.
    if (!scopes.isUndefined()) {
        const std::optional<QStringList> list = TextOrList(scopes);
        if (!list) {
            *error = QStringLiteral("The access token's scopes cannot be read.");
            return std::nullopt;
        }
        claims.Scopes = *list;
    }
    return claims;
}

}  // namespace

QString TokenKeyId(const QByteArray& token) {
    // Only the header is read, with no signature check, so the kid is just a hint for fetching
    // keys. An unreadable header gives an empty text.
    const std::optional<QJsonObject> header = DecodeJsonPart(token.split('.').value(0));
    return header ? header->value(QLatin1String("kid")).toString() : QString();
}

bool KeySetHasKey(const QByteArray& jwks, const QString& keyId) {
    // An empty ID never counts as found, so an unreadable token makes the caller see the key as
    // missing.
    return !keyId.isEmpty() && !FindKey(jwks, keyId).isEmpty();
}

std::optional<AccessTokenClaims> VerifyAccessToken(const QByteArray& token, const QByteArray& jwks,
                                                   const TokenExpectations& expected,
                                                   QString* error) {
    const std::optional<TokenParts> parts = SplitToken(token, error);
    if (!parts) return std::nullopt;
    // The algorithm is the one we expect, never the one the token asks for: "none" or an
    // HMAC over the public key would otherwise pass.
    if (parts->header.value(QLatin1String("alg")).toString() != QLatin1String("RS256")) {
        *error = QStringLiteral("The access token is not signed with RS256.");
        return std::nullopt;
    }
    const QString keyId = parts->header.value(QLatin1String("kid")).toString();
    // A header without kid is treated like a kid the set does not list, with the same message.
    const QJsonObject key = keyId.isEmpty() ? QJsonObject() : FindKey(jwks, keyId);
    if (key.isEmpty()) {
        *error = QStringLiteral("The access token is signed with a key the sign-on does not list.");
        return std::nullopt;
    }
    // The signature is checked before any claim is read, so nothing from an unsigned payload
    // reaches the caller.
    if (!SignatureHolds(*parts, key, error)) return std::nullopt;
    return ReadClaims(parts->payload, expected, error);
}
