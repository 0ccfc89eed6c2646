// The client of the game's web API of today: the requests as sent, the queue and its four
// requests at once, paging, the disk cache with its expiry and conditional requests, the
// waits the server asks for, and the answers it refuses. Most cases run against scripted
// answers and the test clock; those about the wire run against a loopback server.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <map>

#include "maintenance/EsiClient.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/LoopbackServer.h"
#include "support/RunJob.h"

namespace {

// The test clock stands at 2026-12-16 12:00 UTC.
const QByteArray kExpires = "Wed, 16 Dec 2026 12:05:00 GMT";
// Stands one minute before the test clock and serves as Last-Modified; the paging checks compare
// other pages' Last-Modified values against it.
const QByteArray kModified = "Wed, 16 Dec 2026 11:59:00 GMT";
// Carries its own query string, so paging has to add page=N after the existing parameters rather
// than replace them.
const QString kOrders = QStringLiteral("/markets/10000002/orders?order_type=all&type_id=34");

// Builds a scripted transport result: 200 and 304 count as ok, and any other status is marked as a
// Status failure with an error naming the code. For example, 404 gives ok false and failure
// Status, while 304 stays ok with an empty body.
HttpResult Answer(const QByteArray& body, HttpHeaders headers = {}, int status = 200) {
    HttpResult result;
    result.ok = status == 200 || status == 304;
    result.status = status;
    result.body = body;
    result.headers = std::move(headers);
    if (!result.ok) {
        result.failure = HttpFailure::Status;
        result.error = QStringLiteral("Server replied: status %1").arg(status);
    }
    return result;
}

// Gives the three headers the cache works from: ETag, sent back later as If-None-Match,
// Last-Modified, and Expires, which by default lies five minutes after the test clock.
HttpHeaders Cached(const QByteArray& etag, const QByteArray& modified = kModified,
                   const QByteArray& expires = kExpires) {
    return {{"ETag", etag}, {"Last-Modified", modified}, {"Expires", expires}};
}

QByteArray RequestHeader(const HttpRequest& request, const QByteArray& name) {
    return HttpHeader(request.headers, name);
}

// Collects the answers of one client; Run waits until every request has its answer.
struct Recorder {
    // Answers are keyed by request id, so a second answer for the same id would overwrite the
    // first. Waits keep every announced wait in the order the client emitted them.
    explicit Recorder(EsiClient& client) {
        QObject::connect(&client, &EsiClient::answered,
                         [this](int id, const EsiAnswer& answer) { answers[id] = answer; });
        QObject::connect(&client, &EsiClient::waiting,
                         [this](int seconds) { waits.push_back(seconds); });
    }
    // Since answers is a map, count means distinct request ids that have answered.
    bool Run(std::size_t count) {
        return WaitFor([&] { return answers.size() >= count; });
    }
    std::map<int, EsiAnswer> answers;
    std::vector<int> waits;
};

struct Fixture {
    // Points the platform at the settable test clock, so every freshness decision the client makes
    // uses the time the test chose.
    Fixture() { platform.platform.clock = &platform.clock; }
    // Every client made here shares one platform and one cache root, so a later client sees what
    // an earlier one committed. SecondMs of 1 turns each server-requested second of waiting into
    // one millisecond.
    std::unique_ptr<EsiClient> Client() {
        auto client = std::make_unique<EsiClient>(platform.platform, root.path());
        client->SecondMs = 1;
        return client;
    }
    // The single answer of one GET in a client of its own, committed when it succeeded.
    EsiAnswer GetOne(const QString& path, bool allPages = false) {
        // A fresh client per call means nothing carries over in memory; only committed cache files
        // link one call to the next. Only successful answers are committed, so a failure never
        // reaches the disk.
        auto client = Client();
        Recorder recorder(*client);
        const int id = client->Get(path, allPages);
        EXPECT_TRUE(recorder.Run(1));
        const EsiAnswer answer = recorder.answers[id];
        QString error;
        if (answer.ok) {
            EXPECT_TRUE(client->CommitCache(&error)) << error.toStdString();
        }
        return answer;
    }
    // Lists plain files only; it stays empty until some client commits.
    QStringList CacheFiles() const {
        return QDir(root.path() + QStringLiteral("/res/ESI")).entryList(QDir::Files);
    }
    TestPlatform platform;
    TempRoot root;
};

}  // namespace

TEST(EsiClient, SendsItsNameAndTheCompatibilityDateAndAnswersOnlyFromTheEventLoop) {
    Fixture f;
    f.platform.http.answers.push_back(Answer("[]", Cached("\"a\"")));
    auto client = f.Client();
    Recorder recorder(*client);
    const int id = client->Get(QStringLiteral("/markets/prices"));
    // Get returns before any answer exists; the answer only arrives once Run lets the event loop
    // turn.
    EXPECT_TRUE(recorder.answers.empty());
    ASSERT_TRUE(recorder.Run(1));
    ASSERT_EQ(f.platform.http.requests.size(), 1u);
    const HttpRequest& sent = f.platform.http.requests[0];
    EXPECT_EQ(sent.url, QUrl("https://esi.evetech.net/markets/prices"));
    EXPECT_EQ(sent.method, HttpMethod::Get);
    EXPECT_EQ(sent.userAgent, QStringLiteral("Vexilon/0.43 (+https://github.com/vexilon/vexilon)"));
    EXPECT_EQ(RequestHeader(sent, "X-Compatibility-Date"), QByteArray("2020-01-01"));
    // There is no cache entry yet, so no conditional header is sent.
    EXPECT_TRUE(RequestHeader(sent, "If-None-Match").isEmpty());
    // The wire test below relies on this: a redirect to another host ends the request as a
    // failure.
    EXPECT_TRUE(sent.sameOriginRedirectsOnly);
    EXPECT_TRUE(recorder.answers[id].ok);
    EXPECT_EQ(recorder.answers[id].pages, std::vector<QByteArray>{"[]"});
    // The Expires header is parsed into UTC, five minutes after the test clock.
    EXPECT_EQ(recorder.answers[id].expires, QDateTime(QDate(2026, 12, 16), QTime(12, 5), Qt::UTC));
}

TEST(EsiClient, KeepsAnswersUntilExpiresThenAsksWithTheirETag) {
    Fixture f;
    const QByteArray body = R"([{"type_id":34,"price":5.5}])";
    f.platform.http.answers.push_back(Answer(body, Cached("\"v1\"")));
    // Nothing reaches the disk before the job commits.
    auto first = f.Client();
    Recorder recorder(*first);
    first->Get(kOrders);
    ASSERT_TRUE(recorder.Run(1));
    // The answer has been delivered, yet the disk stays empty until CommitCache.
    EXPECT_TRUE(f.CacheFiles().isEmpty());
    QString error;
    ASSERT_TRUE(first->CommitCache(&error));
    EXPECT_EQ(f.CacheFiles().size(), 1);

    // Before Expires: answered from the disk, nothing sent, and still from the event loop.
    f.platform.clock.set(QDateTime(QDate(2026, 12, 16), QTime(12, 4, 59), Qt::UTC));
    auto second = f.Client();
    Recorder again(*second);
    const int id = second->Get(kOrders);
    EXPECT_TRUE(again.answers.empty());
    ASSERT_TRUE(again.Run(1));
    // The count is still one, so the second client sent nothing.
    EXPECT_EQ(f.platform.http.requests.size(), 1u);
    EXPECT_TRUE(again.answers[id].fromCache);
    EXPECT_EQ(again.answers[id].pages, std::vector<QByteArray>{body});

    // After Expires: asked with the ETag; a 304 keeps the body and carries a new Expires.
    f.platform.clock.set(QDateTime(QDate(2026, 12, 16), QTime(12, 5, 0), Qt::UTC));
    f.platform.http.answers.push_back(
        Answer({}, {{"Expires", "Wed, 16 Dec 2026 12:10:00 GMT"}}, 304));
    const EsiAnswer revalidated = f.GetOne(kOrders);
    ASSERT_EQ(f.platform.http.requests.size(), 2u);
    EXPECT_EQ(RequestHeader(f.platform.http.requests[1], "If-None-Match"), QByteArray("\"v1\""));
    EXPECT_TRUE(revalidated.ok);
    // fromCache is false because a request went out, even though the body itself came from the
    // stored entry.
    EXPECT_FALSE(revalidated.fromCache);
    EXPECT_EQ(revalidated.pages, std::vector<QByteArray>{body});

    // The committed 304 moved the expiry: nothing is asked before 12:10.
    f.platform.clock.set(QDateTime(QDate(2026, 12, 16), QTime(12, 9), Qt::UTC));
    EXPECT_TRUE(f.GetOne(kOrders).fromCache);
    EXPECT_EQ(f.platform.http.requests.size(), 2u);
}

TEST(EsiClient, ReadsEveryAnnouncedPageAndRereadsPagesThatChangedMeanwhile) {
    Fixture f;
    auto& answers = f.platform.http.answers;
    answers.push_back(Answer("[1]", {{"X-Pages", "3"}, {"Last-Modified", kModified}}));
    answers.push_back(Answer("[2]", {{"X-Pages", "3"}, {"Last-Modified", kModified}}));
    answers.push_back(Answer("[3]", {{"X-Pages", "3"}, {"Last-Modified", kModified}}));
    // With allPages set, the first answer's X-Pages of 3 makes the client ask for pages 2 and 3 as
    // well.
    const EsiAnswer paged = f.GetOne(kOrders, true);
    ASSERT_TRUE(paged.ok) << paged.error.toStdString();
    EXPECT_EQ(paged.pages, (std::vector<QByteArray>{"[1]", "[2]", "[3]"}));
    ASSERT_EQ(f.platform.http.requests.size(), 3u);
    // The page parameter goes after the original query, which stays as it was.
    EXPECT_EQ(f.platform.http.requests[1].url.query(),
              QStringLiteral("order_type=all&type_id=34&page=2"));
    EXPECT_EQ(f.platform.http.requests[2].url.query(),
              QStringLiteral("order_type=all&type_id=34&page=3"));

    // Page 2 was made after page 1: both are read again, once, and the new ones kept.
    const QByteArray later = "Wed, 16 Dec 2026 12:00:00 GMT";
    // Cleared so that the count below covers only this path.
    f.platform.http.requests.clear();
    const QString other = QStringLiteral("/markets/10000002/orders?order_type=all&type_id=35");
    // First reading: page 1 is older than page 2, so both are read again. The second reading
    // returns two pages with the same time, and those are kept: four requests in all.
    answers.push_back(Answer("[\"old\"]", {{"X-Pages", "2"}, {"Last-Modified", kModified}}));
    answers.push_back(Answer("[\"new\"]", {{"X-Pages", "2"}, {"Last-Modified", later}}));
    answers.push_back(Answer("[\"a\"]", {{"X-Pages", "2"}, {"Last-Modified", later}}));
    answers.push_back(Answer("[\"b\"]", {{"X-Pages", "2"}, {"Last-Modified", later}}));
    const EsiAnswer reread = f.GetOne(other, true);
    ASSERT_TRUE(reread.ok) << reread.error.toStdString();
    EXPECT_EQ(reread.pages, (std::vector<QByteArray>{"[\"a\"]", "[\"b\"]"}));
    EXPECT_EQ(f.platform.http.requests.size(), 4u);

    // Pages that still differ on the second reading are refused.
    answers.push_back(Answer("[1]", {{"X-Pages", "2"}, {"Last-Modified", kModified}}));
    answers.push_back(Answer("[2]", {{"X-Pages", "2"}, {"Last-Modified", later}}));
    answers.push_back(Answer("[1]", {{"X-Pages", "2"}, {"Last-Modified", kModified}}));
    answers.push_back(Answer("[2]", {{"X-Pages", "2"}, {"Last-Modified", later}}));
    const EsiAnswer changing =
        f.GetOne(QStringLiteral("/markets/10000002/orders?order_type=all&type_id=36"), true);
    EXPECT_FALSE(changing.ok);
    EXPECT_TRUE(changing.error.contains(QStringLiteral("kept changing")))
        << changing.error.toStdString();
}

TEST(EsiClient, RefusesAnswersThatCannotBeTrustedAndKeepsNothingOfThem) {
    struct Case {
        const char* name;
        HttpResult answer;
        const char* message;  // a part of the error
    };
    // These two carry transport failures that are not status codes: a size cap and a refused
    // redirect.
    HttpResult tooLarge;
    tooLarge.failure = HttpFailure::TooLarge;
    tooLarge.error = QStringLiteral("The answer is larger than 33554432 bytes.");
    HttpResult otherHost;
    otherHost.failure = HttpFailure::Network;
    otherHost.error = QStringLiteral("Redirect policy refused the redirect");
    // Covered cases: an HTML body, cut-off JSON, non-finite numbers, an empty body, an absurd or
    // non-numeric page count, a 404 whose error text is passed on, and waits too long to honour
    // for both 429 and 420.
    const Case cases[] = {
        {"web page", Answer("<!DOCTYPE html><html><body>Gateway</body></html>"), "web page"},
        {"truncated", Answer(R"([{"type_id":34,"price":5.)"), "ends early"},
        {"NaN", Answer(R"([{"type_id":34,"price":NaN}])"), "NaN or 1e400"},
        {"1e400", Answer(R"([{"type_id":34,"price":1e400}])"), "NaN or 1e400"},
        {"empty", Answer(""), "empty"},
        {"10000 pages", Answer("[]", {{"X-Pages", "10000"}}), "10000 pages"},
        {"page count text", Answer("[]", {{"X-Pages", "many"}}), "no number"},
        {"error status", Answer(R"({"error":"Type not found!"})", {}, 404),
         "HTTP 404: Type not found!"},
        {"too large", tooLarge, "larger than"},
        {"other host", otherHost, "Redirect policy"},
        {"long wait", Answer("{}", {{"Retry-After", "3600"}}, 429), "wait 3600 seconds"},
        {"spent error budget",
         Answer("{}", {{"X-ESI-Error-Limit-Remain", "0"}, {"X-ESI-Error-Limit-Reset", "500"}}, 420),
         "wait 500 seconds"},
    };
    // Each case gets its own fixture, so neither the script nor the cache carries over between
    // cases. Every error has to name the path, and the commit has to succeed while writing no
    // file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.platform.http.answers.push_back(c.answer);
        auto client = f.Client();
        Recorder recorder(*client);
        // allPages is set so that the X-Pages checks apply.
        const int id = client->Get(kOrders, true);
        ASSERT_TRUE(recorder.Run(1));
        const EsiAnswer& answer = recorder.answers[id];
        EXPECT_FALSE(answer.ok);
        EXPECT_TRUE(answer.error.contains(QString::fromUtf8(c.message)))
            << answer.error.toStdString();
        EXPECT_TRUE(answer.error.contains(QStringLiteral("/markets/10000002/orders")))
            << answer.error.toStdString();
        QString error;
        EXPECT_TRUE(client->CommitCache(&error));
        EXPECT_TRUE(f.CacheFiles().isEmpty());
    }
}

TEST(EsiClient, WaitsAsTheServerSaysBeforeAskingAgain) {
    struct Case {
        const char* name;
        HttpResult first;
        int seconds;
    };
    // A 429 waits for Retry-After; a 420 with no errors left waits for the reset time. The third
    // case shows that a remaining budget of 10 is already low enough to hold the next request for
    // the reset time.
    const Case cases[] = {
        {"429", Answer("{}", {{"Retry-After", "40"}}, 429), 40},
        {"420",
         Answer("{}", {{"X-ESI-Error-Limit-Remain", "0"}, {"X-ESI-Error-Limit-Reset", "30"}}, 420),
         30},
        // A good answer that says the error budget is nearly spent holds the next request.
        {"budget",
         Answer("[0]", {{"X-ESI-Error-Limit-Remain", "10"}, {"X-ESI-Error-Limit-Reset", "25"}}),
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.platform.http.answers.push_back(c.first);
        f.platform.http.answers.push_back(Answer("[1]"));
        auto client = f.Client();
        // Twenty milliseconds per second makes the wait measurable; for example, 40 seconds must
        // take at least 40 * 20 - 20 = 780 ms.
        client->SecondMs = 20;
        // With a single slot, /b can only be sent once /a has settled, so the order of the
        // requests shows whether /a was retried.
        client->MaxInFlight = 1;
        Recorder recorder(*client);
        QElapsedTimer clock;
        // The timer starts when the wait is announced and is read only after both answers have
        // come in.
        QObject::connect(client.get(), &EsiClient::waiting, [&clock] { clock.start(); });
        const int a = client->Get(QStringLiteral("/a"));
        const int b = client->Get(QStringLiteral("/b"));
        ASSERT_TRUE(recorder.Run(2));
        EXPECT_EQ(recorder.waits, std::vector<int>{c.seconds});
        // The wait is a lower bound: a timer never fires early.
        EXPECT_GE(clock.elapsed(), c.seconds * 20 - 20);
        // After a refused first answer, /a is sent again and receives "[1]". Both scripted answers
        // are then used up, and /b, the third request, is expected to fail. In the budget case, /a
        // keeps "[0]" and /b waits, then succeeds.
        const bool retried = c.first.status != 200;
        ASSERT_EQ(f.platform.http.requests.size(), retried ? 3u : 2u);
        EXPECT_EQ(f.platform.http.requests[1].url.path(),
                  retried ? QStringLiteral("/a") : QStringLiteral("/b"));
        EXPECT_TRUE(recorder.answers[a].ok);
        EXPECT_EQ(recorder.answers[a].pages[0], retried ? QByteArray("[1]") : QByteArray("[0]"));
        EXPECT_EQ(recorder.answers[b].ok, !retried);
    }
}

TEST(EsiClient, RunsAtMostFourRequestsAtOnceAndAbortEndsThemAll) {
    Fixture f;
    // Held requests stay pending until ReleaseHeld, which makes the number in flight observable.
    f.platform.http.hold = true;
    for (int i = 0; i < 6; ++i) f.platform.http.answers.push_back(Answer("[]", Cached("\"e\"")));
    auto client = f.Client();
    Recorder recorder(*client);
    bool idle = false;
    QObject::connect(client.get(), &EsiClient::idle, [&idle] { idle = true; });
    for (int i = 0; i < 6; ++i) client->Get(QStringLiteral("/t/%1").arg(i));
    // Six are queued, but a single event pass sends only four.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.platform.http.requests.size(), 4u);
    // Releasing the first four lets the other two start; four answers have arrived by then.
    f.platform.http.ReleaseHeld();
    ASSERT_TRUE(WaitFor([&] { return f.platform.http.requests.size() == 6u; }));
    EXPECT_EQ(recorder.answers.size(), 4u);

    // Aborting while the last two are still held means releasing them afterwards delivers nothing,
    // never emits idle and leaves the queue empty.
    client->Abort();
    f.platform.http.ReleaseHeld();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(recorder.answers.size(), 4u);
    EXPECT_FALSE(idle);
    EXPECT_EQ(client->Queued(), 0);
    // Nothing of the aborted job reaches the disk.
    QString error;
    // Even the four answers already delivered are dropped, so the commit writes no file.
    EXPECT_TRUE(client->CommitCache(&error));
    EXPECT_TRUE(f.CacheFiles().isEmpty());
}

TEST(EsiClient, ABearerTokenTravelsOnlyInItsHeader) {
    Fixture f;
    f.platform.http.answers.push_back(Answer(R"({"skills":[]})", Cached("\"s\"")));
    auto client = f.Client();
    Recorder recorder(*client);
    // The token goes in as the third argument; the check below finds it only in the Authorization
    // header.
    client->Get(QStringLiteral("/characters/7/skills"), false, "secret-token",
                QStringLiteral("/characters/7/skills"));
    ASSERT_TRUE(recorder.Run(1));
    EXPECT_EQ(RequestHeader(f.platform.http.requests[0], "Authorization"),
              QByteArray("Bearer secret-token"));
    QString error;
    ASSERT_TRUE(client->CommitCache(&error));
    const QStringList files = f.CacheFiles();
    ASSERT_EQ(files.size(), 1);
    // Neither the cache file name nor its contents may contain the token.
    EXPECT_FALSE(files[0].contains(QStringLiteral("secret")));
    EXPECT_FALSE(f.root.read(QStringLiteral("res/ESI/") + files[0]).contains("secret-token"));
}

TEST(EsiClient, OverTheWire) {
    LoopbackServer server;
    Fixture f;
    // The real Qt transport replaces the scripted one, and Services.ini points the API base at the
    // loopback server, so relative paths reach that server.
    QtHttp http;
    f.platform.platform.http = &http;
    f.root.write(QStringLiteral("user/Services.ini"), ("esi=" + server.base() + "\n").toUtf8());
    const HttpHeaders json = {{"Content-Type", "application/json"}};
    auto headers = [&json](HttpHeaders more) {
        more.append(json);
        return more;
    };
    // The server hands out its answers in order: the cached prices, then a cross-host redirect,
    // then an oversized body.
    server.answers.push_back({"[7]", 200, 0, false, headers(Cached("\"w\""))});
    // A redirect to another host is not followed.
    server.answers.push_back(
        {"", 302, 0, false, headers({{"Location", "http://example.invalid/markets/prices"}})});
    // Five thousand leading spaces push this valid JSON past the 1000-byte cap set below, so the
    // refusal comes from size alone.
    server.answers.push_back({QByteArray(5000, ' ') + "[]", 200, 0, false, json});

    const EsiAnswer first = f.GetOne(QStringLiteral("/markets/prices"));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    EXPECT_EQ(first.pages, std::vector<QByteArray>{"[7]"});
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, QByteArray("GET"));
    EXPECT_EQ(server.requests[0].path, QByteArray("/markets/prices"));
    EXPECT_EQ(server.requests[0].header("user-agent"),
              QByteArray("Vexilon/0.43 (+https://github.com/vexilon/vexilon)"));
    EXPECT_EQ(server.requests[0].header("x-compatibility-date"), QByteArray("2020-01-01"));

    const EsiAnswer redirected = f.GetOne(QStringLiteral("/markets/groups"));
    EXPECT_FALSE(redirected.ok);
    // The count stays at two, so nothing followed the redirect.
    EXPECT_EQ(server.requests.size(), 2u);

    auto client = f.Client();
    // The size cap is a per-client setting, lowered here for this one request.
    client->MaxBytes = 1000;
    Recorder recorder(*client);
    const int id = client->Get(QStringLiteral("/industry/systems"));
    ASSERT_TRUE(recorder.Run(1));
    EXPECT_FALSE(recorder.answers[id].ok);
    EXPECT_TRUE(recorder.answers[id].error.contains(QStringLiteral("larger than 1000 bytes")))
        << recorder.answers[id].error.toStdString();

    // After Expires, the ETag goes over the wire and a 304 keeps the body.
    f.platform.clock.set(QDateTime(QDate(2026, 12, 16), QTime(12, 6), Qt::UTC));
    server.answers.push_back({"", 304, 0, false, headers({{"ETag", "\"w\""}})});
    const EsiAnswer kept = f.GetOne(QStringLiteral("/markets/prices"));
    ASSERT_TRUE(kept.ok) << kept.error.toStdString();
    EXPECT_EQ(kept.pages, std::vector<QByteArray>{"[7]"});
    // The server receives header names in lowercase, so it is looked up by its lowercase name.
    EXPECT_EQ(server.requests.back().header("if-none-match"), QByteArray("\"w\""));
}
