// `vexilon-cli prices` in a folder of today's game against a stand-in of the game's web
// API on loopback: the hub's prices of the catalogue, the adjusted prices and the cost
// index fetched with them, the cache that keeps a second run from asking, the hub kept as
// a setting, a refused answer that changes nothing; `prices list` in both games.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QUrlQuery>

#include "core/Vexilon.h"
#include "settings/AdjustedPrices.h"
#include "settings/TodaySettings.h"
#include "support/Bytes.h"
#include "support/CatalogueBytes.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"
#include "support/LoopbackServer.h"
#include "support/TodayFolder.h"

using namespace todayfolder;

namespace {

// The hub the fixture places orders at unless a test changes hub.
constexpr std::int64_t kJita = 60003760;

// HTTP dates use English day and month names whatever the system locale, hence the C locale.
QByteArray HttpDate(const QDateTime& utc) {
    return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'")).toLatin1();
}

class CliHubPricesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty string from WriteTodayFolder means the folder was written.
        ASSERT_EQ(WriteTodayFolder(root.path()), QString());
        // Services.ini sends the esi requests to the loopback server.
        root.write(QStringLiteral("user/Services.ini"), "esi=" + server.base().toUtf8() + "\n");
        // The manufacturing facility stands in Jita's system.
        TodaySettings today;
        ScriptedMessages messages;
        today.Load(root.path(), messages);
        // Cost indices are matched by solar system, and the server answers for this one only.
        today.FacilityOf(acManufacturing).SolarSystemID = 30000142;
        ASSERT_TRUE(today.Save(root.path(), messages));
        // Every request the server gets is answered by Answer below, from its path and query.
        server.route = [this](const LoopbackServer::Request& request) { return Answer(request); };
    }
    // Every type sells at Jita for its type ID + 0.5 ISK, except the Rifter, which sells
    // only in another region; a broken answer replaces Tritanium's when set.
    LoopbackServer::Answer Answer(const LoopbackServer::Request& request) {
        // Expires five minutes ahead lets the answers be cached; the second prices run below
        // depends on it.
        const QList<QPair<QByteArray, QByteArray>> headers = {
            {"Content-Type", "application/json"},
            {"Expires", HttpDate(QDateTime::currentDateTimeUtc().addSecs(300))},
            {"ETag", "\"x\""}};
        const QUrl url(QString::fromUtf8(request.path));
        // Adjusted prices for Tritanium (34) and the Rifter (587).
        if (url.path() == QLatin1String("/markets/prices"))
            return {
                R"([{"type_id":34,"adjusted_price":4.5},{"type_id":587,"adjusted_price":350000}])",
                200, 0, false, headers};
        // One cost index, for manufacturing in the facility's system.
        if (url.path() == QLatin1String("/industry/systems"))
            return {
                R"([{"solar_system_id":30000142,"cost_indices":[{"activity":"manufacturing","cost_index":0.0731}]}])",
                200, 0, false, headers};
        // Order requests name their type in the type_id query item.
        const QString type = QUrlQuery(url).queryItemValue(QStringLiteral("type_id"));
        if (url.path() == QLatin1String("/markets/10000002/orders") ||
            url.path() == QLatin1String("/markets/10000043/orders")) {
            // Only Tritanium's answer is broken, so the failure comes partway through the
            // catalogue.
            if (type == QLatin1String("34") && !broken.isEmpty())
                return {broken, 200, 0, false, headers};
            // Type 587's order stands at 60008494, so at the default hub it finds no order.
            const std::int64_t location = type == QLatin1String("587") ? 60008494 : hub;
            // The price is the type ID followed by .5: type 34 sells at 34.5.
            const QByteArray order =
                QStringLiteral(
                    R"([{"order_id":9,"type_id":%1,"location_id":%2,"is_buy_order":false,)"
                    R"("price":%1.5,"volume_remain":7,"volume_total":9}])")
                    .arg(type)
                    .arg(location)
                    .toUtf8();
            return {order, 200, 0, false, headers};
        }
        // Any other path gets a 404.
        return {R"({"error":"not found"})", 404, 0, false, headers};
    }
    CliRun Run(const QStringList& args) { return RunCliIn(root.path(), args); }
    // Prices are read back through a new Vexilon on the folder, so they are what the command left
    // there; -1 for a type it does not know.
    double Price(std::int32_t typeId) const {
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        if (CatalogueItem* item = core.FindItem(typeId)) return item->Price;
        if (DecryptorItem* d = core.FindDecryptor(typeId)) return d->Price;
        return -1;
    }
    // The files in res/ESI are the cache of answers.
    QStringList CacheFiles() const {
        return QDir(root.path() + QStringLiteral("/res/ESI")).entryList(QDir::Files);
    }

    TempRoot root;
    LoopbackServer server;
    QByteArray broken;
    std::int64_t hub = kJita;
};

}  // namespace

TEST_F(CliHubPricesTest, PricesTheCatalogueAtJitaWithAdjustedPricesAndTheCostIndex) {
    const CliRun run = Run({"prices"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The Rifter has no sell order at the hub, is reported by name and keeps its price.
    EXPECT_TRUE(run.out.contains(QStringLiteral("no orders at the hub: 587,Rifter\n")))
        << run.out.toStdString();
    EXPECT_EQ(Price(kTritanium), 34.5);
    EXPECT_EQ(Price(kDamageControlII), 2048.5);
    EXPECT_EQ(Price(kRifter), kRifterPrice);
    // Decryptors are priced with --decryptors only.
    EXPECT_EQ(Price(kAttainment), DecryptorPrice(kAttainment));

    TestPlatform test;
    AdjustedPrices adjusted;
    adjusted.Load(root.path(), test.messages);
    EXPECT_EQ(adjusted.PriceOf(kTritanium), 4.5);
    EXPECT_EQ(adjusted.PriceOf(kRifter), 350000.0);
    TodaySettings today;
    today.Load(root.path(), test.messages);
    // The index from /industry/systems lands on the manufacturing facility, whose system SetUp
    // set.
    EXPECT_EQ(today.FacilityOf(acManufacturing).CostIndex, 0.0731);
    EXPECT_FALSE(CacheFiles().isEmpty());

    // Within the answers' five minutes nothing is asked again.
    const std::size_t sent = server.requests.size();
    // A second run, even with another --kind, sends no request while the cached answers are fresh.
    const CliRun again = Run({"prices", "--kind", "sell"});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(server.requests.size(), sent);

    // `prices list`: every item and decryptor with a price, by type ID.
    const CliRun list = Run({"prices", "list"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    const QStringList lines = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.value(0), QStringLiteral("type_id,name,price"));
    EXPECT_EQ(lines.value(1), QStringLiteral("34,Tritanium,34.5"));
    // An item whose price was not fetched is listed too, and decryptors appear with the items.
    EXPECT_TRUE(lines.contains(QStringLiteral("587,Rifter,400000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("34208,Optimized Augmentation Decryptor,800000")));
}

TEST_F(CliHubPricesTest, TheHubIsASetting) {
    // The server places orders at hub, so moving it makes the orders stand at the new hub.
    hub = 60008494;
    const CliRun run =
        Run({"prices", "--hub", "60008494", "--region", "10000043", "--name", "Tritanium"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(Price(kTritanium), 34.5);
    // The chosen hub is kept in MarketHub.dat.
    EXPECT_TRUE(root.exists(QStringLiteral("user/MarketHub.dat")));
    // The next run asks the same region without being told.
    const CliRun next = Run({"prices", "--name", "Pyerite"});
    ASSERT_EQ(next.code, 0) << next.err.toStdString();
    // Requests are counted per region: the second run must ask only 10000043, once, for Pyerite
    // (type 35).
    int forge = 0, domain = 0;
    for (const LoopbackServer::Request& request : server.requests) {
        forge += request.path.startsWith("/markets/10000002/") ? 1 : 0;
        domain += request.path == "/markets/10000043/orders?order_type=all&type_id=35" ? 1 : 0;
    }
    EXPECT_EQ(forge, 0);
    EXPECT_EQ(domain, 1);
    EXPECT_EQ(Price(kPyerite), 35.5);
}

TEST_F(CliHubPricesTest, ARefusedAnswerChangesNothing) {
    // An HTML page in place of JSON, given for Tritanium.
    broken = "<!DOCTYPE html><html><body>Bad gateway</body></html>";
    const QByteArray items = root.read(QStringLiteral("user/UserItems.dat"));
    const QByteArray settings = root.read(QStringLiteral("user/TodaySettings.dat"));
    const CliRun run = Run({"prices"});
    EXPECT_EQ(run.code, 1);
    // The error names what kind of answer came and the request it came for.
    EXPECT_TRUE(run.err.contains(QStringLiteral("web page"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("type_id=34"))) << run.err.toStdString();
    // Nothing is written: item prices, today's settings, adjusted prices and the cache stay as
    // they were.
    EXPECT_EQ(root.read(QStringLiteral("user/UserItems.dat")), items);
    EXPECT_EQ(root.read(QStringLiteral("user/TodaySettings.dat")), settings);
    EXPECT_FALSE(root.exists(QStringLiteral("user/AdjustedPrices.dat")));
    EXPECT_TRUE(CacheFiles().isEmpty());
}

TEST_F(CliHubPricesTest, AdjustedPricesAndCostIndicesOnTheirOwn) {
    const QByteArray items = root.read(QStringLiteral("user/UserItems.dat"));
    // --adjusted asks only for /markets/prices and leaves item prices alone.
    const CliRun adjusted = Run({"prices", "--adjusted"});
    ASSERT_EQ(adjusted.code, 0) << adjusted.err.toStdString();
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].path, QByteArray("/markets/prices"));
    EXPECT_TRUE(root.exists(QStringLiteral("user/AdjustedPrices.dat")));
    EXPECT_EQ(root.read(QStringLiteral("user/UserItems.dat")), items);

    // Cost indices are updated through the facility command, with one request.
    const CliRun indices = Run({"facility", "--update-indices"});
    ASSERT_EQ(indices.code, 0) << indices.err.toStdString();
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[1].path, QByteArray("/industry/systems"));
    const CliRun facility = Run({"facility", "manufacturing"});
    // The facility's row now shows the fetched cost index 0.0731.
    EXPECT_TRUE(
        facility.out.contains(QStringLiteral("manufacturing,station,none,high,0.0731,0.25")))
        << facility.out.toStdString();

    // An unknown kind is a usage error, exit 2, naming the kinds allowed.
    const CliRun usage = Run({"prices", "--kind", "median"});
    EXPECT_EQ(usage.code, 2);
    EXPECT_TRUE(usage.err.contains(QStringLiteral("sell, buy, sell-5 or buy-5")));
}

// A folder built only from an items file, a decryptors file and two files holding a version.
TEST(CliPricesList, ListsThePricesOfA2011Folder) {
    TempRoot root;
    root.write(QStringLiteral("res/NewItems.dat"),
               ItemsFileBytes({{10, "shield booster I", 0, {11}},
                               {11, "Shield Booster II", 1, {}},
                               {34, "Tritanium", 7, {}}}));
    root.write(QStringLiteral("res/decryptors"), DecryptorsFileBytes({{901, "Minmatar One", 3}}));
    root.write(QStringLiteral("res/Locations.dat"), VersionBytes(0.41));
    root.write(QStringLiteral("res/Regions.dat"), VersionBytes(0.43));
    {
        // Prices are set through the core and saved; the block ends the core before the command
        // runs on the same folder.
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        core.FindItem(34)->Price = 2.5;
        core.FindDecryptor(901)->Price = 1000;
        ASSERT_TRUE(core.SaveUserItems());
    }
    const CliRun list = RunCliIn(root.path(), {"prices", "list"});
    // Items 10 and 11 were never priced and are left out.
    EXPECT_EQ(list.out,
              QStringLiteral("type_id,name,price\n34,Tritanium,2.5\n901,Minmatar One,1000\n"));
}
