// `vexilon-cli prices` in a small program folder against an HTTP server of the test's own
// on loopback: which items it asks for, in which order, and what it saves.

#include <gtest/gtest.h>

#include "core/Vexilon.h"
#include "support/Bytes.h"
#include "support/CatalogueBytes.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"
#include "support/LoopbackServer.h"

namespace {

const QString kSummaryNone = QStringLiteral(
    "Loaded 0 prices from cache and successfully retrieved 0 prices from EVE-Central.\n");

// An answer pricing each type with its ID plus a fraction that tells the statistics
// apart: sell min .11, buy median .24, all median .34.
QByteArray Answer(const std::vector<int>& ids) {
    QString xml = QStringLiteral("<evec_api><marketstat>");
    for (int id : ids) {
        xml += QStringLiteral("<type id=\"%1\">").arg(id);
        const char* blocks[] = {"sell", "buy", "all"};
        for (int b = 0; b < 3; ++b) {
            xml += QStringLiteral("<%1>").arg(QLatin1String(blocks[b]));
            const char* stats[] = {"min", "avg", "max", "median"};
            for (int s = 0; s < 4; ++s)
                xml += QStringLiteral("<%1>%2.%3%4</%1>")
                           .arg(QLatin1String(stats[s]))
                           .arg(id)
                           .arg(b + 1)
                           .arg(s + 1);
            xml += QStringLiteral("</%1>").arg(QLatin1String(blocks[b]));
        }
        xml += QStringLiteral("</type>");
    }
    return (xml + QStringLiteral("</marketstat></evec_api>")).toUtf8();
}

struct Folder {
    Folder() {
        // Slot order follows the type IDs; the editor's order is by name.
        root.write(QStringLiteral("res/NewItems.dat"),
                   ItemsFileBytes({{10, "shield booster I", 0, {11}},
                                   {11, "Shield Booster II", 1, {}},
                                   {34, "Tritanium", 7, {}},
                                   {40, "Armor Plate", 3, {}},
                                   {50, "Data Interface", 11, {}}}));
        root.write(QStringLiteral("res/decryptors"), DecryptorsFileBytes({{901, "Minmatar One", 3},
                                                                          {902, "Amarr One", 0},
                                                                          {903, "Caldari One", 1},
                                                                          {904, "No Race", 4}}));
        root.write(QStringLiteral("res/Locations.dat"), VersionBytes(0.41));
        // By name: Domain (box 0), The Forge (box 1).
        root.write(QStringLiteral("res/Regions.dat"),
                   VersionBytes(0.43) +
                       RegionRecordBytes(QStringLiteral("The Forge"), 10000002, 2) +
                       RegionRecordBytes(QStringLiteral("Domain"), 10000043, 1));
        root.write(QStringLiteral("user/Services.ini"), "market=" + server.base().toUtf8() + "\n");
    }
    CliRun Run(const QStringList& args) {
        QStringList all{QStringLiteral("prices")};
        return RunCliIn(root.path(), all + args);
    }
    QString Body(std::size_t i = 0) const {
        return i < server.requests.size() ? QString::fromUtf8(server.requests[i].body) : QString();
    }
    // The prices user/UserItems.dat holds now, read by a core of its own.
    double Price(std::int32_t typeId) const {
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        if (CatalogueItem* item = core.FindItem(typeId)) return item->Price;
        if (DecryptorItem* d = core.FindDecryptor(typeId)) return d->Price;
        return -1;
    }

    TempRoot root;
    LoopbackServer server;
};

TEST(CliPrices, SelectsTheEditorsItemsInNameOrderNarrowedByTypeAndName) {
    const struct {
        QStringList args;
        QString body;
    } cases[] = {
        // Data interfaces only when asked for; Tech 1 lower-case "shield" sorts by name.
        {{}, "typeid=40&typeid=10&typeid=11&typeid=34"},
        {{"--type", "INTERFACE"}, "typeid=50"},
        {{"--type", "mineral", "--type", "Tech 2"}, "typeid=11&typeid=34"},
        {{"--name", "SHIELD"}, "typeid=10&typeid=11"},
        {{"--name", "booster i", "--type", "tech 1"}, "typeid=10"},
        {{"--decryptors"}, "typeid=902&typeid=903&typeid=901"},
        {{"--region", "10000002"}, "typeid=40&typeid=10&typeid=11&typeid=34&regionlimit=10000002"},
        {{"--region", "10000002", "--region", "10000043", "--name", "armor"},
         "typeid=40&regionlimit=10000043&regionlimit=10000002"},
    };
    for (const auto& c : cases) {
        Folder folder;
        folder.server.answers.push_back({Answer({40})});
        const CliRun run = folder.Run(c.args);
        EXPECT_EQ(folder.Body(), c.body) << c.args.join(' ').toStdString();
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
    }
}

TEST(CliPrices, SavesTheKindsPricesAndReportsTheSummary) {
    Folder folder;
    folder.server.answers.push_back({Answer({34, 40})});
    const CliRun first = folder.Run({"--kind", "0", "--type", "mineral", "--type", "component"});
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("Loaded 0 prices from cache and successfully retrieved "
                                        "2 prices from EVE-Central.\n"));
    EXPECT_DOUBLE_EQ(folder.Price(34), 34.11);
    EXPECT_DOUBLE_EQ(folder.Price(40), 40.11);

    // Within the day the cache serves another kind without a request; without --kind the
    // stored kind (buy median unless changed) applies.
    const CliRun second = folder.Run({"--type", "mineral"});
    EXPECT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(folder.server.requests.size(), 1u);
    EXPECT_EQ(second.out, QStringLiteral("Loaded 1 price from cache and successfully retrieved "
                                         "0 prices from EVE-Central.\n"));
    EXPECT_DOUBLE_EQ(folder.Price(34), 34.24);
    EXPECT_DOUBLE_EQ(folder.Price(40), 40.11);
    // The stored settings are not touched.
    EXPECT_FALSE(folder.root.exists(QStringLiteral("user/Settings.dat")));
}

TEST(CliPrices, DecryptorPricesAreSaved) {
    Folder folder;
    folder.server.answers.push_back({Answer({901, 902, 903})});
    const CliRun run = folder.Run({"--decryptors", "--kind", "11"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_DOUBLE_EQ(folder.Price(901), 901.34);
    EXPECT_DOUBLE_EQ(folder.Price(903), 903.34);
}

// A failure is told as a failure only: its message on standard error, no summary, exit 1;
// the prices the cache gave are still saved.
TEST(CliPrices, FailedRequestExitsOneWithoutSummaryAndStillSavesCachedPrices) {
    Folder folder;
    folder.server.answers.push_back({Answer({34})});
    ASSERT_EQ(folder.Run({"--type", "mineral"}).code, 0);
    folder.server.answers.push_back({"", 501});
    const CliRun run = folder.Run({"--kind", "0", "--type", "mineral", "--type", "component"});
    EXPECT_EQ(run.code, 1);
    // After the messages of the files the small folder lacks.
    EXPECT_TRUE(run.err.endsWith("\nError transferring " + folder.server.base() +
                                 "/api/marketstat - server replied: Not Implemented\n"))
        << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    EXPECT_DOUBLE_EQ(folder.Price(34), 34.11);

    folder.server.answers.push_back({"<evec_api><marketstat>"});
    const CliRun unreadable = folder.Run({"--type", "component"});
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_TRUE(unreadable.err.contains("\nThe answer of EVE-Central: "))
        << unreadable.err.toStdString();
    EXPECT_EQ(unreadable.out, QString());
}

TEST(CliPrices, UsageErrorsExitTwoWithoutARequest) {
    const QStringList cases[] = {
        {"--kind", "12"},     {"--kind", "x"},         {"--kind"},
        {"--type", "widget"}, {"--type", "decryptor"}, {"--bogus"},
        {"--region", "7"},    {"--region", "abc"},     {"--decryptors", "--name", "x"},
    };
    for (const QStringList& args : cases) {
        Folder folder;
        const CliRun run = folder.Run(args);
        EXPECT_EQ(run.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(folder.server.requests.empty()) << args.join(' ').toStdString();
        EXPECT_FALSE(folder.root.exists(QStringLiteral("user/UserItems.dat")))
            << args.join(' ').toStdString();
    }
}

TEST(CliPrices, NothingToAskSendsNothing) {
    Folder folder;
    const CliRun run = folder.Run({"--name", "no such item"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, kSummaryNone);
    EXPECT_TRUE(folder.server.requests.empty());
}

}  // namespace
