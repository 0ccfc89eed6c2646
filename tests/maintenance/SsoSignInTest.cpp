// Signing in against a stand-in sign-on and skills route on loopback: the browser is
// played by the test, which follows the authorize address as the stand-in would redirect
// it and calls the program's callback. A good sign-in keeps the refresh token in the
// secret store and the character in user/Characters.txt; every bad callback or token is
// refused with its message and nothing stored. Then two characters' skills, switching, a
// refresh after expiry and a refused refresh.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include "core/Vexilon.h"
#include "maintenance/CharacterSkills.h"
#include "maintenance/SsoClient.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/RunJob.h"
#include "support/StandInSso.h"
#include "support/TodayFolder.h"

using namespace todayfolder;

namespace {

const QString kClient = QStringLiteral("vexilon-test-client");

// The browser: GETs the addresses it is given and keeps the answers.
class Browser {
public:
    void Get(const QUrl& url) {
        HttpRequest request;
        request.url = url;
        request.method = HttpMethod::Get;
        request.timeoutMs = 10000;
        request.userAgent = QStringLiteral("Browser");
        calls_.push_back(http_.start(request));
    }
    bool Done() const {
        for (const auto& call : calls_)
            if (!call->isFinished()) return false;
        return true;
    }
    const HttpResult& Result(std::size_t i) const { return calls_.at(i)->result(); }

private:
    QtHttp http_;
    std::vector<std::unique_ptr<HttpCall>> calls_;
};

const StandInSso::Character kAura{
    90000001,
    QStringLiteral("Aura Example"),
    {{kElectronicEngineering, 5}, {kRocketScience, 5}, {kCaldariEncryption, 5}, {kIndustry, 4}}};
// Knows none of the invention skills: each is at level 0.
const StandInSso::Character kBrin{90000002, QStringLiteral("Brin Other"), {{kIndustry, 5}}};

class SsoSignInTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(WriteTodayFolder(root.path()), QString());
        test.platform.http = &http;
        root.write(QStringLiteral("user/Services.ini"),
                   ("sso=" + sso.base() + "\nesi=" + sso.base() + "\nclient_id=" + kClient +
                    "\ncallback_port=" + QString::number(port) + "\n")
                       .toUtf8());
    }

    // Runs a sign-in; `browse` plays the browser with the authorize address.
    SsoOutcome SignIn(const std::function<void(const QUrl&)>& browse, int timeoutMs = 60000) {
        SsoSignIn job(test.platform, root.path());
        job.CallbackTimeoutMs = timeoutMs;
        QObject::connect(&job, &SsoSignIn::authorizeAddress, browse);
        RunJobToEnd(job, [&job] { job.Start(); });
        EXPECT_TRUE(WaitFor([this] { return browser.Done(); }));
        return job.Outcome();
    }
    SsoOutcome SignInAs(const StandInSso::Character& character) {
        return SignIn([&](const QUrl& address) { browser.Get(sso.Authorize(address, character)); });
    }
    CharacterSkillsRetrieval* Skills(const StandInSso::Character& character) {
        retrieval = std::make_unique<CharacterSkillsRetrieval>(
            test.platform, root.path(), SignedInCharacter{character.ID, character.Name});
        RunJobToEnd(*retrieval, [this] { retrieval->Start(); });
        return retrieval.get();
    }
    // Whether any file of the folder holds the text.
    bool AnyFileHolds(const QString& text) const {
        QDirIterator files(root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
                return true;
        }
        return false;
    }
    int TokenRequests() const {
        return static_cast<int>(std::count(sso.requests.begin(), sso.requests.end(),
                                           QStringLiteral("POST /v2/oauth/token")));
    }
    // The only stored refresh token of the character, empty when none.
    QString StoredToken(std::int64_t id) const {
        const auto it = test.secrets.secrets.find(RefreshTokenEntry(id));
        return it == test.secrets.secrets.end() ? QString() : it->second;
    }
    CharacterList Characters() const {
        CharacterList list;
        QString error;
        EXPECT_TRUE(list.Load(root.path(), &error)) << error.toStdString();
        return list;
    }

    TempRoot root;
    TestPlatform test;
    QtHttp http;
    StandInSso sso{kClient, test.clock};
    quint16 port = FreeLoopbackPort();
    Browser browser;
    std::unique_ptr<CharacterSkillsRetrieval> retrieval;
};

}  // namespace

TEST_F(SsoSignInTest, ASignInKeepsTheRefreshTokenInTheSecretStoreAndTheCharacterInItsFile) {
    const SsoOutcome outcome = SignInAs(kAura);
    ASSERT_TRUE(outcome.Ok) << outcome.Message.toStdString();
    EXPECT_EQ(outcome.Character.ID, kAura.ID);

    // The authorize address: the code flow with PKCE S256 for the skills scope, back to the
    // registered callback.
    ASSERT_EQ(sso.authorizeAddresses.size(), 1u);
    const QUrl address = sso.authorizeAddresses[0];
    EXPECT_EQ(address.toString(QUrl::RemoveQuery),
              sso.base() + QStringLiteral("/v2/oauth/authorize"));
    const QUrlQuery query(address);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("client_id")), kClient);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
              QStringLiteral("http://localhost:%1/callback").arg(port));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("scope")),
              QStringLiteral("esi-skills.read_skills.v1"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("code_challenge_method")),
              QStringLiteral("S256"));
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("state")).isEmpty());
    // The stand-in exchanged the code only because the verifier matched the challenge.
    EXPECT_EQ(TokenRequests(), 1);

    // The browser was told it may close the window.
    EXPECT_TRUE(browser.Result(0).ok) << browser.Result(0).error.toStdString();
    EXPECT_TRUE(browser.Result(0).body.contains("You may close this window."));

    // The refresh token is in the secret store and nowhere else.
    ASSERT_EQ(sso.liveRefreshTokens.size(), 1u);
    const QString token = sso.liveRefreshTokens.begin()->first;
    EXPECT_EQ(StoredToken(kAura.ID), token);
    EXPECT_FALSE(AnyFileHolds(token));
    const CharacterList list = Characters();
    ASSERT_EQ(list.Characters.size(), 1u);
    EXPECT_EQ(list.Characters[0].Name, kAura.Name);
    EXPECT_EQ(list.Characters[0].Status, CharacterStatus::SignedIn);
    // The first character signed in is the one in force.
    ASSERT_NE(list.InForce(), nullptr);
    EXPECT_EQ(list.InForce()->ID, kAura.ID);

    // The listener took its one callback and closed.
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(probe.waitForConnected(2000));
}

TEST_F(SsoSignInTest, BadCallbacksAreRefusedAndNothingIsStored) {
    struct Case {
        const char* what;
        std::function<QUrl(QUrl callback)> change;
        const char* says;
    } cases[] = {
        {"wrong state",
         [](QUrl callback) {
             QUrlQuery query(callback);
             query.removeQueryItem(QStringLiteral("state"));
             query.addQueryItem(QStringLiteral("state"), QStringLiteral("forged"));
             callback.setQuery(query);
             return callback;
         },
         "does not belong to this sign-in"},
        {"no state",
         [](QUrl callback) {
             QUrlQuery query(callback);
             query.removeQueryItem(QStringLiteral("state"));
             callback.setQuery(query);
             return callback;
         },
         "does not belong to this sign-in"},
        {"missing code",
         [](QUrl callback) {
             QUrlQuery query(callback);
             query.removeQueryItem(QStringLiteral("code"));
             callback.setQuery(query);
             return callback;
         },
         "holds no code"},
        {"access denied",
         [](QUrl callback) {
             QUrlQuery query(callback);
             query.removeQueryItem(QStringLiteral("code"));
             query.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
             callback.setQuery(query);
             return callback;
         },
         "declined at the game's site (access_denied)"},
    };
    for (const Case& c : cases) {
        Browser page;
        const SsoOutcome outcome =
            SignIn([&](const QUrl& address) { page.Get(c.change(sso.Authorize(address, kAura))); });
        ASSERT_TRUE(WaitFor([&page] { return page.Done(); }));
        EXPECT_FALSE(outcome.Ok) << c.what;
        EXPECT_TRUE(outcome.Message.contains(QLatin1String(c.says)))
            << c.what << ": " << outcome.Message.toStdString();
        EXPECT_TRUE(outcome.Message.contains(QLatin1String("Nothing was stored."))) << c.what;
        // The browser hears what went wrong, and that its window may go.
        EXPECT_TRUE(page.Result(0).body.contains("You may close this window."))
            << c.what << ": " << page.Result(0).status << " " << page.Result(0).error.toStdString();
        EXPECT_EQ(TokenRequests(), 0) << c.what;
        EXPECT_TRUE(test.secrets.secrets.empty()) << c.what;
        EXPECT_FALSE(root.exists(QStringLiteral("user/Characters.txt"))) << c.what;
    }
}

TEST_F(SsoSignInTest, OnlyTheFirstCallbackCountsAndTheListenerThenCloses) {
    QUrl good;
    const SsoOutcome outcome = SignIn([&](const QUrl& address) {
        good = sso.Authorize(address, kAura);
        QUrl forged = good;
        QUrlQuery query(forged);
        query.removeQueryItem(QStringLiteral("state"));
        query.addQueryItem(QStringLiteral("state"), QStringLiteral("forged"));
        forged.setQuery(query);
        browser.Get(forged);
    });
    EXPECT_FALSE(outcome.Ok);
    // The right answer, too late: nobody listens any more.
    browser.Get(good);
    ASSERT_TRUE(WaitFor([this] { return browser.Done(); }));
    EXPECT_FALSE(browser.Result(1).ok);
    EXPECT_EQ(browser.Result(1).failure, HttpFailure::Network);
    EXPECT_EQ(TokenRequests(), 0);
    EXPECT_TRUE(test.secrets.secrets.empty());
    EXPECT_FALSE(root.exists(QStringLiteral("user/Characters.txt")));
}

TEST_F(SsoSignInTest, WithoutACallbackTheSignInEndsAndTheListenerCloses) {
    const SsoOutcome outcome = SignIn([](const QUrl&) {}, 50);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_TRUE(outcome.Message.contains(QLatin1String("No answer came back from the browser")))
        << outcome.Message.toStdString();
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_FALSE(probe.waitForConnected(2000));
    EXPECT_TRUE(test.secrets.secrets.empty());
}

TEST_F(SsoSignInTest, BadTokensFromTheSignOnAreRefusedAndNothingIsStored) {
    struct Case {
        const char* what;
        std::function<void(QJsonObject&, QJsonObject&)> tamper;
        const char* says;
    } cases[] = {
        {"expired",
         [this](QJsonObject&, QJsonObject& p) {
             p[QStringLiteral("exp")] = test.clock.nowUtc().toSecsSinceEpoch() - 60;
         },
         "has expired"},
        {"no audience", [](QJsonObject&, QJsonObject& p) { p.remove(QStringLiteral("aud")); },
         "audience"},
        {"another issuer",
         [](QJsonObject&, QJsonObject& p) {
             p[QStringLiteral("iss")] = QStringLiteral("https://login.example.com");
         },
         "not issued"},
        {"unknown kid",
         [](QJsonObject& h, QJsonObject&) { h[QStringLiteral("kid")] = QStringLiteral("k9"); },
         "does not list"},
        {"no skills scope",
         [](QJsonObject&, QJsonObject& p) {
             p[QStringLiteral("scp")] = QStringLiteral("publicData");
         },
         "did not grant reading skills"},
    };
    for (const Case& c : cases) {
        sso.tamper = c.tamper;
        const SsoOutcome outcome = SignInAs(kAura);
        EXPECT_FALSE(outcome.Ok) << c.what;
        EXPECT_TRUE(outcome.Message.contains(QLatin1String(c.says)))
            << c.what << ": " << outcome.Message.toStdString();
        EXPECT_TRUE(test.secrets.secrets.empty()) << c.what;
        EXPECT_FALSE(root.exists(QStringLiteral("user/Characters.txt"))) << c.what;
    }
    // A wrong signature: the stand-in signs with a key it does not list under that ID.
    sso.tamper = nullptr;
    sso.sign = [](const QJsonObject& h, const QJsonObject& p) {
        return SignedToken(h, p, TestSigningKey::Other());
    };
    const SsoOutcome outcome = SignInAs(kAura);
    EXPECT_TRUE(outcome.Message.contains(QLatin1String("signature does not hold")))
        << outcome.Message.toStdString();
    EXPECT_TRUE(test.secrets.secrets.empty());
    // An unknown key made the program fetch the key set again, once per sign-in.
    EXPECT_GE(
        std::count(sso.requests.begin(), sso.requests.end(), QStringLiteral("GET /oauth/jwks")), 2);
}

TEST_F(SsoSignInTest, WithoutAClientIdTheSignInSaysHowToRegisterOne) {
    root.write(QStringLiteral("user/Services.ini"), ("sso=" + sso.base() + "\n").toUtf8());
    const SsoOutcome outcome = SignIn([](const QUrl&) {});
    EXPECT_FALSE(outcome.Ok);
    for (const char* part : {"developers.eveonline.com", "http://localhost:8635/callback",
                             "esi-skills.read_skills.v1", "client_id=", "VEXILON_CLIENT_ID"})
        EXPECT_TRUE(outcome.Message.contains(QLatin1String(part))) << part;
    EXPECT_TRUE(sso.requests.empty());
}

TEST_F(SsoSignInTest, TwoCharactersSkillsSwitchingRefreshAndASignInThatEnded) {
    ASSERT_TRUE(SignInAs(kAura).Ok);
    ASSERT_TRUE(SignInAs(kBrin).Ok);
    EXPECT_EQ(Characters().Characters.size(), 2u);

    CharacterSkillsRetrieval* aura = Skills(kAura);
    ASSERT_TRUE(aura->Outcome().Ok) << aura->Outcome().Message.toStdString();
    const auto auraLevels = aura->Levels();
    CharacterSkillsRetrieval* brin = Skills(kBrin);
    ASSERT_TRUE(brin->Outcome().Ok) << brin->Outcome().Message.toStdString();
    const auto brinLevels = brin->Levels();

    // Switching the character in force changes the chance: Scourge Fury at 0.34 ×
    // (1 + (5 + 5) / 30 + 5 / 40) = 0.4958 with Aura's skills (four decimals, as the
    // formula keeps them), 0.34 with Brin's, who has none of them.
    Vexilon core(test.platform, root.path());
    CatalogueItem* scourge = core.FindItem(kScourge);
    ApplySkillLevels(core.Rules(), auraLevels);
    EXPECT_DOUBLE_EQ(core.NewInvention(scourge).SuccessChance(), 0.4958);
    EXPECT_EQ(core.TodayUserSettings().SkillLevel(kIndustry), 4);
    ApplySkillLevels(core.Rules(), brinLevels);
    EXPECT_DOUBLE_EQ(core.NewInvention(scourge).SuccessChance(), 0.34);
    EXPECT_EQ(core.TodayUserSettings().SkillLevel(kIndustry), 5);
    EXPECT_EQ(core.TodayUserSettings().SkillLevel(kElectronicEngineering), 0);

    // Within the answer's Expires nothing is asked, not even a token.
    const std::size_t asked = sso.requests.size();
    EXPECT_TRUE(Skills(kAura)->FromCache());
    EXPECT_EQ(sso.requests.size(), asked);

    // After it, the access token is refreshed and the new refresh token kept.
    const QString before = StoredToken(kAura.ID);
    test.clock.set(test.clock.nowUtc().addSecs(30 * 60));
    aura = Skills(kAura);
    ASSERT_TRUE(aura->Outcome().Ok) << aura->Outcome().Message.toStdString();
    EXPECT_FALSE(aura->FromCache());
    const QString after = StoredToken(kAura.ID);
    EXPECT_NE(after, before);
    EXPECT_EQ(sso.liveRefreshTokens.count(after), 1u);
    EXPECT_EQ(sso.liveRefreshTokens.count(before), 0u);
    EXPECT_FALSE(AnyFileHolds(after));

    // The sign-on refuses Brin's refresh: Brin must sign in again.
    sso.refuseRefresh.insert(kBrin.ID);
    brin = Skills(kBrin);
    EXPECT_FALSE(brin->Outcome().Ok);
    EXPECT_TRUE(brin->Outcome().Message.contains(QLatin1String("sign in again")))
        << brin->Outcome().Message.toStdString();
    CharacterList list = Characters();
    ASSERT_NE(list.FindId(kBrin.ID), nullptr);
    EXPECT_EQ(list.FindId(kBrin.ID)->Status, CharacterStatus::SignInAgain);
    EXPECT_EQ(StoredToken(kBrin.ID), QString());
    // Signing in again makes Brin whole.
    sso.refuseRefresh.clear();
    ASSERT_TRUE(SignInAs(kBrin).Ok);
    EXPECT_EQ(Characters().FindId(kBrin.ID)->Status, CharacterStatus::SignedIn);

    // Logging out revokes the refresh token and forgets the character.
    SsoLogout logout(test.platform, root.path(), kAura.ID);
    RunJobToEnd(logout, [&logout] { logout.Start(); });
    ASSERT_TRUE(logout.Outcome().Ok) << logout.Outcome().Message.toStdString();
    EXPECT_EQ(sso.revoked, std::vector<QString>{after});
    EXPECT_EQ(StoredToken(kAura.ID), QString());
    list = Characters();
    EXPECT_EQ(list.FindId(kAura.ID), nullptr);
    EXPECT_EQ(list.InForce(), nullptr);
    EXPECT_NE(list.FindId(kBrin.ID), nullptr);
}

TEST_F(SsoSignInTest, LogoutWithoutRevocationOrReachForgetsTheCharacterAllTheSame) {
    ASSERT_TRUE(SignInAs(kAura).Ok);
    ASSERT_TRUE(SignInAs(kBrin).Ok);
    // A sign-on that offers no revocation: nothing is posted, the character goes.
    sso.offersRevocation = false;
    QDir(root.path() + QStringLiteral("/res/SSO")).removeRecursively();  // its cached list
    SsoLogout quiet(test.platform, root.path(), kAura.ID);
    RunJobToEnd(quiet, [&quiet] { quiet.Start(); });
    ASSERT_TRUE(quiet.Outcome().Ok) << quiet.Outcome().Message.toStdString();
    EXPECT_EQ(quiet.Outcome().Message, QStringLiteral("Signed out: Aura Example."));
    EXPECT_TRUE(sso.revoked.empty());
    EXPECT_EQ(std::count(sso.requests.begin(), sso.requests.end(),
                         QStringLiteral("POST /v2/oauth/revoke")),
              0);
    EXPECT_EQ(StoredToken(kAura.ID), QString());

    // A sign-on out of reach: the character is forgotten here, and the message says its
    // sign-in still stands there.
    root.write(QStringLiteral("user/Services.ini"),
               ("sso=http://127.0.0.1:1\nclient_id=" + kClient + "\n").toUtf8());
    QDir(root.path() + QStringLiteral("/res/SSO")).removeRecursively();
    SsoLogout unreachable(test.platform, root.path(), kBrin.ID);
    RunJobToEnd(unreachable, [&unreachable] { unreachable.Start(); });
    ASSERT_TRUE(unreachable.Outcome().Ok) << unreachable.Outcome().Message.toStdString();
    EXPECT_TRUE(unreachable.Outcome().Message.contains(QLatin1String("could not be revoked")))
        << unreachable.Outcome().Message.toStdString();
    EXPECT_EQ(StoredToken(kBrin.ID), QString());
    EXPECT_TRUE(Characters().Characters.empty());
}
