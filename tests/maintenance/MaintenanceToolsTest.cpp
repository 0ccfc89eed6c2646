/*
 * Tests the maintenance tools that turn the database dumps and decryptors.xml under res/ into the
 * program's text and binary resource files. Other tools tested here add assembly lines and regions
 * to the core object, and others write the item export and category listings. Each test writes its
 * inputs into a temporary root, runs one tool, then compares the written bytes and the message
 * boxes the test platform records. Tools that change loaded data get the core object from Core(),
 * which builds it on first use and drops the boxes its start-up showed, so only the tool's own
 * boxes are counted.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "catalogue/ItemCategory.h"
#include "catalogue/RecordFile.h"
#include "core/Vexilon.h"
#include "maintenance/MaintenanceTools.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/DumpFixtures.h"
#include "support/Fixtures.h"
#include "support/TestLocale.h"

namespace {

// In the category summary message, a line feed followed by a carriage return separates the lines.
const QString kLfCr = QStringLiteral("\n\r");

class MaintenanceToolsTest : public ::testing::Test {
protected:
    // Builds the core object from the temporary root only once. It clears the messages so that
    // boxes shown while loading never count against a tool.
    Vexilon& Core() {
        if (!core) {
            core = std::make_unique<Vexilon>(test.platform, root.path());
            test.messages.clear();
        }
        return *core;
    }
    // This is the exact error text a tool shows when an input under res/ is missing. It is built
    // from ProgramFolder(), not from the root passed to the tool.
    QString Missing(const QString& file) const {
        return QStringLiteral("Unable to locate the file ") + ProgramFolder() + "/res/" + file +
               ".";
    }

    TempRoot root;
    TestPlatform test;
    std::unique_ptr<Vexilon> core;
};

// --- Generate T1-T2.txt ---------------------------------------------------------------

TEST_F(MaintenanceToolsTest, T1T2ListsTheTech2MetaTypes) {
    // Only rows whose third column is 2 are written, in dump order. The non-numeric "x" row passes
    // through as text, while rows with 1, null or 14 are dropped.
    root.write(QStringLiteral("res/dbo_invMetaTypes.sql"),
               DumpFile("invMetaTypes", {"380,377,2", "381,377,1", "30001,30000,2", "x,1,2",
                                         "382,377,null", "383,377,14"}));
    int lines = 0;
    ASSERT_TRUE(GenerateT1T2(root.path(), test.messages, DumpSource(), &lines));
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(root.read(QStringLiteral("res/T1-T2.txt")),
              QByteArray("380\t377\r\n30001\t30000\r\nx\t1\r\n"));
    ASSERT_EQ(test.messages.boxes.size(), 1u);
    EXPECT_EQ(test.messages.boxes[0].kind, MessageKind::Plain);
    EXPECT_EQ(test.messages.boxes[0].text, QStringLiteral("Written 3 lines to res/T1-T2.txt"));
}

TEST_F(MaintenanceToolsTest, EachDumpToolNamesItsMissingInput) {
    struct Case {
        const char* file;
        std::function<bool()> run;
    };
    // The core object is built before each case and its messages cleared. This means the single
    // error box must come from the tool, and nothing may be written or loaded.
    const Case cases[] = {
        {"dbo_invMetaTypes.sql", [&] { return GenerateT1T2(root.path(), test.messages); }},
        {"dbo_ramAssemblyLineTypes.sql",
         [&] { return ImportInstallations(Core(), test.messages); }},
        {"dbo_mapRegions.sql", [&] { return ImportRegions(Core(), test.messages); }},
        {"dbo_invTypes.sql", [&] { return ListMarketGroupsWithItems(root.path(), test.messages); }},
        {"dbo_invMarketGroups.sql",
         [&] { return ListItemsWithMarketGroups(root.path(), test.messages); }},
    };
    for (const Case& c : cases) {
        Core();
        test.messages.clear();
        EXPECT_FALSE(c.run()) << c.file;
        ASSERT_EQ(test.messages.boxes.size(), 1u) << c.file;
        EXPECT_EQ(test.messages.boxes[0].kind, MessageKind::Error);
        EXPECT_EQ(test.messages.boxes[0].text, Missing(c.file));
    }
    // After all the failed runs, no listing file was created and no location was added.
    EXPECT_FALSE(root.exists(QStringLiteral("res/T1-T2.txt")));
    EXPECT_EQ(Core().Locations().count(), 0);
}

// --- Generate decryptors from XML ------------------------------------------------------

QByteArray DecryptorXml(const char* probability, const char* secondRace,
                        const char* badId = "21573") {
    // Two decryptor types, then two races. The first race's one decryptor takes badId. The second
    // race is named by the caller and holds two decryptors, one pointing at type 77, which is not
    // among the types.
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<decryptors>\n <types>\n"
               "  <type><Name>Process</Name><ID>1</ID><Probability>") +
           probability +
           "</Probability><ME>3</ME><PE>3</PE><Runs>0</Runs></type>\n"
           "  <type><Name>Augmentation</Name><ID>4</ID><Probability>0.6</Probability>"
           "<ME>-2</ME><PE>1</PE><Runs>9</Runs></type>\n </types>\n"
           " <race Name=\"Caldari\">\n"
           "  <d><Name>Tuning Instructions</Name><ID>" +
           badId +
           "</ID><typeID>1</typeID></d>\n"
           " </race>\n <race Name=\"" +
           secondRace +
           "\">\n  <d><Name>Circular Logic</Name><ID>23181</ID><typeID>4</typeID></d>\n"
           "  <d><Name>Unknown Family</Name><ID>23999</ID><typeID>77</typeID></d>\n"
           " </race>\n</decryptors>\n";
}

TEST_F(MaintenanceToolsTest, DecryptorsAreWrittenInTheFileLayout) {
    root.write(QStringLiteral("res/decryptors.xml"), DecryptorXml("1.1", "Gallente"));
    int families = 0, decryptors = 0;
    ASSERT_TRUE(
        GenerateDecryptors(root.path(), test.messages, DumpSource(), &families, &decryptors));
    EXPECT_TRUE(test.messages.boxes.empty());
    EXPECT_EQ(families, 2);
    EXPECT_EQ(decryptors, 3);
    // The layout is a 4-byte header holding the type count at offset 0, then one 80-byte record
    // per type, then one 60-byte record per decryptor. The decryptor on the unlisted type 77 is
    // still written, and each decryptor carries its race's code.
    const QByteArray expected = Bytes(4).i32(0, 2).data() +
                                DecryptorTypeRecordBytes("Process", 1, 1.1, 3, 3, 0) +
                                DecryptorTypeRecordBytes("Augmentation", 4, 0.6, -2, 1, 9) +
                                DecryptorRecordBytes(21573, 1, "Tuning Instructions", 1) +
                                DecryptorRecordBytes(23181, 4, "Circular Logic", 2) +
                                DecryptorRecordBytes(23999, 77, "Unknown Family", 2);
    EXPECT_EQ(root.read(QStringLiteral("res/decryptors")), expected);
}

TEST_F(MaintenanceToolsTest, ARaceNameInSmallLettersKeepsTheRaceBefore) {
    root.write(QStringLiteral("res/decryptors.xml"), DecryptorXml("1.1", "amarr"));
    ASSERT_TRUE(GenerateDecryptors(root.path(), test.messages));
    const QByteArray file = root.read(QStringLiteral("res/decryptors"));
    // 4 + 2 * 80 + 3 * 60 = 344 bytes, which is the header, two type records and three decryptor
    // records.
    ASSERT_EQ(file.size(), 4 + 2 * 80 + 3 * 60);
    // 4 + 160 + 60 + 59 is the last byte of the second decryptor record. Because "amarr" is not
    // taken as a race name, that byte keeps Caldari's 1.
    EXPECT_EQ(file.at(4 + 160 + 60 + 59), char(1));  // Caldari, as the element before
}

TEST_F(MaintenanceToolsTest, TheProbabilityReadsInACommaLocale) {
    // While this scope lives, the locale's decimal separator is a comma. The probability written
    // with a point must still read as 1.1.
    CommaLocaleScope comma;
    root.write(QStringLiteral("res/decryptors.xml"), DecryptorXml("1.1", "Gallente"));
    ASSERT_TRUE(GenerateDecryptors(root.path(), test.messages));
    EXPECT_EQ(root.read(QStringLiteral("res/decryptors")).mid(4, 80),
              DecryptorTypeRecordBytes("Process", 1, 1.1, 3, 3, 0));
}

TEST_F(MaintenanceToolsTest, ANumberThatDoesNotReadStopsBeforeAnythingIsWritten) {
    const QByteArray old("old");
    root.write(QStringLiteral("res/decryptors"), old);
    struct Case {
        QByteArray xml;
        QString message;
    } cases[] = {{DecryptorXml("high", "Gallente"), "'high' is not a valid floating point value"},
                 {DecryptorXml("1.1", "Gallente", "21x"), "'21x' is not a valid integer value"}};
    for (const Case& c : cases) {
        test.messages.clear();
        root.write(QStringLiteral("res/decryptors.xml"), c.xml);
        EXPECT_FALSE(GenerateDecryptors(root.path(), test.messages));
        ASSERT_EQ(test.messages.boxes.size(), 1u);
        EXPECT_EQ(test.messages.boxes[0].kind, MessageKind::Error);
        EXPECT_EQ(test.messages.boxes[0].text, c.message);
        EXPECT_EQ(root.read(QStringLiteral("res/decryptors")), old);
    }
}

TEST_F(MaintenanceToolsTest, AMissingDecryptorXmlIsReported) {
    EXPECT_FALSE(GenerateDecryptors(root.path(), test.messages));
    // This message has a form of its own, unlike the one Missing builds for the dump files.
    EXPECT_EQ(test.messages.texts(), QStringList{"Unable to locate /res/decryptors.xml"});
    EXPECT_FALSE(root.exists(QStringLiteral("res/decryptors")));
}

TEST_F(MaintenanceToolsTest, ReloadingDecryptorsKeepsThePricesOfThoseStillThere) {
    // The old file has one type and two decryptors, 21573 and 11111. The user file stores prices
    // as 16-byte records, with the type ID as an i32 at offset 0 and the price as an f64 at offset
    // 8.
    root.write(QStringLiteral("res/decryptors"),
               Bytes(4).i32(0, 1).data() + DecryptorTypeRecordBytes("Process", 1, 1.1, 3, 3, 0) +
                   DecryptorRecordBytes(21573, 1, "Tuning Instructions", 1) +
                   DecryptorRecordBytes(11111, 1, "Gone", 2));
    root.write(QStringLiteral("user/UserItems.dat"),
               VersionBytes(0.41) + Bytes(16).i32(0, 21573).f64(8, 7.5).data() +
                   Bytes(16).i32(0, 11111).f64(8, 9.0).data());
    Vexilon& c = Core();
    ASSERT_DOUBLE_EQ(c.FindDecryptor(21573)->Price, 7.5);
    root.write(QStringLiteral("res/decryptors.xml"), DecryptorXml("1.1", "Gallente"));
    ASSERT_TRUE(GenerateDecryptors(root.path(), test.messages));
    // After the reload, 21573 keeps its 7.5, the new 23181 starts at 0, 11111 is gone, and each
    // decryptor's DecryptorType points at the newly loaded type with the same ID.
    ReloadDecryptors(c);
    EXPECT_EQ(c.DecryptorTypeCount(), 2);
    ASSERT_EQ(c.DecryptorCount(), 3);
    EXPECT_DOUBLE_EQ(c.FindDecryptor(21573)->Price, 7.5);
    EXPECT_DOUBLE_EQ(c.FindDecryptor(23181)->Price, 0.0);
    EXPECT_EQ(c.FindDecryptor(11111), nullptr);
    EXPECT_EQ(c.FindDecryptor(23181)->DecryptorType, c.FindDecryptorType(4));
}

// --- Import installations and regions --------------------------------------------------

QByteArray AssemblyLines() {
    // Of these eight rows, three are loaded. Row 41 is counted as skipped because its multiplier
    // "fast" does not parse, and the other rows are left out without being counted. Doubled quotes
    // inside a name become one quote.
    return DumpFile(
        "ramAssemblyLineTypes",
        {"2,'Lab Slot','Copying',1,1,1,5,null",
         "5,'STATION copying','STATION copying',1,1,1,5,8.333333", "36,'Invention','',1,1,1,8,null",
         "38,'Reverse Engineering','',1,1,1,3,null",
         "40,'Station ''Manufacturing'', Tier 1','',0.75,0.9,1,1,null",
         "41,'Bad multiplier','',fast,1,1,1,null",
         // The game's starbase arrays: a description that ends after a line break.
         "20,'Rapid Equipment Assembly Array','Rapid Equipment Assembly Array\r\n',0.65,1.2,1,1,"
         "null",
         "145,'Skipped','',1,1,1,1,null"});
}

TEST_F(MaintenanceToolsTest, InstallationsAreAppendedWithTheirMultipliers) {
    root.write(QStringLiteral("res/dbo_ramAssemblyLineTypes.sql"), AssemblyLines());
    int count = 0;
    ASSERT_TRUE(ImportInstallations(Core(), test.messages, DumpSource(), &count));
    EXPECT_EQ(count, 3);
    ASSERT_EQ(test.messages.boxes.size(), 1u);
    EXPECT_EQ(test.messages.boxes[0].kind, MessageKind::Information);
    EXPECT_EQ(test.messages.boxes[0].text,
              QStringLiteral("Loaded 3 locations. Skipped 1 rows whose ID or multipliers do not "
                             "parse."));
    // The list is read through the same object that later checks see after the second import, so
    // its count reflects both runs.
    ProductionLocationList& locations = Core().Locations();
    ASSERT_EQ(locations.count(), 3);
    EXPECT_EQ(locations.value(0)->Name, QStringLiteral("STATION copying"));
    EXPECT_EQ(locations.value(0)->Activity, acCopying);
    const struct {
        const char* name;
        int id;
        double time, material;
    } manufacturing[] = {{"Station 'Manufacturing', Tier 1", 40, 0.75, 0.9},
                         {"Rapid Equipment Assembly Array", 20, 0.65, 1.2}};
    for (int i = 0; i < 2; ++i) {
        const ProductionLocation* location = locations.value(i + 1);
        EXPECT_EQ(location->Name, QString::fromLatin1(manufacturing[i].name));
        EXPECT_EQ(location->ID, manufacturing[i].id);
        EXPECT_EQ(location->TimeMultiplier, manufacturing[i].time);
        EXPECT_EQ(location->MaterialMultiplier, manufacturing[i].material);
        EXPECT_EQ(location->Activity, acManufacturing);
    }
    // The list is not emptied first.
    ASSERT_TRUE(ImportInstallations(Core(), test.messages));
    // A second import adds the same three locations again, making 6.
    EXPECT_EQ(locations.count(), 6);
}

TEST_F(MaintenanceToolsTest, RegionsOfFaction500005AreCountedButNotImported) {
    root.write(QStringLiteral("res/dbo_mapRegions.sql"),
               DumpFile("mapRegions", {"10000002,'The Forge',1,2,3,4,5,6,7,8,9,500001,null",
                                       "10000017,'Jove Region',1,2,3,4,5,6,7,8,9,500005,null",
                                       "10000003,'Vale of the Silent',1,2,3,4,5,6,7,8,9,null,null",
                                       "none,'No ID',1,2,3,4,5,6,7,8,9,500001,null"}));
    int count = 0;
    ASSERT_TRUE(ImportRegions(Core(), test.messages, DumpSource(), &count));
    // count is 3 because it includes the region left out for its faction, while the unparsable row
    // counts only as skipped. Only 2 regions are kept.
    EXPECT_EQ(count, 3);
    // The count agrees with the regions kept, and says what was left out and why.
    EXPECT_EQ(test.messages.texts(),
              QStringList{"Loaded 2 regions. Left out 1 that are no market regions (faction "
                          "500005, Jove). Skipped 1 rows whose region ID does not parse."});
    EXPECT_EQ(test.messages.boxes[0].kind, MessageKind::Information);
    RegionList& regions = Core().Regions();
    ASSERT_EQ(regions.count(), 2);
    EXPECT_EQ(regions.value(0)->Name, QStringLiteral("The Forge"));
    EXPECT_EQ(regions.value(0)->RegionID, 10000002);
    EXPECT_EQ(regions.value(0)->Faction, ParseFactionId(QStringLiteral("500001")));
    // A null faction column gives rfNone.
    EXPECT_EQ(regions.value(1)->Faction, rfNone);
    // Running it twice doubles the list.
    ASSERT_TRUE(ImportRegions(Core(), test.messages));
    EXPECT_EQ(regions.count(), 4);
}

// --- market group listings -------------------------------------------------------------

TEST_F(MaintenanceToolsTest, MarketGroupsWithPublishedItemsInAscendingOrder) {
    // Only rows whose published column is exactly "true" and whose market group is not null are
    // used. "True" with a capital letter is not, so group 20 is missing. Group 18, which appears
    // twice, is written once, and the groups come out in ascending numeric order. The quoted comma
    // in row 7 does not split its columns.
    root.write(QStringLiteral("res/dbo_invTypes.sql"),
               DumpFile("invTypes",
                        {TypeRow{"1", "'a'", "true", "1412"}, TypeRow{"2", "'b'", "true", "18"},
                         TypeRow{"3", "'c'", "True", "20"}, TypeRow{"4", "'d'", "true", "18"},
                         TypeRow{"5", "'e'", "false", "30"}, TypeRow{"6", "'f'", "true", "null"},
                         TypeRow{"7", "'g, ''h'''", "true", "966"}}));
    ASSERT_TRUE(ListMarketGroupsWithItems(root.path(), test.messages));
    EXPECT_EQ(root.read(QStringLiteral("res/MarketgroupsWithItems.txt")),
              QByteArray("18\r\n966\r\n1412\r\n"));
    EXPECT_EQ(test.messages.texts(),
              QStringList{"Written 3 lines to res/MarketgroupsWithItems.txt"});
}

TEST_F(MaintenanceToolsTest, MarketGroupChainsFollowTheParents) {
    root.write(QStringLiteral("res/dbo_invMarketGroups.sql"),
               DumpFile("invMarketGroups",
                        {"4,null,'Ships','All ships.',1443,false",
                         "5,4,'Frigates','Small, fast.',1443,false",
                         "1412,5,'Men''s Frigates','',null,true", "20,x,'Odd Parent','',null,true",
                         "30,31,'Loop A','',null,true", "31,30,'Loop B','',null,true"}));
    // Each listed ID gets one line with its chain of names up to the root. The unknown group 999
    // gives N/A, and the unparsable parent "x" ends group 20's chain at itself. The loop 30 -> 31
    // -> 30 stops after each group has been named once, and the line that is not a number is
    // dropped, so six input lines give five.
    root.write(QStringLiteral("res/MarketgroupsWithItems.txt"),
               Lines({"1412", "4", "999", "20", "30", "not a number"}));
    ASSERT_TRUE(ListItemsWithMarketGroups(root.path(), test.messages));
    EXPECT_EQ(root.read(QStringLiteral("res/MarketGroups.txt")),
              QByteArray("1412\tMen's Frigates <- Frigates <- Ships\r\n"
                         "4\tShips\r\n"
                         "999\tN/A\r\n"
                         "20\tOdd Parent\r\n"
                         "30\tLoop A <- Loop B\r\n"));
    EXPECT_EQ(test.messages.texts(), QStringList{"Written 5 lines to res/MarketGroups.txt"});
}

TEST_F(MaintenanceToolsTest, TheGroupListingNeedsTheListOfGroupsWithItems) {
    // A dump of groups alone is not enough: the missing listing stops the tool before any output
    // file exists.
    root.write(QStringLiteral("res/dbo_invMarketGroups.sql"), DumpFile("invMarketGroups", {}));
    EXPECT_FALSE(ListItemsWithMarketGroups(root.path(), test.messages));
    EXPECT_EQ(test.messages.texts(), QStringList{Missing("MarketgroupsWithItems.txt")});
    EXPECT_FALSE(root.exists(QStringLiteral("res/MarketGroups.txt")));
}

// --- export and category list ----------------------------------------------------------

TEST_F(MaintenanceToolsTest, ExportWritesTheTwoHeaderLines) {
    ASSERT_TRUE(ExportAllItems(root.path(), test.messages));
    // With no items, only the header line and its line of 66 dashes are written, and no box is
    // shown.
    EXPECT_EQ(
        root.read(QStringLiteral("ExportedItems.txt")),
        "Amount  Item Name" + QByteArray(29, ' ') + "Price\r\n" + QByteArray(66, '-') + "\r\n");
    EXPECT_TRUE(test.messages.boxes.empty());
}

TEST_F(MaintenanceToolsTest, CategoryListFollowsTheTree) {
    Vexilon& c = Core();
    ItemCategory* ships = c.AddCategory(QStringLiteral("Ships"));
    ItemCategory* ammo = c.AddCategory(QStringLiteral("Ammunition"));
    ItemSubcategory* frigates = c.AddSubcategory(QStringLiteral("Frigates"), ships);
    ItemSubcategory* cruisers = c.AddSubcategory(QStringLiteral("Cruisers"), ships);
    ItemGroup* amarr = c.AddGroup(QStringLiteral("Amarr"), frigates);
    // Each item gets its own category, subcategory and group pointers. AddItem must accept each
    // one, or the test ends there.
    auto add = [&](std::int32_t id, const char* name, ItemCategory* cat, ItemSubcategory* sub,
                   ItemGroup* g) {
        auto item = std::make_unique<CatalogueItem>(QString::fromLatin1(name), id, itT1Item);
        item->Category = cat;
        item->Subcategory = sub;
        item->Group = g;
        ASSERT_TRUE(c.AddItem(item));
    };
    add(1, "Punisher", ships, frigates, amarr);
    add(2, "Omen", ships, cruisers, nullptr);
    add(3, "Ship Without Subcategory", ships, nullptr, nullptr);
    add(4, "Antimatter Charge S", ammo, nullptr, nullptr);
    add(5, "Loose", nullptr, nullptr, nullptr);
    // Rebuilt after the adds, before the listing is written.
    c.RebuildT1List();

    ASSERT_TRUE(CreateCategoryList(c, test.messages));
    // Ships lists each subcategory with its group and items. Omen sits under Cruisers even though
    // Cruisers has no group, and "Ship Without Subcategory" is not listed. Ammunition's item has
    // no subcategory line, and the item without a category goes under "Unassigned items".
    EXPECT_EQ(root.read(QStringLiteral("res/categories, subcategories and groups.txt")),
              "Category\r\n\tSubcategory\r\n\t\tGroup\r\n\t\t\tItems\r\n" + QByteArray(70, '=') +
                  "\r\nShips\r\n\tFrigates\r\n\t\tAmarr\r\n\t\t\tPunisher\r\n\tCruisers\r\n"
                  "\t\t\tOmen\r\nAmmunition\r\n\t\t\tAntimatter Charge S\r\nUnassigned items\r\n"
                  "\tLoose\r\n");
    // Only the three listed items count as items. Loose is counted as unassigned, and the unlisted
    // ship is in neither count.
    EXPECT_EQ(test.messages.texts(),
              QStringList{"Written the following to res/categories, subcategories and groups.txt:" +
                          kLfCr + kLfCr + "2 categories," + kLfCr + "2 subcategories," + kLfCr +
                          "1 groups," + kLfCr + "3 items," + kLfCr + "1 unassigned items."});
}

}  // namespace
