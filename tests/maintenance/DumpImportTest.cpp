/*
 * Tests ImportAllItems, which builds a new catalogue for a Vexilon from a file of Tech 2/Tech 1
 * type-ID pairs and three SQL dump files. It replaces the old catalogue only when the import
 * succeeds and is accepted. The DumpImportTest fixture writes the inputs under a temporary root's
 * res/ folder, creates the core on first use and queues one message-box answer per import. Loop
 * tests build their own folder, platform and Vexilon so each case starts clean. Checks cover item
 * fields, DumpImportCounts, each box's text and kind, and that cancels, refusals and missing files
 * change nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/RecordFile.h"
#include "core/Vexilon.h"
#include "maintenance/DumpImport.h"
#include "support/Bytes.h"
#include "support/Doubles.h"
#include "support/DumpFixtures.h"
#include "support/Fixtures.h"
#include "support/TestLocale.h"

namespace {

// The import's messages break lines as line feed then carriage return, and names spanning lines in
// the dump come out the same way.
const QString kLfCr = QStringLiteral("\n\r");

// A program folder with the four inputs of the import in res/.
class DumpImportTest : public ::testing::Test {
protected:
    // Writes the four inputs under res/, with the types text placed after a row-less invTypes
    // dump.
    void WriteInputs(const QByteArray& pairs, const QByteArray& types, const QByteArray& blueprints,
                     const QByteArray& materials) {
        root.write(QStringLiteral("res/T1-T2.txt"), pairs);
        root.write(QStringLiteral("res/dbo_invTypes.sql"), DumpFile("invTypes", {}) + types);
        root.write(QStringLiteral("res/dbo_invBlueprintTypes.sql"), blueprints);
        root.write(QStringLiteral("res/TL2MaterialsForTypeWithActivity.sql"), materials);
    }
    // Only types, no blueprints or materials.
    void WriteTypes(const QByteArray& pairs, std::initializer_list<QByteArray> types) {
        WriteInputs(pairs, DumpFile("invTypes", types), DumpFile("invBlueprintTypes", {}),
                    DumpFile("TL2MaterialsForTypeWithActivity", {}));
    }
    // The core is created on first use, and the messages from its construction are cleared so box
    // indices in the tests count from the import. Later calls return the same core, so a second
    // import works on the catalogue the first one left.
    Vexilon& Core() {
        if (!core) {
            core = std::make_unique<Vexilon>(test.platform, root.path());
            test.messages.clear();
        }
        return *core;
    }
    // Core() runs before the answer is queued, so the clearing done on first creation cannot touch
    // it. The default DumpSource reads the dumps from res/.
    DumpImportResult Import(MessageButton answer, DumpImportCounts* counts = nullptr) {
        Vexilon& c = Core();
        test.messages.answers.push_back(answer);
        return ImportAllItems(c, test.messages, DumpSource(), counts);
    }

    TempRoot root;
    TestPlatform test;
    std::unique_ptr<Vexilon> core;
};

// A Tech 1 module with two published Tech 2 variants and one unpublished, a mineral, a
// component, a datacore, a ship data interface and an ID above 29136.
QByteArray Pairs() {
    // Tab-separated pairs with the Tech 2 ID first: 200 and 201 pair with 100, 999 is unpublished
    // and yields nothing, 30001 pairs with 30000, and the junk line is no pair.
    return Lines({"200\t100", "201\t100", "999\t100", "30001\t30000", "junk"});
}

QByteArray Types() {
    // The TypeRow fields checked below are ID, quoted name, published flag, market group, volume
    // and portion size. Nine rows are imported: 100 and 30000 as Tech 1; 200, 201 and 30001 as
    // Tech 2; and 34, 11530, 20410 and 25851 as other items. Type 999 is unpublished and type 500
    // is not imported.
    return DumpFile("invTypes",
                    {TypeRow{"100", "'Widget I'", "true", "null", "5.5", "1", "4"},
                     TypeRow{"200", "'Widget II'", "true", "null", "5.5", "10", "4"},
                     TypeRow{"201", "'Widget II ''Elite'''", "true"},
                     TypeRow{"999", "'Widget II Unpublished'", "false"},
                     TypeRow{"34", "'Tritanium'", "true", "18", "0.01"},
                     TypeRow{"11530", "'Plasma Thruster'", "true", "802", "1"},
                     TypeRow{"20410", "'Datacore - Laser Physics'", "true", "966", "0.1"},
                     TypeRow{"25851", "'Occult Ship Data Interface'", "true", "980", "1"},
                     TypeRow{"30000", "'New Widget I'", "true", "null", "2", "1", "1"},
                     TypeRow{"30001", "'New Widget II'", "true"},
                     TypeRow{"500", "'Unknown Group'", "true", "12345"}});
}

QByteArray Blueprints() {
    // BlueprintRow takes the blueprint ID and the product ID, then build, copy and invention
    // times, productivity modifier, waste factor, base chance and production limit, as the widget
    // checks show. Blueprint 682 has copy time x, and 777 is for type 12345, which is not
    // imported.
    return DumpFile("invBlueprintTypes",
                    {BlueprintRow(681, 100, "600", "1200", "3600", "120", "10", "0.4", "300"),
                     BlueprintRow(682, 200, "900", "x", "0", "150", "10", "0", "10"),
                     BlueprintRow(31000, 30000, "60", "60", "60", "60", "5", "0.3", "100"),
                     BlueprintRow(777, 12345, "1", "1", "1", "1", "1", "1", "1")});
}

QByteArray Materials() {
    // MaterialRow takes blueprint, activity, required type, quantity and damage. Activity 8 rows
    // become invention requirements and activity 1 rows manufacturing ones. Of 681's rows only the
    // datacore and the interface survive, and 682's row with damage x is skipped as unparsable.
    return DumpFile(
        "TL2MaterialsForTypeWithActivity",
        {MaterialRow(681, "8", 20410, "8", "1"), MaterialRow(681, "8", 25851, "1", "0.5"),
         MaterialRow(681, "1", 34, "-3", "1"),     // negative quantity
         MaterialRow(681, "3", 34, "10", "1"),     // activity 3
         MaterialRow(681, "1", 77777, "10", "1"),  // unknown required type
         MaterialRow(777, "1", 34, "10", "1"),     // blueprint of no item
         MaterialRow(12, "1", 34, "10", "1"),      // unknown blueprint
         MaterialRow(682, "1", 34, "100", "1"), MaterialRow(682, "1", 11530, "5", "1"),
         MaterialRow(682, "5", 20410, "1", "x"),  // damage not a number
         MaterialRow(31000, "1", 34, "7", "0.25")});
}

const ItemAmount* Requirement(const CatalogueItem& item, std::int32_t typeId,
                              ActivityCode activity) {
    for (const auto& r : item.Requirements)
        if (r->TypeID == typeId && r->Activity == activity) return r.get();
    return nullptr;
}

TEST_F(DumpImportTest, ImportsItemsBlueprintsAndMaterials) {
    WriteInputs(Pairs(), Types(), Blueprints(), Materials());
    DumpImportCounts counts;
    ASSERT_EQ(Import(MessageButton::No, &counts), DumpImportResult::Done);
    Vexilon& c = Core();

    // The three boxes are the warning question answered No, the summary and the Done box. The
    // summary counts 2 Tech 1, 3 Tech 2 and 4 other items, which add up to the catalogue's 9.
    ASSERT_EQ(test.messages.boxes.size(), 3u);
    EXPECT_EQ(test.messages.boxes[0].kind, MessageKind::Warning);
    EXPECT_EQ(test.messages.boxes[0].text, kImportQuestion);
    EXPECT_EQ(test.messages.boxes[1].kind, MessageKind::Plain);
    EXPECT_EQ(
        test.messages.boxes[1].text,
        "Loaded the following items:" + kLfCr + kLfCr + "2 T1 items " + kLfCr + "3 T2 items " +
            kLfCr + "4 other items, such as minerals, datacores, components, etc. " + kLfCr +
            kLfCr + "For a total of 9 items. For Trinity 1.0 this number should be 1188." + kLfCr +
            kLfCr + "Dropped 1 yields and requirements whose type ID names no imported item." +
            kLfCr + kLfCr + "Looking up blueprint information... (this will take a while)");
    // The material row whose damage is "x" is skipped, and said so.
    EXPECT_EQ(test.messages.boxes[2].text,
              "Done!" + kLfCr + kLfCr + "Skipped 1 rows whose values do not parse.");
    EXPECT_EQ(counts.DroppedEntries, 1);

    EXPECT_EQ(c.ItemCount(), 9);
    ASSERT_EQ(c.T1ItemCount(), 2);
    EXPECT_EQ(c.FindItem(999), nullptr);
    EXPECT_EQ(c.FindItem(500), nullptr);

    const CatalogueItem* widget = c.FindItem(100);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->ItemType, itT1Item);
    EXPECT_EQ(widget->Race, raAmarr);
    EXPECT_DOUBLE_EQ(widget->Volume, 5.5);
    ASSERT_EQ(widget->YieldCount(), 2);  // 999 names no imported item
    EXPECT_EQ(widget->Yields[0]->Item, c.FindItem(200));
    EXPECT_EQ(widget->Yields[1]->Item, c.FindItem(201));
    EXPECT_EQ(widget->Yields[0]->Amount, 1);
    // A pair gives a yield with amount 1 and damage 1.0.
    EXPECT_DOUBLE_EQ(widget->Yields[0]->Damage, 1.0);
    EXPECT_EQ(widget->BuildTime, 600);
    EXPECT_EQ(widget->CopyTime, 1200);
    EXPECT_EQ(widget->InventionTime, 3600);
    EXPECT_EQ(widget->ProductivityModifier, 120);
    EXPECT_EQ(widget->WasteFactor, 10);
    EXPECT_DOUBLE_EQ(widget->BaseChance, 0.4);
    EXPECT_EQ(widget->ProductionLimit, 300);
    // The ship data interface makes it a ship invention of the Amarr, needed not consumed.
    EXPECT_EQ(widget->InventionType, ivShip);
    EXPECT_EQ(widget->InventionRace, raAmarr);
    EXPECT_EQ(widget->RequirementCount(), 2);
    const ItemAmount* iface = Requirement(*widget, 25851, acInvention);
    ASSERT_NE(iface, nullptr);
    // The interface row's damage of 0.5 in the dump is stored as 0.0.
    EXPECT_DOUBLE_EQ(iface->Damage, 0.0);
    const ItemAmount* datacore = Requirement(*widget, 20410, acInvention);
    ASSERT_NE(datacore, nullptr);
    EXPECT_EQ(datacore->Amount, 8);
    EXPECT_EQ(widget->DatacoreSkill1, skLaserPhysics);

    const CatalogueItem* t2 = c.FindItem(200);
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->ItemType, itT2Item);
    EXPECT_EQ(t2->PortionSize, 10);
    EXPECT_EQ(t2->BuildTime, 900);
    EXPECT_EQ(t2->CopyTime, 0);  // "x" leaves the field
    EXPECT_EQ(t2->RequirementCount(), 2);
    // A ship invention makes the products' components and minerals take waste.
    EXPECT_TRUE(t2->ComponentWaste);
    EXPECT_TRUE(Requirement(*t2, 11530, acManufacturing)->SubjectToWaste);
    EXPECT_TRUE(Requirement(*t2, 34, acManufacturing)->SubjectToWaste);
    EXPECT_EQ(c.FindItem(201)->Name, QStringLiteral("Widget II 'Elite'"));

    EXPECT_EQ(c.FindItem(34)->ItemType, itMineral);
    EXPECT_DOUBLE_EQ(c.FindItem(34)->Volume, 0.01);
    EXPECT_EQ(c.FindItem(11530)->ItemType, itComponent);
    EXPECT_EQ(c.FindItem(20410)->ItemType, itDatacore);
    EXPECT_EQ(c.FindItem(25851)->ItemType, itInterface);

    // IDs beyond the range of the earlier fixed tables.
    const CatalogueItem* newer = c.FindItem(30000);
    ASSERT_NE(newer, nullptr);
    EXPECT_EQ(newer->ItemType, itT1Item);
    ASSERT_EQ(newer->YieldCount(), 1);
    EXPECT_EQ(newer->Yields[0]->Item, c.FindItem(30001));
    EXPECT_EQ(newer->BuildTime, 60);
    ASSERT_EQ(newer->RequirementCount(), 1);
    EXPECT_DOUBLE_EQ(newer->Requirements[0]->Damage, 0.25);
    EXPECT_FALSE(newer->ComponentWaste);
}

// The Tech 1 list is taken from the new catalogue. Names are sorted before comparing because the
// list's order is not checked, and after the second import the only entry is the very item
// FindItem(1) returns.
TEST_F(DumpImportTest, TheTech1ListIsRebuiltFromTheNewCatalogue) {
    WriteTypes(Lines({"2\t1", "4\t3"}), {TypeRow{"1", "'A I'"}, TypeRow{"2", "'A II'"},
                                         TypeRow{"3", "'B I'"}, TypeRow{"4", "'B II'"}});
    ASSERT_EQ(Import(MessageButton::No), DumpImportResult::Done);
    ASSERT_EQ(Core().T1ItemCount(), 2);
    QStringList names;
    for (int i = 0; i < Core().T1ItemCount(); ++i) names << Core().GetT1Item(i)->Name;
    names.sort();
    EXPECT_EQ(names, QStringList({"A I", "B I"}));
    // A second import frees the first catalogue; the list follows.
    WriteTypes(Lines({"2\t1"}), {TypeRow{"1", "'A I'"}, TypeRow{"2", "'A II'"}});
    ASSERT_EQ(Import(MessageButton::No), DumpImportResult::Done);
    ASSERT_EQ(Core().T1ItemCount(), 1);
    EXPECT_EQ(Core().GetT1Item(0), Core().FindItem(1));
}

// Cancel at the opening question ends the import after one box. The item added beforehand is the
// only one left, and types 1 and 2 are not added.
TEST_F(DumpImportTest, CancelChangesNothing) {
    WriteTypes(Lines({"2\t1"}), {TypeRow{"1", "'A I'"}, TypeRow{"2", "'A II'"}});
    Vexilon& c = Core();
    auto kept = std::make_unique<CatalogueItem>(QStringLiteral("Kept"), 42, itMineral);
    ASSERT_TRUE(c.AddItem(kept));
    EXPECT_EQ(Import(MessageButton::Cancel), DumpImportResult::Cancelled);
    EXPECT_EQ(test.messages.boxes.size(), 1u);
    EXPECT_EQ(c.ItemCount(), 1);
    EXPECT_NE(c.FindItem(42), nullptr);
}

TEST_F(DumpImportTest, AMissingInputIsNamedInOrderAndLeavesTheCatalogueAsItWas) {
    const char* files[] = {"T1-T2.txt", "dbo_invTypes.sql", "dbo_invBlueprintTypes.sql",
                           "TL2MaterialsForTypeWithActivity.sql"};
    // For each index, the inputs before it are written empty and the rest are absent, so the error
    // names the first missing file in the order T1-T2.txt, dbo_invTypes.sql,
    // dbo_invBlueprintTypes.sql, TL2MaterialsForTypeWithActivity.sql. The item and Tech 1 list
    // built beforehand must survive each failure.
    for (int missing = 0; missing < 4; ++missing) {
        TempRoot folder;
        for (int i = 0; i < 4; ++i)
            if (i < missing) folder.write(QStringLiteral("res/") + files[i], "");
        TestPlatform platform;
        Vexilon c(platform.platform, folder.path());
        auto kept = std::make_unique<CatalogueItem>(QStringLiteral("Kept"), 42, itT1Item);
        ASSERT_TRUE(c.AddItem(kept));
        c.RebuildT1List();
        platform.messages.clear();
        platform.messages.answers.push_back(MessageButton::No);
        EXPECT_EQ(ImportAllItems(c, platform.messages), DumpImportResult::MissingFile)
            << files[missing];
        // Two boxes: the opening question and the error naming the file under
        // ProgramFolder()/res/.
        ASSERT_EQ(platform.messages.boxes.size(), 2u);
        EXPECT_EQ(platform.messages.boxes[1].kind, MessageKind::Error);
        EXPECT_EQ(platform.messages.boxes[1].text, QStringLiteral("Unable to locate the file ") +
                                                       ProgramFolder() + "/res/" + files[missing] +
                                                       ".");
        EXPECT_EQ(c.ItemCount(), 1);
        EXPECT_EQ(c.T1ItemCount(), 1);
        EXPECT_NE(c.FindItem(42), nullptr);
    }
}

TEST_F(DumpImportTest, TheTech1TestComesBeforeTheMarketGroup) {
    // Type 1 is in the market group that makes Tritanium a mineral, yet as the Tech 1 side of a
    // pair it stays a Tech 1 item.
    WriteTypes(Lines({"2\t1"}), {TypeRow{"1", "'Ore I'", "true", "18"}, TypeRow{"2", "'Ore II'"}});
    ASSERT_EQ(Import(MessageButton::No), DumpImportResult::Done);
    EXPECT_EQ(Core().FindItem(1)->ItemType, itT1Item);
}

TEST_F(DumpImportTest, OnlyExactlyTrueIsPublished) {
    // An import needs a Tech 1 item (types 100 and 200).
    WriteTypes(Lines({"200\t100"}),
               {TypeRow{"1", "'a'", "True", "18"}, TypeRow{"2", "'b'", "TRUE", "18"},
                TypeRow{"3", "'c'", "true", "18"}, TypeRow{"4", "'d'", "1", "18"},
                TypeRow{"100", "'T I'"}, TypeRow{"200", "'T II'"}});
    // Only the exact text true publishes a row. True, TRUE and 1 are dropped, leaving types 3, 100
    // and 200.
    ASSERT_EQ(Import(MessageButton::No), DumpImportResult::Done);
    EXPECT_EQ(Core().ItemCount(), 3);
    EXPECT_NE(Core().FindItem(3), nullptr);
}

TEST_F(DumpImportTest, NamesOverSeveralLinesAndWithQuotes) {
    // Quoted names may span lines, with \r\n stored as the message line break, and doubled single
    // quotes collapse to one. Commas inside quotes do not end the field: item 2 still reads its
    // volume of 2.5, and the row after the long text still parses.
    WriteTypes(Lines({"200\t100"}), {TypeRow{"100", "'T I'"}, TypeRow{"200", "'T II'"},
                                     TypeRow{"1", "'First\r\nSecond\r\nThird'", "true", "18"},
                                     TypeRow{"2", "'Kaalakiota''s ''Best'', Edition'", "true", "18",
                                             "2.5", "1", "null", "'It''s, well,\r\nlong'"},
                                     TypeRow{"3", "'After'", "true", "20"}});
    ASSERT_EQ(Import(MessageButton::No), DumpImportResult::Done);
    EXPECT_EQ(Core().FindItem(1)->Name, "First" + kLfCr + "Second" + kLfCr + "Third");
    ASSERT_NE(Core().FindItem(2), nullptr);
    EXPECT_EQ(Core().FindItem(2)->Name, QStringLiteral("Kaalakiota's 'Best', Edition"));
    EXPECT_DOUBLE_EQ(Core().FindItem(2)->Volume, 2.5);
    EXPECT_EQ(Core().FindItem(3)->ItemType, itTradegoods);
}

TEST_F(DumpImportTest, VolumesReadInACommaLocale) {
    // While a comma-decimal locale is in force, the dump's dot-decimal 0.01 still reads as 0.01.
    CommaLocaleScope comma;
    WriteTypes(Lines({"200\t100"}), {TypeRow{"100", "'T I'"}, TypeRow{"200", "'T II'"},
                                     TypeRow{"34", "'Tritanium'", "true", "18", "0.01"}});
    ASSERT_EQ(Import(MessageButton::No), DumpImportResult::Done);
    EXPECT_DOUBLE_EQ(Core().FindItem(34)->Volume, 0.01);
}

TEST_F(DumpImportTest, UnreadableNumbersKeepTheirDefaults) {
    // A volume of null leaves 0.0, and a portion size of x or null leaves 1. A mineral's portion
    // of 100 is not taken either.
    WriteTypes(Lines({"2\t1"}), {TypeRow{"1", "'A I'", "true", "null", "null", "x"},
                                 TypeRow{"2", "'A II'", "true", "null", "1", "null"},
                                 TypeRow{"3", "'Min'", "true", "18", "1", "100"}});
    ASSERT_EQ(Import(MessageButton::No), DumpImportResult::Done);
    EXPECT_DOUBLE_EQ(Core().FindItem(1)->Volume, 0.0);
    EXPECT_EQ(Core().FindItem(1)->PortionSize, 1);
    EXPECT_EQ(Core().FindItem(2)->PortionSize, 1);
    EXPECT_EQ(Core().FindItem(3)->PortionSize, 1);  // other items keep a portion of 1
}

TEST_F(DumpImportTest, ADuplicateTypeIsAddedAndCountedOnce) {
    DumpImportCounts counts;
    // The first of the two rows with ID 34 wins. It is counted once as an other item and once as a
    // duplicate row, and it keeps the name Tritanium.
    WriteTypes(Lines({"200\t100"}), {TypeRow{"100", "'T I'"}, TypeRow{"200", "'T II'"},
                                     TypeRow{"34", "'Tritanium'", "true", "18"},
                                     TypeRow{"34", "'Tritanium again'", "true", "18"}});
    ASSERT_EQ(Import(MessageButton::No, &counts), DumpImportResult::Done);
    EXPECT_EQ(counts.OtherItems, 1);
    EXPECT_EQ(counts.DuplicateRows, 1);
    EXPECT_EQ(Core().ItemCount(), 3);
    EXPECT_EQ(Core().FindItem(34)->Name, QStringLiteral("Tritanium"));
}

// An interface's quoted name, with the invention type and race its Tech 1 item is expected to get.
struct InterfaceCase {
    const char* name;
    InventionTypeCode type;
    RaceCode race;
};

TEST_F(DumpImportTest, TheDataInterfaceSetsInventionTypeAndRace) {
    // Each case links blueprint 5 of item 1 through an activity 8 row to interface 9, and only the
    // interface's name varies. The lower-case cryptic name still gives ship and Minmatar, Plain
    // Data Interface gives normal and no race, and component waste comes only with a ship
    // invention.
    const InterfaceCase cases[] = {{"'Occult Ship Data Interface'", ivShip, raAmarr},
                                   {"'Esoteric Tuner Data Interface'", ivRig, raCaldari},
                                   {"'Incognito Data Interface'", ivNormal, raGallente},
                                   {"'cryptic ship data interface'", ivShip, raMinmatar},
                                   {"'Plain Data Interface'", ivNormal, raNone}};
    for (const InterfaceCase& c : cases) {
        TempRoot folder;
        folder.write(QStringLiteral("res/T1-T2.txt"), Lines({"2\t1"}));
        folder.write(QStringLiteral("res/dbo_invTypes.sql"),
                     DumpFile("invTypes", {TypeRow{"1", "'A I'"}, TypeRow{"2", "'A II'"},
                                           TypeRow{"9", c.name, "true", "980"}}));
        folder.write(
            QStringLiteral("res/dbo_invBlueprintTypes.sql"),
            DumpFile("invBlueprintTypes", {BlueprintRow(5, 1, "1", "1", "1", "1", "1", "1", "1")}));
        folder.write(QStringLiteral("res/TL2MaterialsForTypeWithActivity.sql"),
                     DumpFile("m", {MaterialRow(5, "8", 9, "1", "1")}));
        TestPlatform platform;
        Vexilon imported(platform.platform, folder.path());
        platform.messages.answers.push_back(MessageButton::No);
        ASSERT_EQ(ImportAllItems(imported, platform.messages), DumpImportResult::Done);
        EXPECT_EQ(imported.FindItem(1)->InventionType, c.type) << c.name;
        EXPECT_EQ(imported.FindItem(1)->InventionRace, c.race) << c.name;
        EXPECT_EQ(imported.FindItem(1)->ComponentWaste, c.type == ivShip) << c.name;
    }
}

TEST_F(DumpImportTest, YesReloadsTheUserItemDataAndNoDoesNot) {
    // user/UserItems.dat: version 0.41, no decryptors, one item record for type 34.
    const QByteArray userItems = VersionBytes(0.41) + Bytes(40)
                                                          .i32(0, 34)
                                                          .f64(8, 4.5)
                                                          .u8(16, 1)
                                                          .i32(20, 3)
                                                          .i32(24, -1)
                                                          .i32(28, -1)
                                                          .i32(32, -1)
                                                          .data();
    // With Yes to the opening question, the user item file is read back into the new catalogue, so
    // type 34 gets Price 4.5 and BpoME 3. With No, both stay 0. Empty blueprint and material files
    // still let the import finish.
    for (const bool reload : {true, false}) {
        TempRoot folder;
        folder.write(QStringLiteral("user/UserItems.dat"), userItems);
        folder.write(QStringLiteral("res/T1-T2.txt"), Lines({"200\t100"}));
        folder.write(QStringLiteral("res/dbo_invTypes.sql"),
                     DumpFile("invTypes", {TypeRow{"34", "'Tritanium'", "true", "18"},
                                           TypeRow{"100", "'T I'"}, TypeRow{"200", "'T II'"}}));
        folder.write(QStringLiteral("res/dbo_invBlueprintTypes.sql"), "");
        folder.write(QStringLiteral("res/TL2MaterialsForTypeWithActivity.sql"), "");
        TestPlatform platform;
        Vexilon imported(platform.platform, folder.path());
        platform.messages.answers.push_back(reload ? MessageButton::Yes : MessageButton::No);
        ASSERT_EQ(ImportAllItems(imported, platform.messages), DumpImportResult::Done);
        const CatalogueItem* item = imported.FindItem(34);
        ASSERT_NE(item, nullptr);
        EXPECT_DOUBLE_EQ(item->Price, reload ? 4.5 : 0.0);
        EXPECT_EQ(item->BpoME, reload ? 3 : 0);
    }
}

TEST_F(DumpImportTest, TheDumpFilesComeFromANamedFolder) {
    // Only the three SQL dumps move to the named folder; T1-T2.txt is still read from res/. The
    // first run lacks the materials dump and names it under the dump folder. Once that dump is
    // written, the same core imports.
    root.write(QStringLiteral("res/T1-T2.txt"), Lines({"2\t1"}));
    root.write(QStringLiteral("dump/dbo_invTypes.sql"),
               DumpFile("invTypes", {TypeRow{"34", "'Tritanium'", "true", "18"},
                                     TypeRow{"1", "'A I'"}, TypeRow{"2", "'A II'"}}));
    root.write(QStringLiteral("dump/dbo_invBlueprintTypes.sql"), "");
    const QString dump = root.path() + QStringLiteral("/dump");
    Vexilon& c = Core();
    test.messages.answers.push_back(MessageButton::No);
    EXPECT_EQ(ImportAllItems(c, test.messages, DumpSource(dump)), DumpImportResult::MissingFile);
    EXPECT_EQ(test.messages.boxes.back().text, QStringLiteral("Unable to locate the file ") + dump +
                                                   "/TL2MaterialsForTypeWithActivity.sql.");
    root.write(QStringLiteral("dump/TL2MaterialsForTypeWithActivity.sql"), "");
    test.messages.answers.push_back(MessageButton::No);
    EXPECT_EQ(ImportAllItems(c, test.messages, DumpSource(dump)), DumpImportResult::Done);
    EXPECT_NE(c.FindItem(34), nullptr);
}

// --- an import never replaces the catalogue with less than it should ----------------------

TEST_F(DumpImportTest, AnImportWithoutATech1ItemIsRefusedAndReplacesNothing) {
    struct Case {
        const char* what;
        QByteArray pairs;
        QByteArray types;
        const char* cause;
    };
    // Three ways to find no Tech 1 item: an empty type dump, type rows whose IDs do not parse
    // (counted as 2 in the cause), and an empty pairs file. The message names the cause.
    const Case cases[] = {
        {"empty type dump", Lines({"2\t1"}), QByteArray(),
         "no published row of dbo_invTypes.sql is a Tech 1 type of res/T1-T2.txt (0 rows do not "
         "parse)."},
        {"type rows that do not parse", Lines({"2\t1"}),
         DumpFile("invTypes", {TypeRow{"x1", "'A I'"}, TypeRow{"2y", "'A II'"}}),
         "no published row of dbo_invTypes.sql is a Tech 1 type of res/T1-T2.txt (2 rows do not "
         "parse)."},
        {"no pairs", QByteArray(), DumpFile("invTypes", {TypeRow{"1", "'A I'"}}),
         "res/T1-T2.txt holds no pair of a Tech 2 and a Tech 1 type ID."},
    };
    for (const Case& c : cases) {
        TempRoot folder;
        folder.write(QStringLiteral("res/T1-T2.txt"), c.pairs);
        folder.write(QStringLiteral("res/dbo_invTypes.sql"), c.types);
        folder.write(QStringLiteral("res/dbo_invBlueprintTypes.sql"), QByteArray());
        folder.write(QStringLiteral("res/TL2MaterialsForTypeWithActivity.sql"), QByteArray());
        TestPlatform platform;
        Vexilon imported(platform.platform, folder.path());
        auto kept = std::make_unique<CatalogueItem>(QStringLiteral("Kept"), 42, itT1Item);
        ASSERT_TRUE(imported.AddItem(kept));
        // Item 42 is on the Tech 1 list and priced 7.0, so the test can see that the catalogue,
        // the list and the item's data all stay unchanged, even with Yes given to the reload
        // question.
        imported.RebuildT1List();
        imported.FindItem(42)->Price = 7.0;
        platform.messages.clear();
        platform.messages.answers.push_back(MessageButton::Yes);
        EXPECT_EQ(ImportAllItems(imported, platform.messages), DumpImportResult::Refused) << c.what;
        EXPECT_EQ(platform.messages.texts().back(),
                  QStringLiteral("The import found no Tech 1 item: ") + c.cause +
                      " The catalogue was left as it was.")
            << c.what;
        EXPECT_EQ(platform.messages.boxes.back().kind, MessageKind::Error) << c.what;
        ASSERT_EQ(imported.ItemCount(), 1) << c.what;
        EXPECT_EQ(imported.T1ItemCount(), 1) << c.what;
        EXPECT_DOUBLE_EQ(imported.FindItem(42)->Price, 7.0) << c.what;
    }
}

TEST_F(DumpImportTest, AnImportThatDropsMoreThanHalfOfTheItemsAsksFirst) {
    // Five items now; the dump gives two.
    WriteTypes(Lines({"2\t1"}), {TypeRow{"1", "'A I'"}, TypeRow{"2", "'A II'"}});
    Vexilon& c = Core();
    for (int id = 40; id < 45; ++id) {
        auto item = std::make_unique<CatalogueItem>(QStringLiteral("Old"), id, itMineral);
        ASSERT_TRUE(c.AddItem(item));
    }
    // Two kept out of five is fewer than half, so the question is asked. After the refusal the
    // catalogue keeps its five items and type 1 stays absent.
    const QString question = QStringLiteral(
                                 "The import keeps only 2 of the 5 items of the "
                                 "present catalogue.") +
                             kLfCr + kLfCr + "Replace the catalogue all the same?";
    // No to reloading; the question's default is No.
    test.messages.answers = {MessageButton::No};
    EXPECT_EQ(ImportAllItems(c, test.messages), DumpImportResult::Refused);
    EXPECT_EQ(test.messages.texts().back(), question);
    EXPECT_EQ(c.ItemCount(), 5);
    EXPECT_EQ(c.FindItem(1), nullptr);
    // The command line refuses without a question; told to, it replaces.
    test.messages.clear();
    test.messages.answers = {MessageButton::No};
    EXPECT_EQ(ImportAllItems(c, test.messages, DumpSource(), nullptr, LargeDrop::Refuse),
              DumpImportResult::Refused);
    EXPECT_EQ(test.messages.boxes.back().kind, MessageKind::Error);
    EXPECT_EQ(c.ItemCount(), 5);
    // No to reloading, OK to the summary, Yes to the question.
    test.messages.answers = {MessageButton::No, MessageButton::Ok, MessageButton::Yes};
    EXPECT_EQ(ImportAllItems(c, test.messages), DumpImportResult::Done);
    EXPECT_EQ(c.ItemCount(), 2);
}

TEST_F(DumpImportTest, RepeatedRowsAreTakenOnceAndCounted) {
    // Every row twice: the pair, the types, the blueprint and the material.
    WriteInputs(
        Lines({"2\t1", "2\t1"}),
        DumpFile("invTypes", {TypeRow{"1", "'A I'"}, TypeRow{"1", "'A I'"}, TypeRow{"2", "'A II'"},
                              TypeRow{"34", "'Tritanium'", "true", "18"}, TypeRow{"2", "'A II'"}}),
        DumpFile("invBlueprintTypes",
                 {BlueprintRow(681, 1, "600", "60", "60", "60", "10", "0", "300"),
                  BlueprintRow(681, 1, "600", "60", "60", "60", "10", "0", "300")}),
        DumpFile("TL2MaterialsForTypeWithActivity",
                 {MaterialRow(681, "1", 34, "100", "1"), MaterialRow(681, "1", 34, "100", "1")}));
    DumpImportCounts counts;
    // Repeats are not summed: item 1 has one yield and one requirement of 100 rather than 200, and
    // each kind of item is counted once.
    ASSERT_EQ(Import(MessageButton::No, &counts), DumpImportResult::Done);
    const CatalogueItem* t1 = Core().FindItem(1);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->YieldCount(), 1);
    ASSERT_EQ(t1->RequirementCount(), 1);
    EXPECT_EQ(t1->Requirements[0]->Amount, 100);
    EXPECT_EQ(counts.T1Items, 1);
    EXPECT_EQ(counts.T2Items, 1);
    EXPECT_EQ(counts.OtherItems, 1);
    // The pair, two types and the material row; a repeated blueprint row changes nothing.
    EXPECT_EQ(counts.DuplicateRows, 4);
    // The Done box reports the four repeats where the first test's Done box reported a skipped
    // row.
    EXPECT_EQ(test.messages.texts().back(),
              "Done!" + kLfCr + kLfCr + "Took 4 repeated rows and pairs once.");
}

}  // namespace
