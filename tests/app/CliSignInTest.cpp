// The sign-in commands against a stand-in sign-on and skills route on loopback: login
// through the browser (played by the test) and with --no-browser, the characters, each
// one's skills with --save switching the character in force (and with it the chance the
// profits show), and logout. A 2011 folder keeps its own commands.

#include <gtest/gtest.h>

#include <QDir>
#include <QTcpServer>
#include <QTimer>
#include <QUrlQuery>

#include "platform/Desktop.h"
#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"
#include "support/RunJob.h"
#include "support/StandInSso.h"
#include "support/TodayFolder.h"

using namespace todayfolder;

namespace {

const QString kClient = QStringLiteral("cli-test-client");
// Three skills at level 5 that raise the chance the profits show for the test item.
const StandInSso::Character kAura{
    90000001,
    QStringLiteral("Aura Example"),
    {{kElectronicEngineering, 5}, {kRocketScience, 5}, {kCaldariEncryption, 5}}};
// Only Industry, which leaves the chance at the base 0.34.
const StandInSso::Character kBrin{90000002, QStringLiteral("Brin Other"), {{kIndustry, 5}}};

class CliSignInTest : public ::testing::Test {
protected:
    // WriteTodayFolder returns an empty string on success. Services.ini sends both sign-on and
    // skill requests to the one loopback server and picks a free callback port.
    void SetUp() override {
        ASSERT_EQ(WriteTodayFolder(root.path()), QString());
        root.write(QStringLiteral("user/Services.ini"),
                   ("sso=" + sso.base() + "\nesi=" + sso.base() + "\nclient_id=" + kClient +
                    "\ncallback_port=" + QString::number(FreeLoopbackPort()) + "\n")
                       .toUtf8());
    }
    // All runs share one secret store, so refresh tokens saved by login are there for later
    // commands.
    CliRun Run(const QStringList& args, Desktop* desktop = nullptr) {
        return RunCliIn(root.path(), args, &secrets, desktop);
    }
    // The chance the profits show for Scourge Fury.
    QString Chance() {
        // Finds the row whose first field is 202 and returns its tenth field. The result is an
        // empty string if there is no such row or the row is shorter.
        const CliRun run = Run({"profits", "--all"});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        for (const QString& line : run.out.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("202,")))
                return line.split(QLatin1Char(',')).value(9);
        return QString();
    }

    TempRoot root;
    SystemClock clock;
    StandInSso sso{kClient, clock};
    MemorySecretStore secrets;
};

}  // namespace

TEST_F(CliSignInTest, LoginCharactersSkillsAndLogout) {
    // Through the browser the command opens.
    FollowingBrowser browser(sso, kAura);
    // The browser double follows the opened address as the first character, and the command must
    // open it exactly once.
    CliRun run = Run({"login"}, &browser);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.endsWith("Signed in: Aura Example (90000001).\n")) << run.out.toStdString();
    ASSERT_EQ(browser.calls.size(), 1u);

    // Without a browser: the address is printed, and the test's browser follows it.
    QString out, err;
    {
        // Every 5 ms, while RunCli waits for the callback, the timer flushes the captured output.
        // Once a full line with an address has appeared, it signs in as the second character and
        // sends a single GET; `call` keeps it from sending twice.
        QTextStream outStream(&out), errStream(&err);
        QTimer poll;
        QtHttp http;
        std::unique_ptr<HttpCall> call;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            outStream.flush();
            const int at = out.indexOf(QLatin1String("http://"));
            if (call || at < 0 || !out.endsWith(QLatin1Char('\n'))) return;
            HttpRequest request;
            request.url = sso.Authorize(QUrl(out.mid(at).trimmed()), kBrin);
            request.method = HttpMethod::Get;
            request.userAgent = QStringLiteral("Browser");
            call = http.start(request);
        });
        poll.start(5);
        const QString previous = QDir::currentPath();
        // RunCli is called directly to reach its streams, so the working directory is switched to
        // the folder for the run and restored after it.
        QDir::setCurrent(root.path());
        const int code = RunCli({"login", "--no-browser"}, outStream, errStream, &secrets);
        QDir::setCurrent(previous);
        outStream.flush();
        errStream.flush();
        ASSERT_EQ(code, 0) << err.toStdString();
        ASSERT_TRUE(call);
        // The browser's request must finish before the streams and server go out of scope.
        EXPECT_TRUE(WaitFor([&call] { return call->isFinished(); }));
    }
    EXPECT_TRUE(out.startsWith("Open this address in a browser and sign in:\n" + sso.base() +
                               "/v2/oauth/authorize?"))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith("Signed in: Brin Other (90000002).\n")) << out.toStdString();

    run = Run({"characters"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out,
              "character_id,name,status\n"
              "90000001,Aura Example,signed in\n"
              "90000002,Brin Other,signed in\n");

    // Each character's skills; --save puts them in force and the chance follows:
    // 0.34 × (1 + (5 + 5) / 30 + 5 / 40) = 0.4958 with Aura's, 0.34 with Brin's.
    run = Run({"skills", "Aura Example", "--save"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Skills the character lacks are listed at level 0.
    EXPECT_TRUE(run.out.contains("\n11453,Electronic Engineering,5\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("\n3380,Industry,0\n")) << run.out.toStdString();
    EXPECT_EQ(Chance(), QStringLiteral("0.4958"));
    EXPECT_TRUE(root.read(QStringLiteral("user/Characters.txt")).contains("in-force=90000001"));
    // A character can be named by its ID, and below by its name in any letter case.
    run = Run({"skills", "90000002", "--save"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("\n3380,Industry,5\n")) << run.out.toStdString();
    EXPECT_EQ(Chance(), QStringLiteral("0.34"));
    // Without --save nothing changes.
    EXPECT_EQ(Run({"skills", "aura example"}).code, 0);
    EXPECT_EQ(Chance(), QStringLiteral("0.34"));
    EXPECT_TRUE(root.read(QStringLiteral("user/Characters.txt")).contains("in-force=90000002"));

    // Logout revokes the sign-in at the server and deletes the refresh token stored under the
    // character's ID.
    run = Run({"logout", "Aura Example"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Signed out: Aura Example. Its sign-in was revoked.\n");
    EXPECT_EQ(sso.revoked.size(), 1u);
    EXPECT_EQ(secrets.secrets.count(QStringLiteral("SsoRefreshToken:90000001")), 0u);
    EXPECT_EQ(Run({"characters"}).out, "character_id,name,status\n90000002,Brin Other,signed in\n");

    run = Run({"logout", "Nobody"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("no character 'Nobody' is signed in")) << run.err.toStdString();
    // An unknown option exits 2, as does an option `skills` does not take.
    EXPECT_EQ(Run({"login", "--browser"}).code, 2);
    EXPECT_EQ(Run({"skills", "Brin Other", "--user-id", "1"}).code, 2);
}

TEST_F(CliSignInTest, WithoutAClientIdLoginSaysHowToRegister) {
    // Services.ini without a client_id: login exits 1, sends nothing to the server and prints the
    // registration page and the callback address to register.
    root.write(QStringLiteral("user/Services.ini"), ("sso=" + sso.base() + "\n").toUtf8());
    const CliRun run = Run({"login", "--no-browser"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("https://developers.eveonline.com")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("http://localhost:8635/callback")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(sso.requests.empty());
}

// A plain TempRoot lacks the present-day folder, so login is refused with exit 1.
TEST(CliSignIn2011, ASignInBelongsToTodaysGame) {
    TempRoot root;
    MemorySecretStore secrets;
    const CliRun run = RunCliIn(root.path(), {"login"}, &secrets);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("belongs to today's game")) << run.err.toStdString();
}
