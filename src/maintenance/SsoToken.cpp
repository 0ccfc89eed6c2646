#include "maintenance/SsoToken.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <memory>

namespace {

const QString kGameIssuerHost = QStringLiteral("login.eveonline.com");
const QString kGameAudience = QStringLiteral("EVE Online");
const QString kSubjectPrefix = QStringLiteral("CHARACTER:EVE:");
// Keys shorter than this are refused: nobody signs with them today.
constexpr int kMinimumKeyBits = 2048;

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Bignum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;

// base64url without padding, as a token's parts and a key's numbers are written; none for
// any other character.
std::optional<QByteArray> DecodeBase64Url(const QByteArray& text) {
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
    split.signedPart = parts[0] + '.' + parts[1];
    return split;
}

Bignum BignumOf(const QByteArray& bigEndian) {
    return Bignum(BN_bin2bn(reinterpret_cast<const unsigned char*>(bigEndian.constData()),
                            static_cast<int>(bigEndian.size()), nullptr));
}

// The RSA public key of modulus n and exponent e.
Key RsaPublicKey(const QByteArray& n, const QByteArray& e) {
    const Bignum modulus = BignumOf(n), exponent = BignumOf(e);
    if (!modulus || !exponent) return nullptr;
    const ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!builder || !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, modulus.get()) ||
        !OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, exponent.get()))
        return nullptr;
    const Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    const KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) <= 0) return nullptr;
    EVP_PKEY* key = nullptr;
    if (EVP_PKEY_fromdata(context.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        return nullptr;
    return Key(key);
}

// The key of that ID in the key set: an RSA key for signatures; null when there is none.
QJsonObject FindKey(const QByteArray& jwks, const QString& keyId) {
    const QJsonDocument document = QJsonDocument::fromJson(jwks);
    for (const QJsonValue& value : document.object().value(QLatin1String("keys")).toArray()) {
        const QJsonObject key = value.toObject();
        if (key.value(QLatin1String("kid")).toString() != keyId ||
            key.value(QLatin1String("kty")).toString() != QLatin1String("RSA"))
            continue;
        const QJsonValue use = key.value(QLatin1String("use"));
        if (!use.isUndefined() && use.toString() != QLatin1String("sig")) continue;
        return key;
    }
    return {};
}

bool SignatureHolds(const TokenParts& parts, const QJsonObject& jwk, QString* error) {
    const QJsonValue alg = jwk.value(QLatin1String("alg"));
    if (!alg.isUndefined() && alg.toString() != QLatin1String("RS256")) {
        *error = QStringLiteral("The sign-on's key named by the access token is not an RS256 key.");
        return false;
    }
    const std::optional<QByteArray> n =
        DecodeBase64Url(jwk.value(QLatin1String("n")).toString().toLatin1());
    const std::optional<QByteArray> e =
        DecodeBase64Url(jwk.value(QLatin1String("e")).toString().toLatin1());
    const Key key = n && e && !n->isEmpty() && !e->isEmpty() ? RsaPublicKey(*n, *e) : nullptr;
    if (!key || EVP_PKEY_get_bits(key.get()) < kMinimumKeyBits) {
        *error = QStringLiteral("The sign-on's key named by the access token cannot be used.");
        return false;
    }
    const DigestContext context(EVP_MD_CTX_new());
    const bool holds =
        context &&
        EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
        EVP_DigestVerify(context.get(),
                         reinterpret_cast<const unsigned char*>(parts.signature.constData()),
                         static_cast<std::size_t>(parts.signature.size()),
                         reinterpret_cast<const unsigned char*>(parts.signedPart.constData()),
                         static_cast<std::size_t>(parts.signedPart.size())) == 1;
    if (!holds) *error = QStringLiteral("The access token's signature does not hold.");
    return holds;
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
    claims.Expires = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(exp.toDouble()), Qt::UTC);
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
    claims.CharacterID = subject.startsWith(kSubjectPrefix)
                             ? subject.mid(kSubjectPrefix.size()).toLongLong(&numeric)
                             : 0;
    claims.Name = payload.value(QLatin1String("name")).toString();
    if (!numeric || claims.CharacterID <= 0 || claims.Name.isEmpty()) {
        *error = QStringLiteral("The access token names no character.");
        return std::nullopt;
    }
    const QJsonValue scopes = payload.value(QLatin1String("scp"));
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
    const std::optional<QJsonObject> header = DecodeJsonPart(token.split('.').value(0));
    return header ? header->value(QLatin1String("kid")).toString() : QString();
}

bool KeySetHasKey(const QByteArray& jwks, const QString& keyId) {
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
    const QJsonObject key = keyId.isEmpty() ? QJsonObject() : FindKey(jwks, keyId);
    if (key.isEmpty()) {
        *error = QStringLiteral("The access token is signed with a key the sign-on does not list.");
        return std::nullopt;
    }
    if (!SignatureHolds(*parts, key, error)) return std::nullopt;
    return ReadClaims(parts->payload, expected, error);
}
