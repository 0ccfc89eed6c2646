// The market price import against an HTTP server of the test's own on loopback: what it
// sends, what it takes from the one-day cache, how it reads answers and what it leaves in
// the items and in res/EVE-Central/AllItems.xml when a run fails or is aborted.

#include <gtest/gtest.h>

#include <QDomDocument>

#include "catalogue/CatalogueItem.h"
#include "catalogue/Vocabulary.h"
#include "maintenance/PriceImport.h"
#include "platform/Http.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/LoopbackServer.h"
#include "support/RunJob.h"
#include "support/TestLocale.h"

namespace {

// The one-day cache, relative to the root.
const QString kCache = QStringLiteral("res/EVE-Central/AllItems.xml");
// The fixed clock's now: 2026-12-16 12:00 UTC.
const QString kHourAgo = QStringLiteral("2026-12-16T11:00:00Z");
// Exactly one day before now. Entries this old must be asked for again.
const QString kDayAgo = QStringLiteral("2026-12-15T12:00:00Z");

// One type's answer with a distinct number for every statistic: sell 1x, buy 2x, all 3x;
// min 1, avg 2, max 3, median 4 (so type 100's buy median is 100024.5).
QString TypeXml(int id, const QString& retrievedAt = QString()) {
    // One statistics block in which every figure is distinct. For type 7, for example, sell min
    // (digit 1, s = 0) is 7000 + 10 + 1 = 7011 with ".5" added, and buy median is 7024.5.
    auto block = [id](const char* name, int digit) {
        QString xml = QStringLiteral("<%1>").arg(QLatin1String(name));
        const char* stats[] = {"min", "avg", "max", "median"};
        for (int s = 0; s < 4; ++s)
            xml += QStringLiteral("<%1>%2.5</%1>")
                       .arg(QLatin1String(stats[s]))
                       .arg(id * 1000 + digit * 10 + s + 1);
        return xml + QStringLiteral("<volume>7</volume></%1>").arg(QLatin1String(name));
    };
    QString xml = QStringLiteral("<type id=\"%1\">").arg(id) + block("buy", 2) + block("sell", 1) +
                  block("all", 3);
    // A null retrievedAt leaves the element out, while an empty string writes an empty element,
    // and the age test uses both.
    if (!retrievedAt.isNull())
        xml += QStringLiteral("<retrievedat>%1</retrievedat>").arg(retrievedAt);
    return xml + QStringLiteral("</type>");
}

// Wraps type elements in the root and marketstat elements, the same shape the cache file has.
QByteArray Answer(const QString& types) {
    return (QStringLiteral("<?xml version='1.0' encoding='utf-8'?><evec_api version=\"2.0\" "
                           "method=\"marketstat_xml\"><marketstat>") +
            types + QStringLiteral("</marketstat></evec_api>"))
        .toUtf8();
}

struct Fixture {
    Fixture() {
        // Services.ini sends the market requests to the loopback server. ProgramVersion goes into
        // the user agent and is reset when the fixture ends.
        root.write(QStringLiteral("user/Services.ini"), "market=" + server.base().toUtf8() + "\n");
        test.platform.http = &http;
        ProgramVersion = 0.43;
    }
    ~Fixture() { ProgramVersion = 0.0; }

    // The default price is -1, so a price the import never set is easy to tell apart.
    CatalogueItem* Item(std::int32_t typeId, double price = -1.0) {
        owned.push_back(std::make_unique<CatalogueItem>(QStringLiteral("Item"), typeId, itMineral));
        owned.back()->Price = price;
        return owned.back().get();
    }
    // The default kind 7 is the buy median, which is why several tests expect prices ending in
    // 024.5.
    PriceImportResult Run(const CatalogueItemList& items, int kind = 7,
                          const std::vector<RegionBox>& regions = {}) {
        PriceImport import(test.platform, root.path());
        return Run(import, items, kind, regions);
    }
    static PriceImportResult Run(PriceImport& import, const CatalogueItemList& items, int kind = 7,
                                 const std::vector<RegionBox>& regions = {}) {
        RunJobToEnd(import, [&] { import.Start(items, kind, regions); });
        return import.Result();
    }
    // The type IDs of the cache's elements in order, each with its retrievedat text.
    std::vector<std::pair<QString, QString>> CacheEntries() const {
        QDomDocument doc;
        doc.setContent(root.read(kCache));
        std::vector<std::pair<QString, QString>> entries;
        // Walks root, then marketstat, then each type element. A missing or unreadable file gives
        // no entries.
        for (QDomElement e = doc.documentElement().firstChildElement().firstChildElement();
             !e.isNull(); e = e.nextSiblingElement())
            entries.emplace_back(e.attribute(QStringLiteral("id")),
                                 e.firstChildElement(QStringLiteral("retrievedat")).text());
        return entries;
    }

    TempRoot root;
    LoopbackServer server;
    QtHttp http;
    TestPlatform test;
    std::vector<std::unique_ptr<CatalogueItem>> owned;
};

TEST(PriceImport, RequestCarriesTheTypesInOrderThenTheCheckedRegionsAndTheUserAgent) {
    // Runs once under a point locale and once under a comma locale, so the user agent shows the
    // locale's separator while prices are still read with a point.
    for (const bool comma : {false, true}) {
        std::optional<CommaLocaleScope> locale;
        if (comma) locale.emplace();
        Fixture f;
        f.server.answers.push_back({Answer(TypeXml(300) + TypeXml(100))});
        CatalogueItem* a = f.Item(300);
        CatalogueItem* b = f.Item(100);
        // Kind 4 is the buy minimum. Only the checked regions are sent, in the order of their
        // boxes.
        const PriceImportResult result =
            f.Run({a, b}, 4, {{10000002, true}, {10000043, false}, {10000030, true}});

        ASSERT_EQ(f.server.requests.size(), 1u);
        const LoopbackServer::Request& request = f.server.requests.front();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/api/marketstat");
        // The type IDs come in item order, not sorted, and the region limits follow them.
        EXPECT_EQ(request.body, "typeid=300&typeid=100&regionlimit=10000002&regionlimit=10000030");
        EXPECT_EQ(request.header("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.header("user-agent"),
                  comma ? "Vexilon v0,43 - Tool to calculate profit from inventing T2 items"
                        : "Vexilon v0.43 - Tool to calculate profit from inventing T2 items");
        // Buy minimum, written with a point, read alike under both locales.
        EXPECT_EQ(a->Price, 300021.5) << comma;
        EXPECT_EQ(b->Price, 100021.5) << comma;
        EXPECT_EQ(result.Summary, QStringLiteral("Loaded 0 prices from cache and successfully "
                                                 "retrieved 2 prices from EVE-Central."));
        EXPECT_FALSE(result.Failed);
    }
}

TEST(PriceImport, WithoutCheckedRegionsTheBodyHoldsOnlyTypes) {
    Fixture f;
    f.server.answers.push_back({Answer(TypeXml(5))});
    // With no box checked, no regionlimit field is sent at all.
    f.Run({f.Item(5)}, 7, {{1, false}, {2, false}});
    ASSERT_EQ(f.server.requests.size(), 1u);
    EXPECT_EQ(f.server.requests.front().body, "typeid=5");
}

TEST(PriceImport, EachPriceKindReadsItsStatistic) {
    const struct {
        int kind;
        double price;
    } cases[] = {{0, 7011.5}, {1, 7012.5}, {2, 7013.5}, {3, 7014.5}, {4, 7021.5},  {5, 7022.5},
                 {6, 7023.5}, {7, 7024.5}, {8, 7031.5}, {9, 7032.5}, {10, 7033.5}, {11, 7034.5}};
    // Kinds 0 to 3 read sell min, avg, max and median, 4 to 7 buy, and 8 to 11 all. The entry is
    // an hour old, so each run is served from the cache and no request is sent.
    Fixture f;
    f.root.write(kCache, Answer(TypeXml(7, kHourAgo)));
    for (const auto& c : cases) {
        CatalogueItem* item = f.Item(7);
        const PriceImportResult result = f.Run({item}, c.kind);
        EXPECT_EQ(item->Price, c.price) << c.kind;
        EXPECT_EQ(result.FromCache, 1) << c.kind;
    }
    EXPECT_TRUE(f.server.requests.empty());
}

TEST(PriceImport, AnswersYoungerThanADayComeFromTheCacheOlderOnesAreAskedAgain) {
    const struct {
        QString retrievedAt;
        bool requested;
    } cases[] = {
        {kHourAgo, false},
        {QStringLiteral("2026-12-15T12:00:01Z"), false},
        {kDayAgo, true},  // exactly one day
        {QStringLiteral("2026-12-14T09:00:00Z"), true},
        // The offset counts: 12:30 at +01:00 is 11:30 UTC, half an hour ago.
        {QStringLiteral("2026-12-16T12:30:00+01:00"), false},
        {QStringLiteral("2026-12-15T12:30:00+01:00"), true},
        // Without a readable time the entry is asked for again.
        {QString(), true},
        {QStringLiteral("yesterday"), true},
        {QStringLiteral(""), true},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.root.write(kCache, Answer(TypeXml(42, c.retrievedAt)));
        f.server.answers.push_back({Answer(TypeXml(42))});
        CatalogueItem* item = f.Item(42);
        const PriceImportResult result = f.Run({item});
        EXPECT_EQ(f.server.requests.size(), c.requested ? 1u : 0u) << c.retrievedAt;
        EXPECT_EQ(result.FromCache, c.requested ? 0 : 1) << c.retrievedAt;
        EXPECT_EQ(result.Retrieved, c.requested ? 1 : 0) << c.retrievedAt;
        // The price is the same whether it came from the cache or the server, because both hold
        // TypeXml(42).
        EXPECT_EQ(item->Price, 42024.5) << c.retrievedAt;
    }
}

// The first run writes the cache under the point locale. Under the comma locale the second run
// must still read the time as recent and send nothing.
TEST(PriceImport, CacheTimesWrittenUnderOneLocaleAreReadUnderAnother) {
    Fixture f;
    CatalogueItem* item = f.Item(9);
    f.server.answers.push_back({Answer(TypeXml(9))});
    f.Run({item});
    ASSERT_EQ(f.server.requests.size(), 1u);

    CommaLocaleScope comma;
    CatalogueItem* again = f.Item(9);
    const PriceImportResult result = f.Run({again});
    EXPECT_EQ(f.server.requests.size(), 1u);
    EXPECT_EQ(result.FromCache, 1);
    EXPECT_EQ(again->Price, 9024.5);
}

TEST(PriceImport, OlderCachesWithTheLocaleTextAreStillRead) {
    // Local times an hour before the fixed clock's now, as older caches wrote them.
    const QDateTime hourAgo = QDateTime(QDate(2026, 12, 16), QTime(11, 0), Qt::UTC).toLocalTime();
    const struct {
        bool comma;
        QString text;
    } cases[] = {
        {false, hourAgo.toString(QStringLiteral("M/d/yy h:mm:ss AP"))},
        {true, hourAgo.toString(QStringLiteral("dd.MM.yy HH:mm:ss"))},
    };
    for (const auto& c : cases) {
        std::optional<CommaLocaleScope> locale;
        if (c.comma) locale.emplace();
        Fixture f;
        f.root.write(kCache, Answer(TypeXml(8, c.text)));
        const PriceImportResult result = f.Run({f.Item(8)});
        EXPECT_TRUE(f.server.requests.empty()) << c.text;
        EXPECT_EQ(result.FromCache, 1) << c.text;
    }
}

TEST(PriceImport, PartialCacheAsksForTheRestAndKeepsOneEntryPerType) {
    Fixture f;
    // Type 1 is fresh and type 2 is exactly a day old, so only types 2 and 3 are asked for.
    f.root.write(kCache, Answer(TypeXml(1, kHourAgo) + TypeXml(2, kDayAgo)));
    // The answers come in another order than asked, with one for a type nobody chose and
    // one whose median is no number.
    QString third = TypeXml(3);
    third.replace(QStringLiteral("<median>3024.5</median>"),
                  QStringLiteral("<median>n/a</median>"));
    f.server.answers.push_back({Answer(TypeXml(4) + TypeXml(2) + third)});
    CatalogueItem* a = f.Item(1);
    CatalogueItem* b = f.Item(2);
    CatalogueItem* c = f.Item(3, 55.0);
    // Type 3's median does not read as a number, so that item keeps 55. Retrieved still counts all
    // three answered types, including 4, which nobody chose.
    const PriceImportResult result = f.Run({a, b, c});

    ASSERT_EQ(f.server.requests.size(), 1u);
    EXPECT_EQ(f.server.requests.front().body, "typeid=2&typeid=3");
    EXPECT_EQ(a->Price, 1024.5);
    EXPECT_EQ(b->Price, 2024.5);
    EXPECT_EQ(c->Price, 55.0);
    EXPECT_EQ(result.Summary, QStringLiteral("Loaded 1 price from cache and successfully "
                                             "retrieved 3 prices from EVE-Central."));
    const auto entries = f.CacheEntries();
    // Type 1 keeps its place and its old time. The answer's 4, 2 and 3 follow in answer order,
    // each stamped now, and the stale 2 is not kept twice.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], std::make_pair(QStringLiteral("1"), kHourAgo));
    const QString now = QStringLiteral("2026-12-16T12:00:00");
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(entries[i].first, QString::number(QList<int>{4, 2, 3}[i - 1]));
        const QDateTime at = QDateTime::fromString(entries[i].second, Qt::ISODate);
        EXPECT_EQ(at.toUTC(), QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC))
            << entries[i].second;
        // The UTC offset is written, so another time zone reads the same instant.
        EXPECT_TRUE(entries[i].second.endsWith(QLatin1Char('Z')) ||
                    entries[i].second.contains(QLatin1Char('+')) ||
                    entries[i].second.lastIndexOf(QLatin1Char('-')) > 10)
            << entries[i].second;
    }
}

TEST(PriceImport, OneCachedAndOneRetrievedSayPriceEach) {
    Fixture f;
    f.root.write(kCache, Answer(TypeXml(1, kHourAgo)));
    f.server.answers.push_back({Answer(TypeXml(2))});
    EXPECT_EQ(f.Run({f.Item(1), f.Item(2)}).Summary,
              QStringLiteral("Loaded 1 price from cache and successfully retrieved 1 price from "
                             "EVE-Central."));
}

TEST(PriceImport, FirstRunWithNothingSelectedCreatesAnEmptyCacheAndSendsNothing) {
    Fixture f;
    // Even with nothing selected, the cache file is written with its two wrapping elements and no
    // type.
    const PriceImportResult result = f.Run({});
    EXPECT_TRUE(f.server.requests.empty());
    EXPECT_EQ(result.Summary, QStringLiteral("Loaded 0 prices from cache and successfully "
                                             "retrieved 0 prices from EVE-Central."));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(f.root.read(kCache)));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("evec_api"));
    EXPECT_EQ(root.attribute(QStringLiteral("version")), QStringLiteral("2.0"));
    EXPECT_EQ(root.attribute(QStringLiteral("method")), QStringLiteral("marketstat_xml"));
    const QDomElement stat = root.firstChildElement();
    EXPECT_EQ(stat.tagName(), QStringLiteral("marketstat"));
    EXPECT_FALSE(stat.hasChildNodes());
}

// A failed answer: a failure with its cause and no summary, the cache as it was, the cached
// prices taken and none from the answer. The job shows no box; its owner does.
TEST(PriceImport, FailedOrUnreadableAnswersLeaveTheCacheAsItWas) {
    const struct {
        const char* name;
        LoopbackServer::Answer answer;
        QString error;  // the whole text, or its start when it ends in "..."
    } cases[] = {
        {"service unavailable",
         {"busy", 503},
         "Error transferring %1/api/marketstat - server replied: Service Unavailable"},
        {"not implemented",
         {"", 501},
         "Error transferring %1/api/marketstat - server replied: Not Implemented"},
        {"malformed", {"<evec_api><marketstat><type id=\"2\">"}, "The answer of EVE-Central: ..."},
        {"not xml", {"Service Unavailable"}, "The answer of EVE-Central: ..."},
    };
    for (const auto& c : cases) {
        Fixture f;
        const QByteArray cache = Answer(TypeXml(1, kHourAgo));
        f.root.write(kCache, cache);
        f.server.answers.push_back(c.answer);
        CatalogueItem* a = f.Item(1);
        CatalogueItem* b = f.Item(2, 17.0);
        const PriceImportResult result = f.Run({a, b});
        EXPECT_TRUE(result.Failed) << c.name;
        EXPECT_FALSE(result.Aborted) << c.name;
        // The error names the server's real base URL, which is known only once the fixture is
        // running.
        const QString error = QString(c.error).replace("%1", f.server.base());
        if (error.endsWith(QLatin1String("...")))
            EXPECT_TRUE(result.Error.startsWith(error.chopped(3))) << result.Error;
        else
            EXPECT_EQ(result.Error, error) << c.name;
        EXPECT_EQ(result.Summary, QString()) << c.name;
        EXPECT_EQ(result.Retrieved, 0) << c.name;
        EXPECT_TRUE(f.test.messages.boxes.empty()) << c.name;
        EXPECT_EQ(f.root.read(kCache), cache) << c.name;
        // The cached price is still applied to the first item, while the item the failed answer
        // was for keeps 17.
        EXPECT_EQ(a->Price, 1024.5) << c.name;
        EXPECT_EQ(b->Price, 17.0) << c.name;
    }
}

TEST(PriceImport, ADamagedCacheEndsTheRunAndStaysAsItIs) {
    Fixture f;
    // A cache that does not parse ends the run before any request. The error starts with the
    // file's full path.
    f.root.write(kCache, "<evec_api><marketstat>");
    CatalogueItem* item = f.Item(1, 3.0);
    const PriceImportResult result = f.Run({item});
    EXPECT_TRUE(result.Failed);
    EXPECT_TRUE(result.Error.startsWith(f.root.path() + "/" + kCache + ": ")) << result.Error;
    EXPECT_TRUE(result.Summary.isEmpty());
    EXPECT_TRUE(f.server.requests.empty());
    EXPECT_EQ(f.root.read(kCache), "<evec_api><marketstat>");
    EXPECT_EQ(item->Price, 3.0);
}

// Abort while the request waits for its answer: the run ends at once, the server sees
// the client hang up, and neither a cached price nor the cache file changes.
TEST(PriceImport, AbortDuringTheRequestEndsItAtOnceAndChangesNothing) {
    Fixture f;
    const QByteArray cache = Answer(TypeXml(1, kHourAgo));
    f.root.write(kCache, cache);
    // The server answer is set so that it never arrives, which keeps the request waiting until
    // Abort.
    f.server.answers.push_back({Answer(TypeXml(2)), 200, 0, true});  // never answers
    PriceImport import(f.test.platform, f.root.path());
    int finished = 0;
    QObject::connect(&import, &PriceImport::finished, [&] { ++finished; });
    CatalogueItem* a = f.Item(1, 5.0);
    CatalogueItem* b = f.Item(2, 6.0);
    import.Start({a, b}, 7, {});
    ASSERT_TRUE(WaitFor([&] { return f.server.requests.size() == 1; }));
    EXPECT_TRUE(import.IsRunning());
    EXPECT_EQ(finished, 0);

    import.Abort();
    EXPECT_FALSE(import.IsRunning());
    EXPECT_EQ(finished, 1);
    const PriceImportResult& result = import.Result();
    EXPECT_TRUE(result.Aborted);
    EXPECT_FALSE(result.Failed);
    EXPECT_TRUE(result.Summary.isEmpty());
    EXPECT_TRUE(WaitFor([&] { return f.server.dropped == 1; }));
    EXPECT_EQ(finished, 1);
    // Unlike a failed answer, an abort applies no cached price at all.
    EXPECT_EQ(a->Price, 5.0);  // the cache's 1024.5 is not taken either
    EXPECT_EQ(b->Price, 6.0);
    EXPECT_EQ(f.root.read(kCache), cache);
    EXPECT_TRUE(f.test.messages.boxes.empty());
}

// Destroying a running job (its window went) ends the request the same way.
TEST(PriceImport, DestroyingARunningJobEndsTheRequest) {
    Fixture f;
    f.server.answers.push_back({Answer(TypeXml(2)), 200, 0, true});
    CatalogueItem* item = f.Item(2, 6.0);
    {
        // The job goes out of scope while its request is still waiting. The server must then see
        // the connection dropped, and the item keeps its price.
        PriceImport import(f.test.platform, f.root.path());
        import.Start({item}, 7, {});
        ASSERT_TRUE(WaitFor([&] { return f.server.requests.size() == 1; }));
    }
    EXPECT_TRUE(WaitFor([&] { return f.server.dropped == 1; }));
    EXPECT_EQ(item->Price, 6.0);
}

TEST(PriceImport, PhasesInOrderAndAbortInTheFirstLeavesTheCacheUntouched) {
    Fixture f;
    f.server.answers.push_back({Answer(TypeXml(1) + TypeXml(2))});
    struct Watch {
        QStringList phases;
        int steps = 0;
    };
    // Records the phases and steps; aborts when the given phase starts.
    auto watch = [](PriceImport& import, Watch& seen, const QString& abortAt) {
        QObject::connect(&import, &PriceImport::phaseStarted,
                         [&import, &seen, abortAt](const QString& text, int total) {
                             seen.phases << QStringLiteral("%1 %2").arg(text).arg(total);
                             if (text == abortAt) import.Abort();
                         });
        QObject::connect(&import, &PriceImport::advanced, [&seen] { ++seen.steps; });
    };
    {
        PriceImport import(f.test.platform, f.root.path());
        Watch seen;
        watch(import, seen, QString());
        // The regions phase totals all three boxes, not just the checked ones. The steps add up
        // each phase's total: 2 + 3 + 1 + 1 + 2.
        Fixture::Run(import, {f.Item(1), f.Item(2)}, 7, {{5, true}, {6, false}, {7, true}});
        EXPECT_EQ(
            seen.phases,
            QStringList({"selected items checked 2", "regions checked for selection 3",
                         "item lists sent to EVE-Central, waiting for response 1",
                         "responses received from EVE-Central 1", "item prices processed 2"}));
        EXPECT_EQ(seen.steps, 2 + 3 + 1 + 1 + 2);
    }
    const QByteArray cache = f.root.read(kCache);
    PriceImport import(f.test.platform, f.root.path());
    Watch seen;
    watch(import, seen, QStringLiteral("selected items checked"));
    // Type 1 was cached by the run above, an instant ago. The abort at the first phase must keep
    // even that price from being applied.
    CatalogueItem* item = f.Item(1, 8.0);  // cached an instant ago
    const PriceImportResult result = Fixture::Run(import, {item, f.Item(3)});
    EXPECT_TRUE(result.Aborted);
    EXPECT_EQ(seen.steps, 0);
    // The abort comes before any request, so the count is still the first run's one.
    EXPECT_EQ(f.server.requests.size(), 1u);
    EXPECT_EQ(f.root.read(kCache), cache);
    EXPECT_EQ(item->Price, 8.0);
}

TEST(PriceImport, TimeOutAndSizeLimitEachGiveTheirMessage) {
    {
        Fixture f;
        f.server.answers.push_back({{}, 200, 0, true});
        PriceImport import(f.test.platform, f.root.path());
        import.SetLimits(64 * 1024 * 1024, 200);
        const PriceImportResult result = Fixture::Run(import, {f.Item(1)});
        EXPECT_TRUE(result.Failed);
        EXPECT_EQ(result.Error, QStringLiteral("No complete answer within 0.2 seconds."));
    }
    {
        Fixture f;
        f.server.answers.push_back({Answer(TypeXml(1))});
        PriceImport import(f.test.platform, f.root.path());
        import.SetLimits(100, 120000);
        const PriceImportResult result = Fixture::Run(import, {f.Item(1)});
        EXPECT_TRUE(result.Failed);
        EXPECT_EQ(result.Error, QStringLiteral("The answer is larger than 100 bytes."));
        // An answer over the size limit writes no cache, so no entries are read back.
        EXPECT_FALSE(f.CacheEntries().size());
    }
}

TEST(PriceImport, RequestAsksForAtMost64MiBWithin120Seconds) {
    Fixture f;
    // Swapping in the test platform's recording HTTP lets the test read the limits and the URL of
    // the request the import sends.
    f.test.platform.http = &f.test.http;
    HttpResult answer;
    answer.ok = true;
    answer.body = Answer(TypeXml(1));
    f.test.http.answers.push_back(answer);
    f.Run({f.Item(1)});
    ASSERT_EQ(f.test.http.requests.size(), 1u);
    EXPECT_EQ(f.test.http.requests[0].maxBytes, 64 * 1024 * 1024);
    EXPECT_EQ(f.test.http.requests[0].timeoutMs, 120000);
    EXPECT_EQ(f.test.http.requests[0].url, f.server.url(QStringLiteral("/api/marketstat")));
}

// Boxes are packed 30 to a number, and box k adds 2^(k mod 30) to number k / 30. So box 39 gives
// 2^9 = 512 in the second number, and box 64 gives 2^4 = 16 in the third. Unpacking with the same
// box count must give the boxes back exactly.
TEST(PriceRegions, BoxesAreStoredAsThreeSumsOfPowersOfTwo) {
    const struct {
        std::vector<int> checked;
        int boxes;
        std::array<double, 3> stored;
    } cases[] = {
        {{}, 40, {0, 0, 0}},
        {{0, 2}, 40, {5, 0, 0}},
        {{29, 30, 39}, 40, {536870912.0, 1 + 512, 0}},
        {{59, 60, 64}, 65, {0, 536870912.0, 1 + 16}},
    };
    for (const auto& c : cases) {
        std::vector<bool> boxes(c.boxes, false);
        for (int k : c.checked) boxes[k] = true;
        EXPECT_EQ(PriceRegionsFromChecks(boxes), c.stored) << c.boxes;
        EXPECT_EQ(ChecksFromPriceRegions(c.stored, c.boxes), boxes) << c.boxes;
    }
}

}  // namespace
