// The shipped sample data, end to end: the sample dump (which the build makes from
// data/sample-dump/generate.py) imported with import-dump, the program folder seeded from
// data/sample-user.txt (as scripts/make-sample-data does), then loaded by the core as the program
// loads it at start.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>

#include "catalogue/DecryptorItem.h"
#include "catalogue/ItemCategory.h"
#include "catalogue/RecordFile.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"
#include "maintenance/MaintenanceTools.h"
#include "maintenance/SqlValues.h"
#include "support/Bytes.h"
#include "support/CliRunner.h"
#include "support/Doubles.h"

namespace {

const QString kSampleDump = QStringLiteral(VEXILON_SAMPLE_DUMP_DIR);
const QString kSampleUser = QStringLiteral(VEXILON_SOURCE_DIR "/data/sample-user.txt");

// Fixture for the whole suite: the dump is imported and the sample user file seeded once, and
// every test reads the resulting folders through the static members below.
class SampleDataTest : public ::testing::Test {
protected:
    // Runs once before the first test; it only records exit codes and errors, so a failed import
    // or seed shows up in ImportsAndSeedsWithoutComplaint rather than stopping here.
    static void SetUpTestSuite() {
        // The import writes a user file of its own; as in make-sample-data it runs in a
        // scratch folder and only the catalogue files move on.
        work = new TempRoot;
        dist = new TempRoot;
        // Only the exit code is kept; whatever the import prints is dropped.
        importCode = RunCliIn(work->path(), {QStringLiteral("import-dump"), kSampleDump}).code;
        // Exactly these four catalogue paths are copied, so the user file the import wrote stays
        // in the scratch folder and the seed below starts from catalogue files alone.
        for (const char* f :
             {"res/NewItems.dat", "res/decryptors", "res/Locations.dat", "res/Regions.dat"})
            dist->write(QString::fromLatin1(f), work->read(QString::fromLatin1(f)));
        // The seed runs inside the distribution folder, so the files it writes sit beside the
        // copied catalogue files, where the core later looks for them.
        const CliRun seed = RunCliIn(dist->path(), {QStringLiteral("seed"), kSampleUser});
        seedCode = seed.code;
        seedErrors = seed.err;
    }
    // Runs once after the last test; deleting each TempRoot disposes of its folder.
    static void TearDownTestSuite() {
        delete work;
        delete dist;
    }

    static TempRoot* work;
    static TempRoot* dist;
    static int importCode;
    static int seedCode;
    static QString seedErrors;
};
TempRoot* SampleDataTest::work = nullptr;
TempRoot* SampleDataTest::dist = nullptr;
// Starting at -1 keeps a skipped or aborted setup from passing as exit code 0.
int SampleDataTest::importCode = -1;
int SampleDataTest::seedCode = -1;
QString SampleDataTest::seedErrors;

TEST_F(SampleDataTest, ImportsAndSeedsWithoutComplaint) {
    EXPECT_EQ(importCode, 0);
    EXPECT_EQ(seedCode, 0);
    EXPECT_EQ(seedErrors, QString());
}

TEST_F(SampleDataTest, FirstStartListsEveryInventableItemWithItsProductsAndPrices) {
    TestPlatform test;
    // Built on the seeded folder, the core loads it the same way the program does at start.
    Vexilon core(test.platform, dist->path());
    // A first start finds every file it reads.
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join('\n').toStdString();

    ItemFilter filter;
    // Messages raised while loading the filter go to the same recorder the core used.
    filter.LoadFilter(core, test.messages);
    // All four race flags are set, so no item is hidden because of its race.
    const std::array<bool, 4> everyRace{true, true, true, true};
    std::set<int> races, inventionTypes;
    int listed = 0;
    for (int i = 0; i < core.T1ItemCount(); ++i) {
        const CatalogueItem& t1 = *core.GetT1Item(i);
        SCOPED_TRACE(t1.Name.toStdString());
        EXPECT_TRUE(filter.Passes(t1, everyRace));
        // Failures were already reported by the line above; skipping those items keeps the field
        // checks to items the list would actually show.
        if (!filter.Passes(t1, everyRace)) continue;
        ++listed;
        races.insert(t1.InventionRace);
        inventionTypes.insert(t1.InventionType);
        // What the invention figures need from the Tech 1 item.
        EXPECT_NE(t1.DatacoreSkill1, skOther);
        EXPECT_NE(t1.DatacoreSkill2, skOther);
        EXPECT_GT(t1.ProductionLimit, 0);
        EXPECT_GT(t1.CopyTime, 0);
        EXPECT_GT(t1.InventionTime, 0);
        EXPECT_GT(t1.InventionCost(1, 1.0), 0.0);
        // ASSERT stops this test when an item has no yield, since the loop below relies on at
        // least one product.
        ASSERT_GE(t1.YieldCount(), 1);
        for (int y = 0; y < t1.YieldCount(); ++y) {
            const CatalogueItem* t2 = t1.GetYield(y)->Item;
            ASSERT_NE(t2, nullptr);
            EXPECT_EQ(t2->ItemType, itT2Item);
            EXPECT_GT(t2->BaseChance, 0.0);
            EXPECT_GT(t2->ProductionLimit, 0);
            EXPECT_GT(t2->BuildTime, 0);
            EXPECT_GT(t2->BuildCost(1, -4, 1.0), 0.0);
            EXPECT_EQ(t2->Category, t1.Category);
        }
    }
    EXPECT_GE(listed, 40);
    // Together with the next check this means the filter hid none of the 56 Tech 1 items the core
    // loaded.
    EXPECT_EQ(listed, 56);  // every Tech 1 item of the sample, none lost on the way
    EXPECT_EQ(listed, core.T1ItemCount());
    EXPECT_EQ(races, (std::set<int>{raAmarr, raCaldari, raGallente, raMinmatar}));
    // All three invention kinds occur in the sample, so each path through the invention figures
    // gets data.
    EXPECT_EQ(inventionTypes, (std::set<int>{ivNormal, ivShip, ivRig}));

    // Every item of the catalogue and every decryptor has a price, and every
    // requirement finds its item.
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        const CatalogueItem* item = core.ItemAtSlot(slot);
        if (!item) continue;
        SCOPED_TRACE(item->Name.toStdString());
        EXPECT_GT(item->Price, 0.0);
        for (int r = 0; r < item->RequirementCount(); ++r)
            EXPECT_NE(item->GetRequirement(r)->Item, nullptr);
    }
    for (RaceCode race : {raAmarr, raCaldari, raGallente, raMinmatar}) {
        // Each of the four races is expected to carry five decryptors.
        EXPECT_EQ(core.RaceDecryptorCount(race), 5);
        for (int n = 0; n < core.RaceDecryptorCount(race); ++n) {
            const DecryptorItem* d = core.GetRaceDecryptor(race, n);
            ASSERT_NE(d->DecryptorType, nullptr);
            EXPECT_GT(d->Price, 0.0);
        }
    }
}

TEST_F(SampleDataTest, ItemsCarryTheInventionOfTheirKind) {
    TestPlatform test;
    Vexilon core(test.platform, dist->path());
    struct Case {
        std::int32_t t1;
        std::int32_t t2;
        InventionTypeCode type;
        RaceCode race;
        bool componentWaste;
        int portion;
    };
    const Case cases[] = {
        {587, 11377, ivShip, raMinmatar, true, 1},       // Rifter -> Jaguar
        {621, 11993, ivShip, raCaldari, true, 1},        // Caracal -> Cerberus
        {2454, 2456, ivNormal, raGallente, false, 1},    // Hobgoblin I -> II
        {453, 3041, ivNormal, raAmarr, false, 1},        // Small Focused Pulse Laser
        {209, 24519, ivNormal, raCaldari, false, 5000},  // Scourge Heavy Missile -> Fury
        {25894, 26302, ivRig, raAmarr, false, 1},        // Large Trimark Armor Pump
        {31177, 31179, ivRig, raMinmatar, false, 1},     // Small Polycarbon Engine Housing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t1);
        const CatalogueItem* t1 = core.FindItem(c.t1);
        const CatalogueItem* t2 = core.FindItem(c.t2);
        ASSERT_TRUE(t1 && t2);
        EXPECT_EQ(t1->ItemType, itT1Item);
        EXPECT_EQ(t1->InventionType, c.type);
        EXPECT_EQ(t1->InventionRace, c.race);
        // The encryption skill code must sit one past the race code in the SkillCode enumeration,
        // so the order of the two enumerations matters.
        EXPECT_EQ(t1->EncryptionSkill, SkillCode(c.race + 1));
        EXPECT_EQ(t1->ComponentWaste, c.componentWaste);
        EXPECT_EQ(t2->ComponentWaste, c.componentWaste);
        // A portion of 5000 for the missile case shows that ammunition keeps the portion size read
        // from the catalogue, not a fixed 1.
        EXPECT_EQ(t2->PortionSize, c.portion);
        bool yielded = false;
        // The item counts as yielded if any of its products is the expected Tech 2 item.
        for (int y = 0; y < t1->YieldCount(); ++y) yielded = yielded || t1->GetYield(y)->Item == t2;
        EXPECT_TRUE(yielded);
    }
}

TEST_F(SampleDataTest, TreeInstallationsAndRegionsAreThere) {
    TestPlatform test;
    Vexilon core(test.platform, dist->path());
    QStringList categories;
    for (int i = 0; i < core.CategoryCount(); ++i) categories << core.GetCategory(i)->Name;
    // The order of the list matters as well as its contents, since QStringList equality compares
    // element by element.
    EXPECT_EQ(categories, (QStringList{QStringLiteral("Ships"), QStringLiteral("Modules"),
                                       QStringLiteral("Drones"), QStringLiteral("Ammunition"),
                                       QStringLiteral("Rigs")}));
    // There must be more subcategories than categories, so at least one category has been split
    // further.
    EXPECT_GT(core.SubcategoryCount(), core.CategoryCount());
    EXPECT_GT(core.GroupCount(), 0);

    std::set<int> activities;
    for (int i = 0; i < core.Locations().count(); ++i)
        activities.insert(core.Locations().value(i)->Activity);
    // The locations must between them cover all three activities: manufacturing, copying and
    // invention.
    EXPECT_EQ(activities, (std::set<int>{acManufacturing, acCopying, acInvention}));
    EXPECT_GE(core.Regions().count(), 10);
}

TEST_F(SampleDataTest, AdminListingsFindEveryMarketGroupAndPlaceOfTheSample) {
    ScriptedMessages messages;
    const DumpSource source(kSampleDump);
    // Both listings read the dump directly and write their text files into the scratch folder,
    // leaving the distribution folder untouched.
    ASSERT_TRUE(ListMarketGroupsWithItems(work->path(), messages, source));
    ASSERT_TRUE(ListItemsWithMarketGroups(work->path(), messages, source));
    const QStringList groups =
        QString::fromLatin1(work->read(QStringLiteral("res/MarketGroups.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_GE(groups.size(), 40);
    for (const QString& line : groups) {
        // Every group with items has a name and a chain of named parents.
        EXPECT_FALSE(line.contains(QStringLiteral("N/A"))) << line.toStdString();
    }
    // One known group is checked literally: its id, a tab, then its name and its parents joined by
    // " <- ".
    EXPECT_TRUE(
        groups.contains(QStringLiteral("18\tMinerals <- Materials <- Manufacture & Research")));

    TestPlatform test;
    Vexilon core(test.platform, dist->path());
    // Startup messages are cleared, so the count below sees only what CreateCategoryList reports.
    test.messages.clear();
    ASSERT_TRUE(CreateCategoryList(core, test.messages));
    ASSERT_EQ(test.messages.texts().size(), 1);
    // The single message must end with a line reporting zero unassigned items, which means every
    // item has a category.
    EXPECT_TRUE(test.messages.texts().front().endsWith(QStringLiteral("\r0 unassigned items.")))
        << test.messages.texts().front().toStdString();
}

}  // namespace
