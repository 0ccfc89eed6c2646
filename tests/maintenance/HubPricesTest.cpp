// Today's price import: a hub's price of each kind from its orders (worked by hand), the
// run against the game's web API and against the aggregates service, and the answers it
// refuses, after which no price, adjusted price, cost index or cache file has changed.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <map>

#include "maintenance/EsiClient.h"
#include "maintenance/HubPrices.h"
#include "settings/AdjustedPrices.h"
#include "settings/TodaySettings.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/RoutedHttp.h"
#include "support/RunJob.h"

namespace {

// Hub price tests compare against each order's LocationID, and only orders whose location equals
// the hub count toward its price; the first test shows this with the cheaper sell order and the
// dearer buy order at kAmarr, which change nothing.
constexpr std::int64_t kJita = 60003760;
constexpr std::int64_t kAmarr = 60008494;  // a station of another region

// Builds an order with only the fields these tests need: location, side, price and remaining
// volume. The other fields keep MarketOrder's defaults.
MarketOrder Order(std::int64_t location, bool buy, double price, double volume) {
    MarketOrder order;
    order.LocationID = location;
    order.IsBuy = buy;
    order.Price = price;
    order.Volume = volume;
    return order;
}

// Writes one order the way the web API answers it. The price goes in as raw text, so a case can
// put in a quoted string, NaN or 1e400 that no number formatting would give. The volume fills both
// volume_remain and volume_total.
QByteArray OrderJson(int type, std::int64_t location, bool buy, const QByteArray& price,
                     int volume) {
    return QStringLiteral(R"({"order_id":1,"type_id":%1,"location_id":%2,"system_id":30000142,)"
                          R"("is_buy_order":%3,"price":%4,"volume_remain":%5,"volume_total":%5,)"
                          R"("min_volume":1,"duration":90,"range":"region"})")
        .arg(type)
        .arg(location)
        .arg(buy ? "true" : "false")
        .arg(QString::fromLatin1(price))
        .arg(volume)
        .toUtf8();
}

// This is the fake server's key for the first page of a type's orders. Later pages use the same
// key with "&page=N" appended, as the Tritanium routes show.
QString OrdersRoute(int type) {
    return QStringLiteral("/markets/10000002/orders?order_type=all&type_id=%1").arg(type);
}

// Every fixture answer carries this Expires header, so a second run before 12:05 that day takes
// all its answers from the cache. RefusedAnswersChangeNothing moves the clock past it to force new
// requests.
const QByteArray kExpires = "Wed, 16 Dec 2026 12:05:00 GMT";

}  // namespace

TEST(HubPrice, EachKindFromTheOrdersAtTheStation) {
    // Sell at Jita: 30 at 10, 40 at 11, 930 at 12 (1,000 in all); a cheaper one elsewhere.
    // Buy at Jita: 10 at 9.5, 100 at 9, 300 at 8 (410 in all).
    const std::vector<MarketOrder> orders = {
        Order(kJita, false, 11, 40), Order(kJita, false, 12, 930), Order(kAmarr, false, 1, 5000),
        Order(kJita, false, 10, 30), Order(kJita, true, 9, 100),   Order(kJita, true, 8, 300),
        Order(kJita, true, 9.5, 10), Order(kAmarr, true, 50, 10),
    };
    EXPECT_EQ(HubPrice(orders, kJita, HubPriceKind::Sell), 10.0);
    EXPECT_EQ(HubPrice(orders, kJita, HubPriceKind::Buy), 9.5);
    // 5 % of 1,000 is 50: 30 at 10 and 20 of the 40 at 11 → (300 + 220) / 50.
    EXPECT_DOUBLE_EQ(*HubPrice(orders, kJita, HubPriceKind::Sell5), 10.4);
    // 5 % of 410 is 20.5: 10 at 9.5 and 10.5 at 9 → (95 + 94.5) / 20.5.
    EXPECT_DOUBLE_EQ(*HubPrice(orders, kJita, HubPriceKind::Buy5), 189.5 / 20.5);
    // No buy order at the hub: no price.
    EXPECT_FALSE(HubPrice({Order(kJita, false, 5, 1)}, kJita, HubPriceKind::Buy5));
    // A hub with no order at all gives no price either.
    EXPECT_FALSE(HubPrice(orders, 60011866, HubPriceKind::Sell));
}

namespace {

// Sets up three items priced 134, 135 and 136, one stored adjusted price, three facilities, and
// the fake server's answers for a first run. Run hooks the caller's watchers before Start, drives
// the job to its end and returns its result.
struct Fixture {
    Fixture() {
        platform.platform.http = &http;
        // The map orders the items by type ID, so Prices() always lists Tritanium, Pyerite,
        // Mexallon in that order.
        for (auto& [id, name] :
             std::map<int, QString>{{34, "Tritanium"}, {35, "Pyerite"}, {36, "Mexallon"}}) {
            owned.push_back(std::make_unique<CatalogueItem>(name, id, itT1Item));
            // Each start price is 100 plus the type ID, a value no answer here contains, so an
            // item the import left alone is easy to spot.
            owned.back()->Price = 100 + id;
            items.push_back(owned.back().get());
        }
        // This is a stored adjusted price for Tritanium, which the import replaces with the
        // answer's 4.25.
        adjusted.SetPrice(34, 3.5);
        facilities.FacilityOf(acManufacturing).SolarSystemID = 30000142;
        facilities.FacilityOf(acManufacturing).CostIndex = 0.5;
        facilities.FacilityOf(acInvention).SolarSystemID = 30000144;
        facilities.FacilityOf(acInvention).CostIndex = 0.25;
        facilities.FacilityOf(acCopying).CostIndex = 0.125;  // no system: kept as typed

        const HttpHeaders cached = {{"Expires", kExpires}, {"ETag", "\"e\""}};
        HttpHeaders paged = cached;
        // X-Pages 2 makes the import also ask for Tritanium's page 2, which holds the lowest sell
        // price, 5.25.
        paged.append({QByteArray("X-Pages"), QByteArray("2")});
        // Tritanium on two pages; Pyerite only in another region; Mexallon at Jita.
        http.routes[OrdersRoute(34)] =
            JsonAnswer("[" + OrderJson(34, kJita, false, "5.5", 10) + "," +
                           OrderJson(34, kJita, true, "4", 10) + "]",
                       paged);
        http.routes[OrdersRoute(34) + "&page=2"] =
            JsonAnswer("[" + OrderJson(34, kJita, false, "5.25", 10) + "]", paged);
        http.routes[OrdersRoute(35)] =
            JsonAnswer("[" + OrderJson(35, kAmarr, false, "9", 10) + "]", cached);
        http.routes[OrdersRoute(36)] =
            JsonAnswer("[" + OrderJson(36, kJita, false, "70.5", 10) + "]", cached);
        // Pyerite has only an average_price, so after the run it has no stored adjusted price:
        // PriceOf gives 0 and Count stays at 2.
        http.routes["/markets/prices"] = JsonAnswer(
            R"([{"type_id":34,"adjusted_price":4.25,"average_price":5},{"type_id":35,"average_price":7},)"
            R"({"type_id":36,"adjusted_price":60}])",
            cached);
        // Only system 30000142, manufacturing's, appears in this answer. Invention's system
        // 30000144 does not, so the test expects invention to be reported in SystemMissing.
        http.routes["/industry/systems"] = JsonAnswer(
            R"([{"solar_system_id":30000142,"cost_indices":[{"activity":"manufacturing","cost_index":0.0123},)"
            R"({"activity":"invention","cost_index":0.0456},{"activity":"copying","cost_index":0.0012}]}])",
            cached);
    }
    // watch runs before Start, so any connection it makes sees every signal of the run. The check
    // on finished requires exactly one finished signal per run.
    HubImportResult Run(HubPriceKind kind = HubPriceKind::Sell,
                        const std::function<void(HubPriceImport&)>& watch = {}) {
        HubPriceImport import(platform.platform, root.path());
        import.Tune = [](EsiClient & client) { client.SecondMs = 1;
    };
    if (watch) watch(import);
    HubPriceImport::Work work;
    work.Items = items;
    work.Hub.Kind = kind;
    work.Adjusted = &adjusted;
    work.Facilities = &facilities;
    int finished = 0;
    QObject::connect(&import, &HubPriceImport::finished, [&finished] { ++finished; });
    RunJobToEnd(import, [&] { import.Start(work); });
    EXPECT_EQ(finished, 1);
    return import.Result();
} std::vector<double> Prices() const {
    std::vector<double> prices;
    for (CatalogueItem* item : items) prices.push_back(item->Price);
    return prices;
}
// Every cache file and its bytes.
std::map<QString, QByteArray> CacheFiles() const {
    std::map<QString, QByteArray> files;
    QDirIterator it(root.path() + QStringLiteral("/res"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files[path] = file.readAll();
    }
    return files;
}
TestPlatform platform;
RoutedHttp http;
TempRoot root;
std::vector<std::unique_ptr<CatalogueItem>> owned;
CatalogueItemList items;
AdjustedPrices adjusted;
TodaySettings facilities;
};  // namespace

}  // namespace

TEST(HubPriceImport, PricesTheItemsAtTheHubWithAdjustedPricesAndCostIndices) {
    Fixture f;
    // Collects each (done, total) pair from progress. Only the last pair is checked, and it must
    // be (3, 3) for three items.
    std::vector<std::pair<int, int>> steps;
    const HubImportResult result = f.Run(HubPriceKind::Sell, [&steps](HubPriceImport& import) {
        QObject::connect(&import, &HubPriceImport::progress,
                         [&steps](int done, int total) { steps.emplace_back(done, total); });
    });
    ASSERT_FALSE(result.Failed) << result.Error.toStdString();
    // Tritanium's lowest sell is on page 2; Pyerite has no order at Jita and keeps 135.
    EXPECT_EQ(f.Prices(), (std::vector<double>{5.25, 135, 70.5}));
    // Priced counts only items that got a price, Tritanium and Mexallon; Pyerite goes to
    // WithoutOrders instead.
    EXPECT_EQ(result.Priced, 2);
    ASSERT_EQ(result.WithoutOrders.size(), 1u);
    EXPECT_EQ(result.WithoutOrders[0]->TypeID, 35);
    EXPECT_TRUE(result.Summary.contains(QStringLiteral("Pyerite (35)")))
        << result.Summary.toStdString();
    EXPECT_EQ(steps.back(), std::make_pair(3, 3));

    // The two stored entries are Tritanium and Mexallon. The stored 3.5 for Tritanium is replaced,
    // and Pyerite reads as 0 because it has no stored entry.
    EXPECT_EQ(f.adjusted.Count(), 2u);
    EXPECT_EQ(f.adjusted.PriceOf(34), 4.25);
    EXPECT_EQ(f.adjusted.PriceOf(35), 0.0);
    EXPECT_EQ(f.adjusted.PriceOf(36), 60.0);
    // Fetched is stamped with the platform clock's now, not with any time taken from the answers.
    EXPECT_EQ(f.adjusted.Fetched, f.platform.clock.nowUtc());
    EXPECT_EQ(f.facilities.FacilityOf(acManufacturing).CostIndex, 0.0123);
    // Invention's system is not in the answer, copying names none: both keep theirs.
    EXPECT_EQ(f.facilities.FacilityOf(acInvention).CostIndex, 0.25);
    EXPECT_EQ(f.facilities.FacilityOf(acCopying).CostIndex, 0.125);
    EXPECT_EQ(result.SystemMissing, std::vector<ActivityCode>{acInvention});

    // Again before the answers expire: nothing is asked, the same prices come out.
    for (CatalogueItem* item : f.items) item->Price = 1;
    // The six requests are Tritanium's two pages, one page each for Pyerite and Mexallon, the
    // prices and the systems.
    const std::size_t sent = f.http.requests.size();
    EXPECT_EQ(sent, 6u);
    const HubImportResult again = f.Run(HubPriceKind::Buy);
    ASSERT_FALSE(again.Failed) << again.Error.toStdString();
    EXPECT_TRUE(again.FromCacheOnly);
    EXPECT_EQ(f.http.requests.size(), sent);
    // Buy is worked out again from the cached orders. Tritanium's best buy is 4, while Pyerite has
    // no order at Jita and Mexallon no buy order, so both keep the 1 set above.
    EXPECT_EQ(f.Prices(), (std::vector<double>{4, 1, 1}));
}

TEST(HubPriceImport, RefusedAnswersChangeNothing) {
    HttpResult tooLarge;
    tooLarge.failure = HttpFailure::TooLarge;
    tooLarge.error = QStringLiteral("The answer is larger than 33554432 bytes.");
    HttpResult otherHost;
    otherHost.failure = HttpFailure::Network;
    otherHost.error = QStringLiteral("Redirect to another host refused");
    // Turns an answer into a status failure with the given status and headers, which the
    // rate-limit cases need so their wait can be read.
    auto withHeaders = [](HttpResult result, HttpHeaders headers, int status) {
        result.headers = std::move(headers);
        result.status = status;
        result.ok = false;
        result.failure = HttpFailure::Status;
        return result;
    };
    // name labels the trace. message is a fragment that the error text must contain.
    struct Case {
        const char* name;
        QString route;
        HttpResult answer;
        const char* message;
    };
    const Case cases[] = {
        {"web page", OrdersRoute(36), JsonAnswer("<html><body>Bad gateway</body></html>"),
         "web page"},
        {"truncated", OrdersRoute(36), JsonAnswer(R"([{"type_id":36,"price":7)"), "ends early"},
        {"price text", OrdersRoute(36),
         JsonAnswer("[" + OrderJson(36, kJita, false, "\"cheap\"", 10) + "]"),
         "price that is not a number"},
        {"NaN", OrdersRoute(36), JsonAnswer("[" + OrderJson(36, kJita, false, "NaN", 10) + "]"),
         "NaN or 1e400"},
        {"1e400", OrdersRoute(36), JsonAnswer("[" + OrderJson(36, kJita, false, "1e400", 10) + "]"),
         "NaN or 1e400"},
        {"10000 pages", OrdersRoute(36), JsonAnswer("[]", {{"X-Pages", "10000"}}), "10000 pages"},
        {"another type", OrdersRoute(36),
         JsonAnswer("[" + OrderJson(37, kJita, false, "1", 10) + "]"), "another type (37)"},
        {"too large", OrdersRoute(36), tooLarge, "larger than"},
        {"other host", OrdersRoute(36), otherHost, "another host"},
        {"429", OrdersRoute(36), withHeaders(JsonAnswer("{}"), {{"Retry-After", "900"}}, 429),
         "wait 900 seconds"},
        {"error limit", OrdersRoute(36),
         withHeaders(JsonAnswer(R"({"error":"Error limited"})"),
                     {{"X-ESI-Error-Limit-Remain", "0"}, {"X-ESI-Error-Limit-Reset", "600"}}, 420),
         "wait 600 seconds"},
        {"adjusted text", "/markets/prices", JsonAnswer(R"([{"type_id":34,"adjusted_price":"4"}])"),
         "adjusted price of type 34"},
        {"index text", "/industry/systems",
         JsonAnswer(
             R"([{"solar_system_id":1,"cost_indices":[{"activity":"invention","cost_index":"x"}]}])"),
         "invention cost index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // A first import fills the cache; the bad answer comes after it expired.
        ASSERT_FALSE(f.Run().Failed);
        const std::vector<double> prices = f.Prices();
        const QByteArray adjusted = f.adjusted.FileBytes();
        const QByteArray facilities = f.facilities.FileBytes();
        const std::map<QString, QByteArray> cache = f.CacheFiles();
        // 12:30 is after the 12:05 at which the first run's answers expire, so this run must ask
        // the server again.
        f.platform.clock.set(QDateTime(QDate(2026, 12, 16), QTime(12, 30), Qt::UTC));
        // The good answers now expire later, so a cache written after all would differ.
        for (auto& [route, answer] : f.http.routes)
            for (auto& header : answer.headers)
                if (header.first == "Expires") header.second = "Wed, 16 Dec 2026 12:35:00 GMT";
        // Only this route gives the bad answer and every other route still answers well, so each
        // case fails on one cause alone.
        f.http.routes[c.route] = c.answer;

        const HubImportResult result = f.Run(HubPriceKind::Sell5);
        EXPECT_TRUE(result.Failed);
        EXPECT_TRUE(result.Error.contains(QString::fromUtf8(c.message)))
            << result.Error.toStdString();
        // Prices, both settings files and every cache file must match the first run's state byte
        // for byte.
        EXPECT_EQ(f.Prices(), prices);
        EXPECT_EQ(f.adjusted.FileBytes(), adjusted);
        EXPECT_EQ(f.facilities.FileBytes(), facilities);
        EXPECT_EQ(f.CacheFiles(), cache);
    }
}

TEST(HubPriceImport, CancelledHalfWayChangesNothing) {
    Fixture f;
    const std::vector<double> prices = f.Prices();
    const QByteArray adjusted = f.adjusted.FileBytes();
    const HubImportResult result = f.Run(HubPriceKind::Sell, [](HubPriceImport& import) {
        // The job itself is the context of this connection. Aborting at the first progress step
        // stops the run before any answer is stored, and because this is the fixture's first run,
        // no cache file exists afterwards at all.
        QObject::connect(&import, &HubPriceImport::progress, &import, [&import](int done, int) {
            if (done == 1) import.Abort();
        });
    });
    EXPECT_TRUE(result.Aborted);
    EXPECT_EQ(f.Prices(), prices);
    EXPECT_EQ(f.adjusted.FileBytes(), adjusted);
    EXPECT_TRUE(f.CacheFiles().empty());
}

TEST(HubPriceImport, AggregatesGiveTheSameKindsInOneRequestPer200Types) {
    struct Case {
        HubPriceKind kind;
        double tritanium;
    };
    // The service writes its figures as text; a type without orders has numeric zeros.
    const QByteArray answer =
        R"({"34":{"buy":{"weightedAverage":"4.1","max":"4.5","min":"3","percentile":"4.4","orderCount":"12"},)"
        R"("sell":{"weightedAverage":"5.9","max":"9","min":"5.1","percentile":"5.2","orderCount":"30"}},)"
        R"("35":{"buy":{"max":0,"min":0,"percentile":0,"orderCount":0},"sell":{"max":0,"min":0,"percentile":0,"orderCount":0}}})";
    const Case cases[] = {{HubPriceKind::Sell, 5.1},
                          {HubPriceKind::Buy, 4.5},
                          {HubPriceKind::Sell5, 5.2},
                          {HubPriceKind::Buy5, 4.4}};
    for (const Case& c : cases) {
        Fixture f;
        // Dropping Mexallon leaves types 34 and 35, the only ones this route answers.
        f.items.pop_back();
        // The aggregates route puts the station and all the types, as one comma-separated list, in
        // a single query.
        f.http.routes["/aggregates/?station=60003760&types=34,35"] = JsonAnswer(answer);
        HubPriceImport import(f.platform.platform, f.root.path());
        HubPriceImport::Work work;
        work.Items = f.items;
        work.Hub.Kind = c.kind;
        // Adjusted and Facilities are left unset here; only item prices are checked.
        work.Hub.Source = PriceSource::Aggregates;
        RunJobToEnd(import, [&] { import.Start(work); });
        ASSERT_FALSE(import.Result().Failed) << import.Result().Error.toStdString();
        // Sell takes sell.min, Buy buy.max, Sell5 sell.percentile and Buy5 buy.percentile.
        // Pyerite's zero figures leave its 135 in place for every kind.
        EXPECT_EQ(f.Prices(), (std::vector<double>{c.tritanium, 135}));
        EXPECT_EQ(f.http.requests.size(), 1u);
    }

    // 250 types: two requests, of 200 and 50.
    Fixture f;
    // Makes 250 new items with type IDs 1000 to 1249. No route answers them; only the requests are
    // checked.
    std::vector<std::unique_ptr<CatalogueItem>> many;
    HubPriceImport::Work work;
    work.Hub.Source = PriceSource::Aggregates;
    for (int i = 0; i < 250; ++i) {
        many.push_back(
            std::make_unique<CatalogueItem>(QStringLiteral("T%1").arg(i), 1000 + i, itT1Item));
        work.Items.push_back(many.back().get());
    }
    HubPriceImport import(f.platform.platform, f.root.path());
    RunJobToEnd(import, [&] { import.Start(work); });
    ASSERT_EQ(f.http.requests.size(), 2u);
    // The commas separate the types in the query: 199 commas for 200 types, then 49 for the
    // remaining 50.
    EXPECT_EQ(f.http.requests[0].url.query().count(QLatin1Char(',')), 199);
    EXPECT_EQ(f.http.requests[1].url.query().count(QLatin1Char(',')), 49);
}
