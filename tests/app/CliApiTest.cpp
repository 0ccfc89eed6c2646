// vexilon-cli characters and skills against an HTTP server of the test's own on loopback.

#include <gtest/gtest.h>

#include <QDir>
#include <QtEndian>

#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"

namespace {

// The server's characters in the order the output must keep; the first name holds a comma, so the
// CSV must quote it.
const QByteArray kCharacters =
    "<eveapi version=\"2\"><result><rowset name=\"characters\">"
    "<row name=\"Zed, the Second\" characterID=\"90000002\"/>"
    "<row name=\"Amy\" characterID=\"90000001\"/></rowset></result>"
    "<cachedUntil>2000-01-01 00:00:00</cachedUntil></eveapi>";
// Only three skills carry levels; skills absent from the sheet are expected at level 0 in the
// table.
const QByteArray kSheet =
    "<eveapi version=\"2\"><result><rowset name=\"skills\">"
    "<row typeID=\"3402\" level=\"5\"/><row typeID=\"23087\" level=\"3\"/>"
    "<row typeID=\"3388\" level=\"2\"/></rowset></result>"
    "<cachedUntil>2000-01-01 00:00:00</cachedUntil></eveapi>";

// Offsets in a version 0.43 settings file.
constexpr int kApiUserIdOffset = 8 + 152;
// The skill levels start here as 24 little-endian 32-bit integers, 96 bytes, one per skill number
// from 1.
constexpr int kSkillsOffset = 1064;

class CliApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The command is pointed at the loopback server and any key in the environment is removed,
        // so the stored key is used unless a test sets one.
        qputenv("VEXILON_API_URL", server.base().toLatin1());
        qunsetenv("VEXILON_API_KEY");
        // A key is stored for 12/34 too, so its failing case below has a key at hand and fails on
        // the form of the ID with no request.
        secrets.secrets["ApiKey:1234"] = "stored-key";
        secrets.secrets["ApiKey:12/34"] = "stored-key";
    }
    void TearDown() override {
        // Environment variables outlive a test, so both are removed for the next one.
        qunsetenv("VEXILON_API_URL");
        qunsetenv("VEXILON_API_KEY");
    }
    // A settings file of defaults whose API user ID is `userId`.
    void WriteSettings(const QByteArray& userId) {
        QByteArray file = DefaultSettingsFileBytes();
        // The user ID goes in as a length byte followed by its characters, written over the
        // default bytes so the file keeps its size.
        file[kApiUserIdOffset] = static_cast<char>(userId.size());
        file.replace(kApiUserIdOffset + 1, userId.size(), userId);
        root.write("user/Settings.dat", file);
    }
    // Every run uses the temporary root as its folder and the in-memory secrets.
    CliRun Run(const QStringList& args) { return RunCliIn(root.path(), args, &secrets); }

    LoopbackServer server;
    TempRoot root;
    MemorySecretStore secrets;
};

}  // namespace

TEST_F(CliApiTest, CharactersPrintsTheAccountsCharactersInOrder) {
    server.answers.push_back({kCharacters});
    const CliRun run = Run({"characters", "--user-id", "1234"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // The name with the comma comes out quoted, and the order is the server's.
    EXPECT_EQ(run.out, "character_id,name\n90000002,\"Zed, the Second\"\n90000001,Amy\n");
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].path, "/account/Characters.xml.aspx");
    // The key comes from the secret store under the user ID given on the command line.
    EXPECT_EQ(server.requests[0].body, "userID=1234&apiKey=stored-key");
    // The answer is also kept under res/API and the user ID.
    EXPECT_EQ(root.read("res/API/1234/Characters.xml"), kCharacters);
}

TEST_F(CliApiTest, TheSettingsUserIdAndTheEnvironmentsKeyAreUsed) {
    WriteSettings("1234");
    // The user ID comes from the settings file when no --user-id is given, and the environment's
    // key takes the place of the stored one.
    qputenv("VEXILON_API_KEY", "from-env");
    server.answers.push_back({kCharacters});
    const CliRun run = Run({"characters"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].body, "userID=1234&apiKey=from-env");
}

TEST_F(CliApiTest, SkillsByNamePrintsTheTableAndSaveStoresOnlyTheLevels) {
    WriteSettings("1234");
    const QByteArray before = root.read("user/Settings.dat");
    // A character chosen by name costs a characters request before the sheet request, hence two
    // answers queued.
    server.answers.push_back({kCharacters});
    server.answers.push_back({kSheet});
    const CliRun run = Run({"skills", "Amy", "--save"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    ASSERT_EQ(server.requests.size(), 2u);
    // Amy's ID from the characters list goes with the second request.
    EXPECT_EQ(server.requests[1].body, "userID=1234&apiKey=stored-key&characterID=90000001");

    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // A header line and 24 skills, the sheet's three among them.
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[0], "type_id,skill,level");
    EXPECT_EQ(lines[1], "23087,Amarr Encryption Methods,3");
    EXPECT_EQ(lines[9], "11450,Gallentean Starship Engineering,0");
    EXPECT_EQ(lines[22], "3402,Science,5");
    EXPECT_EQ(lines[23], "3380,Industry,0");
    EXPECT_EQ(lines[24], "3388,Production Efficiency,2");

    const QByteArray after = root.read("user/Settings.dat");
    ASSERT_EQ(after.size(), before.size());
    auto level = [&](int skill) {
        // Skill numbers start at 1 and take 4 bytes each: skill 22 sits at 1064 + 4 × 21 = 1148.
        return qFromLittleEndian<std::int32_t>(after.constData() + kSkillsOffset + 4 * (skill - 1));
    };
    EXPECT_EQ(level(1), 3);   // Amarr Encryption Methods
    EXPECT_EQ(level(22), 5);  // Science
    EXPECT_EQ(level(24), 2);  // Production Efficiency
    EXPECT_EQ(level(23), 0);
    // Everything outside the 24 levels is as it was.
    EXPECT_EQ(after.left(kSkillsOffset), before.left(kSkillsOffset));
    EXPECT_EQ(after.mid(kSkillsOffset + 96), before.mid(kSkillsOffset + 96));
}

TEST_F(CliApiTest, SkillsByIdWithoutSaveWritesNoSettings) {
    server.answers.push_back({kSheet});
    const CliRun run = Run({"skills", "90000002", "--user-id", "1234"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(server.requests.size(), 1u);
    // Without --save, and with the user ID on the command line, no settings file is created.
    EXPECT_FALSE(root.exists("user/Settings.dat"));
}

// As in every command, a file that did not load is named and fails the command; what
// was retrieved is still printed.
TEST_F(CliApiTest, ASettingsFileThatDidNotLoadFailsTheCommand) {
    WriteSettings("1234");
    // Cut to 300 bytes the file fails to load, while the user ID written at offset 160 still lies
    // inside it; the request goes out and its result is printed, yet the exit code is 1.
    root.write("user/Settings.dat", root.read("user/Settings.dat").left(300));
    server.answers.push_back({kCharacters});
    const CliRun run = Run({"characters"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith("Error reading Settings.dat: invalid defaults"))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "character_id,name\n90000002,\"Zed, the Second\"\n90000001,Amy\n");
}

TEST_F(CliApiTest, FailuresPrintTheMessageAndUsageErrorsExitTwo) {
    // Each case gives the arguments, the one answer queued, the exit code, a part of the error
    // text and how many requests reach the server; usage errors exit 2, others 1, and --save with
    // --user-id fails before any request.
    const struct {
        QStringList args;
        LoopbackServer::Answer answer;
        int code;
        const char* errPart;
        std::size_t requests;
    } cases[] = {
        {{"characters", "--user-id", "1234"}, {"gone", 404}, 1, "Most likely the API is down.", 1},
        {{"characters", "--user-id", "12/34"}, {kCharacters}, 1, "only the digits", 0},
        {{"characters", "--user-id", "999"}, {kCharacters}, 1, "Enter your user ID and API key", 0},
        {{"skills", "Nobody", "--user-id", "1234"},
         {kCharacters},
         1,
         "no character named Nobody",
         1},
        {{"skills", "Amy", "--user-id", "1234", "--save"}, {kCharacters}, 1, "nothing is saved", 0},
        {{"skills"}, {kCharacters}, 2, "usage", 0},
        {{"characters", "extra"}, {kCharacters}, 2, "usage", 0},
        {{"characters", "--user-id"}, {kCharacters}, 2, "usage", 0},
    };
    for (const auto& c : cases) {
        // Requests and answers are reset for each case, so each count covers one run.
        server.requests.clear();
        server.answers.clear();
        server.answers.push_back(c.answer);
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.errPart))) << run.err.toStdString();
        // No failure may repeat the API key in its message.
        EXPECT_FALSE(run.err.contains("stored-key")) << run.err.toStdString();
        EXPECT_EQ(server.requests.size(), c.requests) << c.args.join(' ').toStdString();
        // A failed run prints nothing on standard output, unlike the failed settings load above.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}
