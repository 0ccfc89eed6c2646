// Characters and skills from the game's web API, against an HTTP server of the test's own
// on loopback: the requests as sent, the cache and its expiry, the answers and failures.

#include <gtest/gtest.h>

#include <QDir>

#include "maintenance/ApiClient.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/LoopbackServer.h"
#include "support/RunJob.h"

namespace {

// The test clock stands at 2026-12-16 12:00 UTC.
const QByteArray kFresh = "2026-12-16 12:30:00";
// Half an hour before the test clock, so a cache file naming it has run out; kFresh lies half an
// hour after the clock and keeps a cache file in use.
const QByteArray kExpired = "2026-12-16 11:30:00";

// Splices cachedUntil and the rows in as raw bytes with no escaping, so cases can pass an empty or
// non-time value and see how the reader treats it.
QByteArray Characters(const QByteArray& cachedUntil, const QByteArray& rows) {
    return "<?xml version='1.0' encoding='UTF-8'?>\n<eveapi version=\"2\"><currentTime>2026-12-16 "
           "12:00:00</currentTime><result><rowset name=\"characters\" key=\"characterID\">" +
           rows + "</rowset></result><cachedUntil>" + cachedUntil + "</cachedUntil></eveapi>";
}

QByteArray Row(const QByteArray& name, const QByteArray& id) {
    return "<row name=\"" + name + "\" characterID=\"" + id + "\" corporationName=\"X\" />";
}

// After the skills rowset comes a certificates rowset with a level 1 row for typeID 3402; the
// tests expect Science at the skills row's level (5 or 2), so that certificate row must never
// count as a skill.
QByteArray Sheet(const QByteArray& cachedUntil, const QByteArray& rows) {
    return "<eveapi version=\"2\"><result><characterID>7</characterID><name>A</name>"
           "<rowset name=\"skills\" key=\"typeID\">" +
           rows +
           "</rowset><rowset name=\"certificates\"><row typeID=\"3402\" level=\"1\"/>"
           "</rowset></result><cachedUntil>" +
           cachedUntil + "</cachedUntil></eveapi>";
}

QByteArray Skill(const QByteArray& typeId, const QByteArray& level) {
    return "<row typeID=\"" + typeId + "\" skillpoints=\"1000\" level=\"" + level + "\" />";
}

// An answer with an error element in place of a result; the element's text is what the retrieval
// is expected to report as its message.
QByteArray ErrorDocument(const QByteArray& cachedUntil) {
    return "<eveapi version=\"2\"><error code=\"203\">Authentication failure.</error>"
           "<cachedUntil>" +
           cachedUntil + "</cachedUntil></eveapi>";
}

// Each Fixture owns its loopback server and temporary root, so a loop case that starts from a new
// Fixture sees no earlier requests or cache files. Characters and Skills build a retrieval against
// that root and the server's URL.
struct Fixture {
    Fixture() { platform.platform.http = &http; }
    // The default key holds '+' and '&', which form encoding has to escape, so the request body
    // shows whether the key was encoded.
    ApiOutcome Characters(const QString& userId = "1234567", const QString& key = "k+y&Z") {
        ApiRetrieval retrieval(platform.platform, root.path(), server.url(),
                               ApiRetrieval::Kind::Characters, userId, key);
        return Run(retrieval);
    }
    ApiOutcome Skills(std::optional<std::int64_t> character, const QString& userId = "1234567",
                      const QString& key = "k+y&Z") {
        ApiRetrieval retrieval(platform.platform, root.path(), server.url(),
                               ApiRetrieval::Kind::Skills, userId, key, character);
        return Run(retrieval);
    }
    // The limits are copied onto the retrieval before Start is handed to RunJobToEnd, and Outcome
    // is read only after that call returns.
    ApiOutcome Run(ApiRetrieval& retrieval) const {
        retrieval.TimeoutMs = timeoutMs;
        retrieval.MaxBytes = maxBytes;
        RunJobToEnd(retrieval, [&retrieval] { retrieval.Start(); });
        return retrieval.Outcome();
    }
    TestPlatform platform;
    QtHttp http;
    LoopbackServer server;
    TempRoot root;
    int timeoutMs = 60000;
    qint64 maxBytes = 16 * 1024 * 1024;
};

}  // namespace

// Rows come back in the order they stand in the answer, Zed (90000002) before Amy (90000001), not
// sorted by name or ID. The request is a form POST, and the answer is cached verbatim under the
// user ID.
TEST(ApiClient, CharacterListIsPostedCachedAndReadInDocumentOrder) {
    Fixture f;
    const QByteArray answer =
        Characters(kFresh, Row("Zed Ortho", "90000002") + Row("Amy Ortho", "90000001"));
    f.server.answers.push_back({answer});
    const ApiOutcome outcome = f.Characters();
    ASSERT_TRUE(outcome.Ok) << outcome.Message;
    ASSERT_EQ(outcome.Characters.size(), 2u);
    EXPECT_EQ(outcome.Characters[0].Name, "Zed Ortho");
    EXPECT_EQ(outcome.Characters[0].CharacterID, 90000002);
    EXPECT_EQ(outcome.Characters[1].Name, "Amy Ortho");
    EXPECT_EQ(outcome.Characters[1].CharacterID, 90000001);

    ASSERT_EQ(f.server.requests.size(), 1u);
    const LoopbackServer::Request& sent = f.server.requests[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/account/Characters.xml.aspx");
    EXPECT_EQ(sent.header("content-type"), "application/x-www-form-urlencoded");
    // '+' becomes %2B and '&' becomes %26, so the key can neither turn into a space nor split off
    // a further field.
    EXPECT_EQ(sent.body, "userID=1234567&apiKey=k%2By%26Z");
    EXPECT_EQ(f.root.read("res/API/1234567/Characters.xml"), answer);
}

TEST(ApiClient, CharacterSheetFillsTheTableSkillsOnly) {
    Fixture f;
    // Science 5, no Industry row; Laser Physics with a level that is no number; a skill
    // outside the table; Quantum Physics twice (the later row counts).
    f.server.answers.push_back(
        {Sheet(kFresh, Skill("3402", "5") + Skill("11447", "x") + Skill("3300", "4") +
                           Skill("11455", "2") + Skill("11455", "3") + Skill("23087", "4") +
                           Skill("3388", "1"))});
    const ApiOutcome outcome = f.Skills(90000001);
    ASSERT_TRUE(outcome.Ok) << outcome.Message;
    // All 25 slots start at zero and only four are set. Type 3388 is Production Efficiency, and
    // the certificate row's 3402 at level 1 must not lower Science.
    std::array<std::int32_t, 25> expected{};
    expected[skScience] = 5;
    expected[skQuantumPhysics] = 3;
    expected[skAmarrEncryptionMethods] = 4;
    expected[skProductionEfficiency] = 1;
    EXPECT_EQ(outcome.Levels, expected);

    ASSERT_EQ(f.server.requests.size(), 1u);
    EXPECT_EQ(f.server.requests[0].path, "/char/CharacterSheet.xml.aspx");
    EXPECT_EQ(f.server.requests[0].body, "userID=1234567&apiKey=k%2By%26Z&characterID=90000001");
}

// Each listed type ID must occur exactly once in ApiSkillTable, so a second entry for the same ID
// fails the count even when its skill matches.
TEST(ApiClient, SkillTableMapsTheGamesTypeIds) {
    // A few entries checked against the game's own type IDs.
    const struct {
        std::int32_t typeId;
        SkillCode skill;
    } cases[] = {{3380, skIndustry},
                 {3388, skProductionEfficiency},
                 {11446, skGravitonPhysics},
                 {21791, skMinmatarEncryptionMethods},
                 {23121, skGallenteEncryptionMethods},
                 {11450, skGallenteanStarshipEngineering}};
    for (const auto& c : cases) {
        int found = 0;
        for (const ApiSkill& s : ApiSkillTable())
            if (s.TypeID == c.typeId) {
                ++found;
                EXPECT_EQ(s.Skill, c.skill) << c.typeId;
            }
        EXPECT_EQ(found, 1) << c.typeId;
    }
}

// A reused cache means no request, the cached name and an unchanged file. A refused cache means
// one request, the sent name and the file replaced by the answer. A non-empty time that cannot be
// read keeps the cache, while an empty or absent one does not.
TEST(ApiClient, CacheIsReusedUntilItsOwnTimeHasPassed) {
    const struct {
        const char* name;
        QByteArray cached;  // the cache file's content
        bool sends;
    } cases[] = {
        {"fresh", Characters(kFresh, Row("Cached", "1")), false},
        {"expired", Characters(kExpired, Row("Cached", "1")), true},
        {"unreadable time counts as fresh", Characters("soon", Row("Cached", "1")), false},
        // An answer that names no time is not kept for ever.
        {"no cachedUntil",
         QByteArray(Characters(kFresh, Row("Cached", "1")))
             .replace("<cachedUntil>" + kFresh + "</cachedUntil>", ""),
         true},
        {"empty cachedUntil", Characters("", Row("Cached", "1")), true},
        // A proxy's error page must not fail every attempt until someone removes it.
        {"not well-formed", "<html><body>502 Bad Gateway</body>", true},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.root.write("res/API/555/Characters.xml", c.cached);
        const QByteArray answer = Characters(kFresh, Row("Sent", "2"));
        f.server.answers.push_back({answer});
        const ApiOutcome outcome = f.Characters("555");
        ASSERT_TRUE(outcome.Ok) << c.name << ": " << outcome.Message;
        EXPECT_EQ(f.server.requests.size(), c.sends ? 1u : 0u) << c.name;
        ASSERT_EQ(outcome.Characters.size(), 1u) << c.name;
        EXPECT_EQ(outcome.Characters[0].Name, c.sends ? "Sent" : "Cached") << c.name;
        EXPECT_EQ(f.root.read("res/API/555/Characters.xml"), c.sends ? answer : c.cached) << c.name;
    }
}

// Sheets are cached per character. Two sheets for 1001 and 1002 take two requests, and asking
// again returns each character's own level with no third request.
TEST(ApiClient, OneCharactersSheetIsNeverShownForAnother) {
    Fixture f;
    f.server.answers.push_back({Sheet(kFresh, Skill("3402", "5"))});
    f.server.answers.push_back({Sheet(kFresh, Skill("3402", "2"))});
    EXPECT_EQ(f.Skills(1001).Levels[skScience], 5);
    EXPECT_EQ(f.Skills(1002).Levels[skScience], 2);
    EXPECT_EQ(f.server.requests.size(), 2u);
    // Within the cache time each character gets its own sheet back without a request.
    EXPECT_EQ(f.Skills(1001).Levels[skScience], 5);
    EXPECT_EQ(f.Skills(1002).Levels[skScience], 2);
    EXPECT_EQ(f.server.requests.size(), 2u);
}

// Each case starts from an expired cache, so a request is made. Whatever the failure, the message
// names the address and the cause, and the old cache file is left byte for byte.
TEST(ApiClient, FailuresKeepTheCacheAndNameTheCause) {
    const QByteArray old = Characters(kExpired, Row("Old", "1"));
    const struct {
        const char* name;
        LoopbackServer::Answer answer;
        int timeoutMs;
        qint64 maxBytes;
        QString message;  // %1: the address asked
        bool apiDownHint;
    } cases[] = {
        {"404",
         {"gone", 404},
         60000,
         1 << 20,
         "HTTP 404 Not Found: Error transferring %1 - server replied: Not Found\n\r\n\rMost "
         "likely the API is down.",
         true},
        {"500",
         {"broken", 500},
         60000,
         1 << 20,
         "Error transferring %1 - server replied: Internal Server Error",
         false},
        {"time-out",
         {"", 200, 0, true},
         300,
         1 << 20,
         "No complete answer within 0.3 seconds.",
         false},
        {"too large",
         {QByteArray(5000, 'x')},
         60000,
         1000,
         "The answer is larger than 1000 bytes.",
         false},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Characters copies these limits onto the retrieval. The time-out case allows 300 ms,
        // reported as 0.3 seconds, and the size case allows 1000 bytes against a 5000-byte answer.
        f.timeoutMs = c.timeoutMs;
        f.maxBytes = c.maxBytes;
        f.root.write("res/API/1234567/Characters.xml", old);
        f.server.answers.push_back(c.answer);
        const ApiOutcome outcome = f.Characters();
        EXPECT_FALSE(outcome.Ok) << c.name;
        // The expected address is the server URL with the request path only, which is why the key
        // cannot appear in the message.
        const QString asked = f.server.url("/account/Characters.xml.aspx").toString();
        EXPECT_EQ(outcome.Message, QString(c.message).replace("%1", asked)) << c.name;
        EXPECT_EQ(outcome.Message.endsWith("\n\r\n\rMost likely the API is down."), c.apiDownHint)
            << outcome.Message;
        // The key travels in the request body only.
        EXPECT_FALSE(outcome.Message.contains("k+y")) << outcome.Message;
        EXPECT_EQ(f.root.read("res/API/1234567/Characters.xml"), old) << c.name;
    }
}

// The error answer has a fresh cachedUntil, so it is cached like a good one. The second call
// reports the same text from the cache, and the server sees one request in all. Levels stay all
// zero.
TEST(ApiClient, ErrorDocumentIsShownAndCachedUntilItsTime) {
    Fixture f;
    f.server.answers.push_back({ErrorDocument(kFresh)});
    ApiOutcome outcome = f.Skills(1001);
    EXPECT_FALSE(outcome.Ok);
    EXPECT_EQ(outcome.Message, "Authentication failure.");
    EXPECT_EQ(outcome.Levels, (std::array<std::int32_t, 25>{}));
    outcome = f.Skills(1001);
    EXPECT_EQ(outcome.Message, "Authentication failure.");
    EXPECT_TRUE(outcome.FromCache);
    EXPECT_EQ(f.server.requests.size(), 1u);
}

// Input is checked before anything is sent or written. A character list needs a user ID and a key,
// and a sheet also needs a character. User IDs such as ../../user, 12 34 and 12a get kBadUserId.
TEST(ApiClient, MissingOrBadInputSendsAndWritesNothing) {
    const struct {
        bool skills;
        const char* userId;
        const char* key;
        std::optional<std::int64_t> character;
        QString message;
    } cases[] = {
        {false, "", "key", {}, "Enter your user ID and API key"},
        {false, "123", "", {}, "Enter your user ID and API key"},
        {true, "123", "key", std::nullopt,
         "Enter you user ID and API key, and select a character."},
        {true, "", "key", 5, "Enter you user ID and API key, and select a character."},
        {false, "../../user", "key", {}, ApiTexts::kBadUserId},
        {false, "12 34", "key", {}, ApiTexts::kBadUserId},
        {true, "12a", "key", 5, ApiTexts::kBadUserId},
    };
    for (const auto& c : cases) {
        Fixture f;
        const ApiOutcome outcome =
            c.skills ? f.Skills(c.character, c.userId, c.key) : f.Characters(c.userId, c.key);
        EXPECT_FALSE(outcome.Ok) << c.userId;
        EXPECT_EQ(outcome.Message, c.message) << c.userId;
        EXPECT_TRUE(f.server.requests.empty()) << c.userId;
        EXPECT_FALSE(f.root.exists("res/API")) << c.userId;
        // res/API/../../user would resolve to the root's user folder, so that folder must stay
        // empty as well as res/API being absent.
        EXPECT_TRUE(QDir(f.root.path() + "/user").isEmpty()) << c.userId;
    }
}
