// The check of the sign-on's access token: a good token names its character; a table of
// bad tokens is each refused with a message that says what is wrong. The PKCE challenge is
// checked against one worked out by other means; the sign-in's client ID and callback port
// come from the environment and user/Services.ini.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

#include "maintenance/SsoClient.h"
#include "maintenance/SsoToken.h"
#include "support/Bytes.h"
#include "support/StandInSso.h"

namespace {

// The client ID the verifier is told to expect; a token's audience must list it, and the "another
// client" case replaces it with another value.
const QString kClient = QStringLiteral("client-1");
// The clock handed to the verifier, so expiry is judged against this fixed instant and not the
// machine's time; every exp below is an offset from it.
const QDateTime kNow(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC);
const QUrl kStandIn(QStringLiteral("http://127.0.0.1:4711"));

// Publishes one key, the shared test key's JWK under kid "k1", the same kid Header() names, so a
// token signed with the shared key finds its key here.
QByteArray KeySet() {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("keys"),
                            QJsonArray{TestSigningKey::Shared().Jwk(QStringLiteral("k1"))}}})
        .toJson();
}

// Names RS256 and kid "k1" to match KeySet(); the bad-token cases each change one field of it.
QJsonObject Header() {
    return {{QStringLiteral("alg"), QStringLiteral("RS256")},
            {QStringLiteral("kid"), QStringLiteral("k1")},
            {QStringLiteral("typ"), QStringLiteral("JWT")}};
}

// The claims of a valid token: exp is 1199 seconds after kNow, so the first test expects Expires
// to be kNow plus 1199 s; aud lists both the client and the game's audience entry, and the bad
// cases show that dropping either one is refused.
QJsonObject Payload() {
    return {{QStringLiteral("scp"), QJsonArray{QStringLiteral("esi-skills.read_skills.v1")}},
            {QStringLiteral("sub"), QStringLiteral("CHARACTER:EVE:2112625428")},
            {QStringLiteral("name"), QStringLiteral("Aura Example")},
            {QStringLiteral("exp"), kNow.toSecsSinceEpoch() + 1199},
            {QStringLiteral("aud"), QJsonArray{kClient, QStringLiteral("EVE Online")}},
            {QStringLiteral("iss"), QStringLiteral("https://login.eveonline.com")}};
}

std::optional<AccessTokenClaims> Verify(const QByteArray& token, QString* error) {
    return VerifyAccessToken(token, KeySet(), {kClient, kStandIn, kNow}, error);
}

}  // namespace

TEST(SsoToken, AGoodTokenNamesItsCharacterWhicheverFormItsIssuerAndScopesTake) {
    struct Case {
        const char* issuer;
        QJsonValue scopes;
    } cases[] = {
        {"https://login.eveonline.com", QJsonArray{QStringLiteral("esi-skills.read_skills.v1")}},
        {"login.eveonline.com", QStringLiteral("esi-skills.read_skills.v1")},
        // The stand-in named by the settings: its host, with port and scheme.
        {"http://127.0.0.1:4711", QStringLiteral("esi-skills.read_skills.v1")},
        {"127.0.0.1", QStringLiteral("esi-skills.read_skills.v1")},
    };
    for (const Case& c : cases) {
        QJsonObject payload = Payload();
        payload[QStringLiteral("iss")] = QLatin1String(c.issuer);
        payload[QStringLiteral("scp")] = c.scopes;
        QString error;
        const std::optional<AccessTokenClaims> claims =
            Verify(SignedToken(Header(), payload), &error);
        ASSERT_TRUE(claims) << c.issuer << ": " << error.toStdString();
        // The ID is the last segment of the sub claim "CHARACTER:EVE:2112625428".
        EXPECT_EQ(claims->CharacterID, 2112625428);
        EXPECT_EQ(claims->Name, QStringLiteral("Aura Example"));
        EXPECT_EQ(claims->Scopes, QStringList{QStringLiteral("esi-skills.read_skills.v1")});
        EXPECT_EQ(claims->Expires, kNow.addSecs(1199));
    }
}

// Every case is the good token wrong in exactly one way, paired with a fragment its error message
// must contain.
TEST(SsoToken, BadTokensAreRefusedWithTheirReason) {
    using Edit = std::function<void(QJsonObject & header, QJsonObject & payload)>;
    // Builds an Edit that sets one header field; a null QJsonValue, as in "no kid", keeps the
    // field present with a null value.
    auto header = [](const char* key, QJsonValue value) -> Edit {
        return [key, value](QJsonObject& h, QJsonObject&) { h[QLatin1String(key)] = value; };
    };
    // An Undefined value removes the claim outright, so "no expiry", "no audience" and the like
    // test a missing field, not a null one.
    auto payload = [](const char* key, QJsonValue value) -> Edit {
        return [key, value](QJsonObject&, QJsonObject& p) {
            if (value.isUndefined())
                p.remove(QLatin1String(key));
            else
                p[QLatin1String(key)] = value;
        };
    };
    const QByteArray good = SignedToken(Header(), Payload());
    // The good token split at its dots into header, payload and signature; several cases splice
    // altered text between the original parts, so the signature no longer matches or decoding
    // fails.
    const QList<QByteArray> parts = good.split('.');
    // Gives header.payload. with an empty third part, the shape of a token whose alg is "none".
    auto unsignedToken = [](const QJsonObject& h, const QJsonObject& p) {
        return Base64UrlText(QJsonDocument(h).toJson()) + '.' +
               Base64UrlText(QJsonDocument(p).toJson()) + '.';
    };
    QJsonObject noneHeader = Header();
    noneHeader[QStringLiteral("alg")] = QStringLiteral("none");
    // A payload that differs only in its name, spliced in after signing to show that the signature
    // covers the payload.
    QJsonObject renamed = Payload();
    renamed[QStringLiteral("name")] = QStringLiteral("Someone Else");

    struct Case {
        const char* what;
        QByteArray token;
        const char* says;
    };
    // Applies one Edit to fresh copies of Header() and Payload() and signs the result, with the
    // shared key unless another is passed.
    auto edited = [](const Edit& edit, const TestSigningKey& key = TestSigningKey::Shared()) {
        QJsonObject h = Header(), p = Payload();
        edit(h, p);
        return SignedToken(h, p, key);
    };
    // Among the cases, "expiring now" sets exp equal to kNow and must still count as expired, so
    // exp has to lie strictly after the clock.
    const Case cases[] = {
        {"signed by another key",
         edited([](QJsonObject&, QJsonObject&) {}, TestSigningKey::Other()),
         "signature does not hold"},
        {"payload changed after signing",
         parts[0] + '.' + Base64UrlText(QJsonDocument(renamed).toJson()) + '.' + parts[2],
         "signature does not hold"},
        {"unknown kid", edited(header("kid", QStringLiteral("k2"))),
         "key the sign-on does not list"},
        {"no kid", edited(header("kid", QJsonValue())), "key the sign-on does not list"},
        {"alg none, no signature", unsignedToken(noneHeader, Payload()), "not signed with RS256"},
        {"alg HS256", edited(header("alg", QStringLiteral("HS256"))), "not signed with RS256"},
        {"expired", edited(payload("exp", kNow.toSecsSinceEpoch() - 1)), "has expired"},
        {"expiring now", edited(payload("exp", kNow.toSecsSinceEpoch())), "has expired"},
        {"no expiry", edited(payload("exp", QJsonValue::Undefined)), "names no expiry"},
        {"no audience", edited(payload("aud", QJsonValue::Undefined)), "audience lacks"},
        {"audience without EVE Online", edited(payload("aud", kClient)), "audience lacks"},
        {"audience of another client",
         edited(payload("aud", QJsonArray{QStringLiteral("other"), QStringLiteral("EVE Online")})),
         "audience lacks"},
        {"another issuer", edited(payload("iss", QStringLiteral("https://login.example.com"))),
         "not issued by the game's sign-on"},
        {"no issuer", edited(payload("iss", QJsonValue::Undefined)),
         "not issued by the game's sign-on"},
        {"subject of no character", edited(payload("sub", QStringLiteral("CORPORATION:EVE:1"))),
         "names no character"},
        {"no name", edited(payload("name", QJsonValue::Undefined)), "names no character"},
        {"scopes of numbers", edited(payload("scp", QJsonArray{1, 2})), "scopes cannot be read"},
        {"payload not base64url", parts[0] + ".e30$." + parts[2], "base64url-encoded JSON"},
        {"padded base64", parts[0] + '.' + parts[1] + "=." + parts[2], "base64url-encoded JSON"},
        {"payload not JSON", parts[0] + '.' + Base64UrlText("{\"exp\": 1") + '.' + parts[2],
         "base64url-encoded JSON"},
        {"payload a JSON list", parts[0] + '.' + Base64UrlText("[1]") + '.' + parts[2],
         "base64url-encoded JSON"},
        {"two parts", parts[0] + '.' + parts[1], "three parts"},
        {"empty", QByteArray(), "three parts"},
    };
    QString error;
    // The untouched token must verify first, so that a refusal below comes from each case's edit
    // and not from the key set or the clock.
    ASSERT_TRUE(Verify(good, &error)) << error.toStdString();
    for (const Case& c : cases) {
        // The same error string serves every case; clearing it keeps an earlier message from
        // satisfying the contains check.
        error.clear();
        EXPECT_FALSE(Verify(c.token, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.says))) << c.what << ": " << error.toStdString();
        // The message names the fault, never the token's content.
        EXPECT_FALSE(error.contains(QLatin1String("Aura"))) << c.what;
    }
}

// The token stays the good one; only the published key is altered, once by its declared algorithm
// and once by its size.
TEST(SsoToken, AKeyTooShortOrOfAnotherAlgorithmIsNotUsed) {
    QJsonObject key = TestSigningKey::Shared().Jwk(QStringLiteral("k1"));
    // Declaring RS512 on the JWK makes the key unusable for an RS256 token, even though its
    // modulus is the right one.
    key[QStringLiteral("alg")] = QStringLiteral("RS512");
    const QByteArray other =
        QJsonDocument(QJsonObject{{QStringLiteral("keys"), QJsonArray{key}}}).toJson();
    QString error;
    EXPECT_FALSE(VerifyAccessToken(SignedToken(Header(), Payload()), other,
                                   {kClient, kStandIn, kNow}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("not an RS256 key"))) << error.toStdString();

    key = TestSigningKey::Shared().Jwk(QStringLiteral("k1"));
    // Swapping in a tiny modulus must give a different refusal from the algorithm case above.
    key[QStringLiteral("n")] = QStringLiteral("AQAB");  // 17 bits
    const QByteArray tiny =
        QJsonDocument(QJsonObject{{QStringLiteral("keys"), QJsonArray{key}}}).toJson();
    EXPECT_FALSE(VerifyAccessToken(SignedToken(Header(), Payload()), tiny,
                                   {kClient, kStandIn, kNow}, &error));
    EXPECT_TRUE(error.contains(QLatin1String("cannot be used"))) << error.toStdString();
}

TEST(Pkce, TheChallengeIsTheStandardsExampleAndVerifiersAreFreshEachTime) {
    // The SHA-256 of the verifier in base64url, worked out with Python's hashlib and base64.
    EXPECT_EQ(PkceChallenge("dBjftJeZ4CVP-mJ92K9qXmWn6XDtq1eXQ3vlzmgYwyY"),
              QByteArray("rkc-e-boQq-uCbiMGvJKJmZRevOb1aYkn0CdZCXMZnA"));
    // Two verifiers drawn in a row must differ and each have the unpadded length.
    const QByteArray first = NewPkceVerifier(), second = NewPkceVerifier();
    // 32 bytes are 43 characters of base64url without padding.
    EXPECT_EQ(first.size(), 43);
    EXPECT_NE(first, second);
    // Every character must come from the base64url alphabet, so no '+', '/' or '=' may appear.
    for (const char c : first)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
    // The state value is likewise fresh on each call.
    EXPECT_NE(NewState(), NewState());
}

TEST(SsoConfig, TheClientIdComesFromTheEnvironmentThenTheFileAndThePortFromTheFile) {
    struct Case {
        const char* environment;  // null: unset
        const char* file;
        const char* clientId;
        // Expected port: 8635 whenever the file gives none, gives 70000 (beyond a valid port), or
        // gives a word; otherwise the file's value, as in 8700.
        int port;
    } cases[] = {
        {nullptr, "", "", 8635},
        {nullptr, "client_id=from-file\ncallback_port=8700\n", "from-file", 8700},
        {"from-env", "client_id=from-file\n", "from-env", 8635},
        {"", "client_id=from-file\n", "from-file", 8635},
        {nullptr, "callback_port=70000\n", "", 8635},
        {nullptr, "callback_port=port\n", "", 8635},
    };
    const QByteArray saved = qgetenv("VEXILON_CLIENT_ID");
    // Both the value and whether the variable is set are saved, since an empty value and an unset
    // variable are separate cases here (an empty one falls back to the file), and both are
    // restored after the loop.
    const bool wasSet = qEnvironmentVariableIsSet("VEXILON_CLIENT_ID");
    for (const Case& c : cases) {
        // Each case gets its own fresh root, with only user/Services.ini written into it.
        TempRoot root;
        root.write(QStringLiteral("user/Services.ini"), c.file);
        if (c.environment)
            qputenv("VEXILON_CLIENT_ID", c.environment);
        else
            qunsetenv("VEXILON_CLIENT_ID");
        const SsoConfig config = ReadSsoConfig(root.path());
        EXPECT_EQ(config.ClientID, QLatin1String(c.clientId)) << c.file;
        EXPECT_EQ(config.CallbackPort, c.port) << c.file;
        EXPECT_EQ(config.CallbackUrl(),
                  QUrl(QStringLiteral("http://localhost:%1/callback").arg(c.port)));
    }
    if (wasSet)
        qputenv("VEXILON_CLIENT_ID", saved);
    else
        qunsetenv("VEXILON_CLIENT_ID");
}
