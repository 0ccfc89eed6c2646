// The application core: load order, linking, user data overlay, the organisation tree
// and the save sequence, on program folders built byte by byte.

#include <gtest/gtest.h>

#include <QFile>
#include <limits>
#include <optional>

#include "catalogue/RecordFile.h"
#include "core/ShoppingListStore.h"
#include "core/Vexilon.h"
#include "support/DamagedCopy.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"

namespace {

// Type IDs in ascending slot order of the 1999-slot table, so the files below are in
// the order the core saves them.
constexpr std::int32_t kTritanium = 34, kPyerite = 35, kHeatSink = 2363, kHeatSink2 = 2364,
                       kLaser = 20413, kQuantum = 20414;

QByteArray NewItemsFile() {
    ItemFixture t1{"Heat Sink I", kHeatSink, itT1Item};
    t1.race = raAmarr;
    // The invention race set here is what later yields the Amarr encryption skill checked in
    // LoadsLinksAndOverlaysAFullFolder.
    t1.inventionType = ivNormal;
    t1.inventionRace = raAmarr;
    t1.productionLimit = 300;
    t1.baseChance = 0.4;
    // With a waste factor of 10, the 100 Tritanium costs 110 units; see the BuildCost check.
    t1.wasteFactor = 10;
    t1.yieldCount = 1;
    t1.requirementCount = 3;
    ItemFixture t2{"Heat Sink II", kHeatSink2, itT2Item};
    t2.requirementCount = 1;
    return VersionBytes(0.41) + ItemRecordBytes({"Tritanium", kTritanium, itMineral}) +
           ItemRecordBytes({"Pyerite", kPyerite, itMineral}) + ItemRecordBytes(t1) +
           AmountRecordBytes(kHeatSink2, acNone, 1, false, 0.0) +
           AmountRecordBytes(kTritanium, acManufacturing, 100, true, 1.0) +
           AmountRecordBytes(kLaser, acInvention, 8, false, 1.0) +
           AmountRecordBytes(kQuantum, acInvention, 2, false, 1.0) + ItemRecordBytes(t2) +
           AmountRecordBytes(kPyerite, acManufacturing, 50, true, 1.0) +
           ItemRecordBytes({"Datacore - Laser Physics", kLaser, itDatacore}) +
           ItemRecordBytes({"Datacore - Quantum Physics", kQuantum, itDatacore});
}

// Writes the version, then the two 16-byte decryptor price records, then one 40-byte record per
// catalogue item in the catalogue's order, so saving it again gives the same bytes. Only the two
// heat sinks carry node IDs, which place them in group 0 of the tree.
// ExpectTheUserDataOfUserItemsFile lists the same values by hand.
QByteArray UserItemsFile() {
    return VersionBytes(0.41) + DecryptorPriceRecordBytes(23183, 250000.0) +
           DecryptorPriceRecordBytes(23184, 125.5) +
           UserItemRecordBytes(kTritanium, 2.5, false, 0) +
           UserItemRecordBytes(kPyerite, 5.0, false, 0) +
           UserItemRecordBytes(kHeatSink, 1000.0, true, 4, 0, 0, 0) +
           UserItemRecordBytes(kHeatSink2, 90000.0, false, 0, 0, 0, 0) +
           UserItemRecordBytes(kLaser, 100000.0, false, 0) +
           UserItemRecordBytes(kQuantum, 50000.0, false, 0);
}

// A complete program folder.
void WriteFullFolder(const TempRoot& root) {
    // The location file shares version 0.41 with the item files, while the region file is at 0.43.
    // Other tests rely on each file loading only at its own version.
    root.write("res/Locations.dat",
               VersionBytes(0.41) + LocationRecordBytes("Lab", 1, 1.0, 1.0, acInvention));
    root.write("res/Regions.dat", VersionBytes(0.43) + RegionRecordBytes("The Forge", 10000002, 2));
    // The decryptor file starts with a count of decryptor types only (one here). The two decryptor
    // records follow the type record without a count of their own.
    root.write("res/decryptors",
               Int32Bytes(1) + DecryptorTypeRecordBytes("Accelerant", 7, 1.2, 2, 1, 1) +
                   DecryptorRecordBytes(23183, 7, "Occult Accelerant", raAmarr) +
                   DecryptorRecordBytes(23184, 7, "Cryptic Accelerant", raMinmatar));
    // One category 0, subcategory 0 under it and group 0 under that: the nodes the heat sinks'
    // user records point at.
    root.write("res/Categories.dat", CategoryRecordBytes(0, "Modules"));
    root.write("res/Subcategories.dat", ChildNodeRecordBytes(0, "Engineering", 0));
    root.write("res/Groups.dat", ChildNodeRecordBytes(0, "Heat Sinks", 0));
    root.write("res/NewItems.dat", NewItemsFile());
    root.write("user/UserItems.dat", UserItemsFile());
    root.write("user/Settings.dat", DefaultSettingsFileBytes());
    // An empty shopping list and an invention result file with a count of 0 still have to load
    // without a message.
    root.write("user/Shoppinglist.dat", VersionBytes(0.41));
    root.write("user/InventionResults.dat", VersionBytes(0.41) + Int32Bytes(0));
}

// The expected "file missing" message. The path is read from ProgramFolder() at the moment of the
// call.
QString Missing(const char* relative) {
    return "Unable to locate the file " + ProgramFolder() + "/" + relative + ".";
}

}  // namespace

// A complete folder loads with no message. Its six items are linked to each other, and the user
// file's prices, flags and tree places are laid over them.
TEST(Core, LoadsLinksAndOverlaysAFullFolder) {
    TempRoot root;
    WriteFullFolder(root);
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join("\n");
    EXPECT_EQ(core.ItemCount(), 6);
    ASSERT_EQ(core.T1ItemCount(), 1);
    CatalogueItem* heatSink = core.GetT1Item(0);
    EXPECT_EQ(heatSink->Name, "Heat Sink I");
    ASSERT_EQ(heatSink->YieldCount(), 1);
    EXPECT_EQ(heatSink->GetYield(0)->Item, core.FindItem(kHeatSink2));
    EXPECT_EQ(heatSink->GetRequirement(0)->Item, core.FindItem(kTritanium));
    // Linked last to first: the later datacore is datacore 1.
    EXPECT_EQ(heatSink->DatacoreSkill1, skQuantumPhysics);
    // The later datacore (Quantum Physics) is datacore 1, so its amount is the 2 from the last
    // amount record.
    EXPECT_EQ(heatSink->DatacoreAmount1, 2);
    EXPECT_EQ(heatSink->DatacoreSkill2, skLaserPhysics);
    // Comes from the item's invention race, Amarr.
    EXPECT_EQ(heatSink->EncryptionSkill, skAmarrEncryptionMethods);
    // User data.
    EXPECT_DOUBLE_EQ(heatSink->Price, 1000.0);
    EXPECT_TRUE(heatSink->Manufacture);
    EXPECT_EQ(heatSink->BpoME, 4);
    // Category and group come from the node IDs in the user record, resolved against the loaded
    // tree.
    EXPECT_EQ(heatSink->Category, core.FindCategory(0));
    EXPECT_EQ(heatSink->Group, core.FindGroup(0));
    EXPECT_DOUBLE_EQ(core.FindDecryptor(23184)->Price, 125.5);
    // 100 Tritanium plus 10 % waste gives 110 units at the user price 2.5, which is 275.
    EXPECT_DOUBLE_EQ(heatSink->BuildCost(1, 0, 1.0), 110 * 2.5);
    // The invention cost adds up only the invention requirements: 8 × 100000 + 2 × 50000 = 900000.
    // Tritanium is not part of it.
    EXPECT_DOUBLE_EQ(heatSink->InventionCost(1, 1.0), 8 * 100000.0 + 2 * 50000.0);
    // Decryptor look-ups.
    EXPECT_EQ(core.RaceDecryptorCount(raAmarr), 1);
    // Decryptors are listed per race: Minmatar has one, so index 1 is past the end and returns
    // nullptr, not an error.
    EXPECT_EQ(core.GetRaceDecryptor(raMinmatar, 0)->TypeID, 23184);
    EXPECT_EQ(core.GetRaceDecryptor(raMinmatar, 1), nullptr);
    EXPECT_EQ(core.FindDecryptorType(7)->Name, "Accelerant");
    EXPECT_EQ(core.Locations().count(), 1);
    EXPECT_EQ(core.Regions().count(), 1);
}

// MaintenanceMode is a global switch that lets Save write the catalogue files too. It is cleared
// right after the scope, or every later test would write them. The core lives in its own scope so
// that it is destroyed before the files are read.
TEST(Core, SavingWhatWasLoadedGivesTheSameBytes) {
    TempRoot root;
    WriteFullFolder(root);
    TestPlatform test;
    MaintenanceMode = true;
    {
        Vexilon core(test.platform, root.path());
        core.Save();
    }
    MaintenanceMode = false;
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join("\n");
    EXPECT_EQ(root.read("res/NewItems.dat"), NewItemsFile());
    EXPECT_EQ(root.read("user/UserItems.dat"), UserItemsFile());
    EXPECT_EQ(root.read("user/Settings.dat"), DefaultSettingsFileBytes());
    EXPECT_EQ(root.read("res/Locations.dat"),
              VersionBytes(0.41) + LocationRecordBytes("Lab", 1, 1.0, 1.0, acInvention));
    EXPECT_EQ(root.read("res/Regions.dat"),
              VersionBytes(0.43) + RegionRecordBytes("The Forge", 10000002, 2));
}

// Without the switch, changes to the catalogue, locations and regions are not written: those files
// keep their byte counts (a version plus one 136-byte location, or one 264-byte region). Only the
// user file takes the new price and keeps its size.
TEST(Core, WithoutTheMaintenanceSwitchOnlyUserFilesAreWritten) {
    TempRoot root;
    WriteFullFolder(root);
    const QByteArray items = root.read("res/NewItems.dat");
    TestPlatform test;
    {
        Vexilon core(test.platform, root.path());
        core.FindItem(kHeatSink)->Name = "Renamed";
        core.FindItem(kHeatSink)->Price = 42.0;
        core.Locations().clear();
        core.Regions().clear();
        core.Save();
    }
    EXPECT_EQ(root.read("res/NewItems.dat"), items);
    // Locations().clear() left the file untouched; it is still 8 + 136 bytes.
    EXPECT_EQ(root.read("res/Locations.dat").size(), 8 + 136);
    EXPECT_EQ(root.read("res/Regions.dat").size(), 8 + 264);
    const QByteArray user = root.read("user/UserItems.dat");
    EXPECT_NE(user, UserItemsFile());
    EXPECT_EQ(user.size(), UserItemsFile().size());
}

// Each missing file gives one message, and loading goes on. The message order is therefore the
// load order: settings and shopping list, the resource files, the tree, the catalogue, and last
// the user items and invention results.
TEST(Core, EmptyFolderReportsEveryMissingFileInLoadOrder) {
    TempRoot root;
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_EQ(test.messages.texts(),
              (QStringList{Missing("user/Settings.dat"), Missing("user/Shoppinglist.dat"),
                           Missing("res/Locations.dat"), Missing("res/Regions.dat"),
                           Missing("res/decryptors"), Missing("res/Categories.dat"),
                           Missing("res/Subcategories.dat"), Missing("res/Groups.dat"),
                           Missing("res/NewItems.dat"), Missing("user/UserItems.dat"),
                           Missing("user/InventionResults.dat")}));
    EXPECT_EQ(core.ItemCount(), 0);
    EXPECT_EQ(core.T1ItemCount(), 0);
}

// A job whose item the catalogue lacks is not loaded, but it is written back in its place, so the
// saved file equals the original byte for byte.
TEST(Core, TheShoppingListResolvesAgainstTheCatalogueAndIsSavedWithTheUserFiles) {
    TempRoot root;
    WriteFullFolder(root);
    // Shopping list records: decryptor, item, amount, shop type, ME, factor, list byte.
    auto record = [](std::int32_t decryptor, std::int32_t item, std::uint8_t list) {
        // A 40-byte record: decryptor at 0, item at 4, an amount of 3 at 8, the shop type at 12,
        // the factor 1.0 at 24 and the list byte at 32. The bytes not set stay zero.
        return Bytes(40)
            .i32(0, decryptor)
            .i32(4, item)
            .i32(8, 3)
            .u8(12, 0)
            .f64(24, 1.0)
            .u8(32, list);
    };
    // The entries of an item the catalogue lacks are kept in their places.
    const QByteArray file = VersionBytes(0.41) + record(-1, 99999, 0) +
                            record(23183, kHeatSink, 0) + record(-1, 99999, 1);
    root.write("user/Shoppinglist.dat", file);
    TestPlatform test;
    {
        Vexilon core(test.platform, root.path());
        EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join("\n");
        ASSERT_EQ(core.ShoppingList().JobCount(), 1);
        EXPECT_EQ(core.ShoppingList().GetJob(0)->Item, core.FindItem(kHeatSink));
        EXPECT_EQ(core.ShoppingList().GetJob(0)->Decryptor, core.FindDecryptor(23183));
        // The only record with list byte 1 names the unknown item, so nothing lands in the buy
        // list.
        EXPECT_EQ(core.ShoppingList().BuyCount(), 0);
        EXPECT_TRUE(core.Save());
    }
    EXPECT_EQ(root.read("user/Shoppinglist.dat"), file);
}

// No loader exists for version 0.42, so loading the catalogue stops. Linking and the user items
// are then skipped altogether: the empty user file would raise a second message if it were read.
TEST(Core, ItemFileVersionFailureSkipsLinkingAndUserItems) {
    TempRoot root;
    WriteFullFolder(root);
    root.write("res/NewItems.dat", VersionBytes(0.42) + NewItemsFile().mid(8));
    root.write("user/UserItems.dat", QByteArray());  // would show a message if it were read
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_EQ(test.messages.texts(),
              QStringList{"Error reading NewItems.dat: no suitable load function found."});
    EXPECT_EQ(core.ItemCount(), 0);
}

// A missing catalogue does not stop the user file from being read. Its 7 trailing bytes are less
// than one 40-byte record, which gives the invalid-item message and a damaged copy. The decryptor
// prices read before that point are still applied.
TEST(Core, MissingItemFileStillReadsUserItems) {
    TempRoot root;
    WriteFullFolder(root);
    QFile::remove(root.path() + "/res/NewItems.dat");
    root.write("user/UserItems.dat", UserItemsFile() + QByteArray(7, '\1'));
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_EQ(test.messages.texts(),
              (QStringList{Missing("res/NewItems.dat"),
                           "Error reading UserItems.dat: invalid item." +
                               DamagedCopyNote(root.path(), "user/UserItems.dat")}));
    EXPECT_DOUBLE_EQ(core.FindDecryptor(23183)->Price, 250000.0);
}

// Each case damages one file of an otherwise full folder. It expects exactly one message and the
// number of items that were still read. Files the program writes back (user and tree files) get
// the note about their damaged copy; catalogue files do not, since they are not written outside
// maintenance.
TEST(Core, DamagedFilesGiveTheirMessagesAndKeepWhatWasRead) {
    struct Case {
        const char* what;
        QString file;
        QByteArray content;
        QString message;
        int items;
        // True where the file is written back on save, so its bytes have to be kept first.
        bool keptBeside;  // the program writes the file back, so its bytes are kept first
    };
    const QByteArray items = NewItemsFile();
    QByteArray hugeCount = items;
    // The Heat Sink I record says it has two billion yields.
    hugeCount.replace(8 + 2 * 184 + 172, 4, Int32Bytes(2000000000));
    QByteArray negativeCount = items;
    // 176 into the same record, the field after the one changed above, is set to -1.
    negativeCount.replace(8 + 2 * 184 + 176, 4, Int32Bytes(-1));
    const Case cases[] = {
        {"item file cut inside a record", "res/NewItems.dat", items.left(8 + 184 + 100),
         "Error reading NewItems.dat: invalid item.", 1, false},
        {"item file with a yield count beyond the file", "res/NewItems.dat", hugeCount,
         "Error reading NewItems.dat: invalid item.", 2, false},
        {"item file with a negative count", "res/NewItems.dat", negativeCount,
         "Error reading NewItems.dat: invalid item.", 2, false},
        {"item file shorter than a version", "res/NewItems.dat", QByteArray(4, '\0'),
         "Error reading NewItems.dat: invalid version information.", 0, false},
        {"user file cut in the decryptor prices", "user/UserItems.dat",
         UserItemsFile().left(8 + 20), "Error reading UserItems.dat: invalid decryptor.", 6, true},
        {"user file with a wrong version", "user/UserItems.dat", VersionBytes(0.43),
         "Error reading UserItems.dat: no suitable load function found.", 6, true},
        {"user file shorter than a version", "user/UserItems.dat", QByteArray(7, '\0'),
         "Error reading UserItems.dat: invalid version information.", 6, true},
        {"region file with a wrong version", "res/Regions.dat", VersionBytes(0.41),
         "Error reading Regions.dat: no suitable load function found.", 6, false},
        {"empty region file", "res/Regions.dat", QByteArray(),
         "Error reading Regions.dat: invalid version information.", 6, false},
        {"category file cut", "res/Categories.dat", CategoryRecordBytes(0, "A").left(30),
         "Error loading Category", 6, true},
        {"subcategory file cut", "res/Subcategories.dat", QByteArray(59, '\0'),
         "Error loading Subcategory", 6, true},
        {"group file cut", "res/Groups.dat", QByteArray(61, '\0'), "Error loading Group", 6, true},
    };
    // A fresh full folder per case, so each damage is seen alone.
    for (const Case& c : cases) {
        TempRoot root;
        WriteFullFolder(root);
        root.write(c.file, c.content);
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        EXPECT_EQ(test.messages.texts(),
                  QStringList{c.message +
                              (c.keptBeside ? DamagedCopyNote(root.path(), c.file) : QString())})
            << c.what;
        EXPECT_EQ(core.ItemCount(), c.items) << c.what;
    }
}

// Yields, requirements and user records that name an unknown TypeID, and node IDs (42) that name
// no node, load without a message. They resolve to nullptr and add nothing to costs or requirement
// lists.
TEST(Core, UnknownUserRecordsAndDanglingReferencesCountAsNothing) {
    TempRoot root;
    WriteFullFolder(root);
    ItemFixture orphan{"Orphan Widget I", 5000, itT1Item};
    orphan.yieldCount = 1;
    orphan.requirementCount = 1;
    root.write("res/NewItems.dat", NewItemsFile() + ItemRecordBytes(orphan) +
                                       AmountRecordBytes(777777, acNone, 1, false, 0) +
                                       AmountRecordBytes(888888, acManufacturing, 5, true, 1));
    root.write("user/UserItems.dat", UserItemsFile() + UserItemRecordBytes(999999, 1.0, false, 0) +
                                         UserItemRecordBytes(5000, 7.0, false, 0, 42, 42, 42));
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join("\n");
    CatalogueItem* item = core.FindItem(5000);
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ(item->Price, 7.0);
    EXPECT_EQ(item->Category, nullptr);  // node IDs that name nothing
    EXPECT_EQ(item->GetYield(0)->Item, nullptr);
    // The only requirement names the unknown 888888, so ten runs still cost 0.
    EXPECT_EQ(item->BuildCost(10, 0, 1.0), 0.0);
    EXPECT_TRUE(item->BuildRequirementList(1, 0, 1.0, acManufacturing).empty());
}

// A record whose TypeID is already taken is kept out of the look-up table, so ItemCount stays 6
// and FindItem still returns the first record. A Tech 1 duplicate still joins the Tech 1 list, as
// its second entry.
TEST(Core, DuplicateTypeIdsStayOutOfTheTableButTech1IsListed) {
    TempRoot root;
    WriteFullFolder(root);
    root.write("res/NewItems.dat",
               NewItemsFile() + ItemRecordBytes({"Second Heat Sink I", kHeatSink, itT1Item}) +
                   ItemRecordBytes({"Second Tritanium", kTritanium, itMineral}));
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_EQ(core.ItemCount(), 6);
    EXPECT_EQ(core.T1ItemCount(), 2);
    EXPECT_EQ(core.FindItem(kHeatSink)->Name, "Heat Sink I");
    EXPECT_EQ(core.GetT1Item(1)->Name, "Second Heat Sink I");
    EXPECT_EQ(core.FindItem(kTritanium)->Name, "Tritanium");
}

// AddItem takes the unique_ptr by reference. It leaves the pointer to the caller when the TypeID
// is taken, and takes ownership (leaving nullptr) when it succeeds.
TEST(Core, AddItemRefusesATakenTypeId) {
    TempRoot root;
    WriteFullFolder(root);
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    auto item = std::make_unique<CatalogueItem>("New", kTritanium, itNone);
    EXPECT_FALSE(core.AddItem(item));
    ASSERT_NE(item, nullptr);  // still the caller's
    // 36 is free in this catalogue, so the second call succeeds.
    item->TypeID = 36;
    EXPECT_TRUE(core.AddItem(item));
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(core.FindItem(36)->Name, "New");
}

// --- the user's data survives damaged and missing files ----------------------------------

namespace {
// What UserItemsFile holds, written out by hand.
void ExpectTheUserDataOfUserItemsFile(Vexilon& core, const char* what) {
    // Placed means the item has a group; only the two heat sinks have one in UserItemsFile.
    struct Expected {
        std::int32_t typeId;
        double price;
        bool manufacture;
        std::int32_t bpoMe;
        bool placed;
    };
    for (const Expected& e :
         {Expected{kTritanium, 2.5, false, 0, false}, Expected{kPyerite, 5.0, false, 0, false},
          Expected{kHeatSink, 1000.0, true, 4, true}, Expected{kHeatSink2, 90000.0, false, 0, true},
          Expected{kLaser, 100000.0, false, 0, false},
          Expected{kQuantum, 50000.0, false, 0, false}}) {
        const CatalogueItem* item = core.FindItem(e.typeId);
        ASSERT_NE(item, nullptr) << what << ": " << e.typeId;
        EXPECT_DOUBLE_EQ(item->Price, e.price) << what << ": " << e.typeId;
        EXPECT_EQ(item->Manufacture, e.manufacture) << what << ": " << e.typeId;
        EXPECT_EQ(item->BpoME, e.bpoMe) << what << ": " << e.typeId;
        EXPECT_EQ(item->Group != nullptr, e.placed) << what << ": " << e.typeId;
    }
    // The helper also needs both decryptor prices, so the decryptor file must have loaded with the
    // same two decryptors.
    ASSERT_EQ(core.DecryptorCount(), 2) << what;
    EXPECT_DOUBLE_EQ(core.FindDecryptor(23183)->Price, 250000.0) << what;
    EXPECT_DOUBLE_EQ(core.FindDecryptor(23184)->Price, 125.5) << what;
}
}  // namespace

// A save made while the catalogue is missing, cut or of another version must still write every
// user record. Once the catalogue is restored, all of UserItemsFile comes back.
TEST(CoreKeepsUserData, ACatalogueMissingCutOrOfAnotherVersionLosesNoUserRecord) {
    struct Case {
        const char* what;
        std::optional<QByteArray> items;  // none: the file is missing
    };
    const Case cases[] = {
        {"missing catalogue", std::nullopt},
        {"catalogue cut after two items", NewItemsFile().left(8 + 2 * 184)},
        {"catalogue of another version", VersionBytes(0.42) + NewItemsFile().mid(8)},
    };
    for (const Case& c : cases) {
        TempRoot root;
        WriteFullFolder(root);
        if (c.items)
            root.write("res/NewItems.dat", *c.items);
        else
            QFile::remove(root.path() + "/res/NewItems.dat");
        {
            TestPlatform test;
            Vexilon core(test.platform, root.path());
            EXPECT_TRUE(core.Save()) << c.what;
        }
        // The good catalogue is restored before the second load, so every user record can find its
        // item again.
        root.write("res/NewItems.dat", NewItemsFile());
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        EXPECT_TRUE(test.messages.boxes.empty()) << c.what << test.messages.texts().join("\n");
        ExpectTheUserDataOfUserItemsFile(core, c.what);
    }
}

// With only Tritanium and Pyerite loaded, SaveUserItems writes the version and the decryptor
// prices, then the two loaded items (Pyerite with its new price 6.0), then the four records of
// items not loaded, unchanged and in the order they were read.
TEST(CoreKeepsUserData, RecordsOfItemsNotLoadedAreWrittenUnchangedAfterTheOthers) {
    TempRoot root;
    WriteFullFolder(root);
    root.write("res/NewItems.dat", NewItemsFile().left(8 + 2 * 184));  // Tritanium, Pyerite
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    core.FindItem(kPyerite)->Price = 6.0;
    ASSERT_TRUE(core.SaveUserItems());
    const QByteArray file = UserItemsFile();
    // Version and decryptor prices, the two loaded items, then the four others as read.
    EXPECT_EQ(root.read("user/UserItems.dat"), file.left(8 + 32 + 40) +
                                                   UserItemRecordBytes(kPyerite, 6.0, false, 0) +
                                                   file.mid(8 + 32 + 80));
}

TEST(CoreKeepsUserData, ItemsAnImportDropsKeepWhatTheUserSet) {
    TempRoot root;
    WriteFullFolder(root);
    {
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        core.FindItem(kHeatSink)->Price = 1234.0;
        // The new catalogue holds Tritanium alone; the user's data is not reloaded.
        core.ClearItems();
        auto tritanium = std::make_unique<CatalogueItem>("Tritanium", kTritanium, itMineral);
        ASSERT_TRUE(core.AddItem(tritanium));
        // The user file is not read again here, so the new Tritanium keeps its own price of 0.
        // That 0 is what gets saved.
        core.LinkItems(false);
        ASSERT_TRUE(core.SaveUserItems());
    }
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_DOUBLE_EQ(core.FindItem(kHeatSink)->Price, 1234.0);
    EXPECT_EQ(core.FindItem(kHeatSink)->BpoME, 4);
    EXPECT_TRUE(core.FindItem(kHeatSink)->Manufacture);
    EXPECT_NE(core.FindItem(kHeatSink)->Group, nullptr);
    EXPECT_DOUBLE_EQ(core.FindItem(kQuantum)->Price, 50000.0);
    // The new item's record replaces the one read earlier, which held 2.5.
    EXPECT_DOUBLE_EQ(core.FindItem(kTritanium)->Price, 0.0);  // the imported item's own
}

// Items keep their places in the tree while a tree file is missing, through a save of a
// change: the nodes are found again once the file is back.
TEST(CoreKeepsUserData, ATreeFileMissingLosesNoPlace) {
    // Each tree file is taken away in turn. The save in between rewrites the user file with a
    // changed Pyerite price; once the tree file is back, the heat sinks must still find their
    // group.
    for (const char* missing : {"res/Categories.dat", "res/Subcategories.dat", "res/Groups.dat"}) {
        TempRoot root;
        WriteFullFolder(root);
        const QByteArray tree = root.read(missing);
        QFile::remove(root.path() + "/" + missing);
        {
            TestPlatform test;
            Vexilon core(test.platform, root.path());
            core.FindItem(kPyerite)->Price = 6.0;
            ASSERT_TRUE(core.Save()) << missing;
        }
        root.write(missing, tree);
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        EXPECT_DOUBLE_EQ(core.FindItem(kPyerite)->Price, 6.0) << missing;
        // Set back to the value in UserItemsFile so that the shared check matches. The saved 6.0
        // has already been checked above.
        core.FindItem(kPyerite)->Price = 5.0;
        ExpectTheUserDataOfUserItemsFile(core, missing);
    }
}

// A decryptor file with an impossible type count, cut short, or missing yields no decryptors. The
// 32 bytes of decryptor prices must still be skipped rather than read as item records, and a save
// must keep them.
TEST(CoreKeepsUserData, ADamagedDecryptorFileKeepsTheDecryptorPrices) {
    const QByteArray family = DecryptorTypeRecordBytes("Accelerant", 7, 1.2, 2, 1, 1);
    const QByteArray decryptors = DecryptorRecordBytes(23183, 7, "Occult Accelerant", raAmarr) +
                                  DecryptorRecordBytes(23184, 7, "Cryptic Accelerant", raMinmatar);
    struct Case {
        const char* what;
        std::optional<QByteArray> content;
        QString message;
    };
    const Case cases[] = {
        {"family count of 0x7FFFFFFF", Int32Bytes(0x7FFFFFFF) + family + decryptors,
         "Error reading decryptor type count"},
        {"cut inside the families", Int32Bytes(3) + family + decryptors.left(100),
         "Error reading decryptor type count"},
        {"missing", std::nullopt, Missing("res/decryptors")},
    };
    for (const Case& c : cases) {
        TempRoot root;
        WriteFullFolder(root);
        const QByteArray good = root.read("res/decryptors");
        if (c.content)
            root.write("res/decryptors", *c.content);
        else
            QFile::remove(root.path() + "/res/decryptors");
        {
            TestPlatform test;
            Vexilon core(test.platform, root.path());
            // Both damaged contents give the same type-count message, and a missing file gives the
            // usual one; there is only one message in each case.
            EXPECT_EQ(test.messages.texts(), QStringList{c.message}) << c.what;
            EXPECT_EQ(core.DecryptorTypeCount(), 0) << c.what;
            EXPECT_EQ(core.DecryptorCount(), 0) << c.what;
            // The price records are not taken for item records.
            EXPECT_DOUBLE_EQ(core.FindItem(kHeatSink)->Price, 1000.0) << c.what;
            EXPECT_DOUBLE_EQ(core.FindItem(kTritanium)->Price, 2.5) << c.what;
            ASSERT_TRUE(core.Save()) << c.what;
        }
        // The fixture is in the order the core saves: the same bytes come back.
        EXPECT_EQ(root.read("user/UserItems.dat"), UserItemsFile()) << c.what;
        root.write("res/decryptors", good);
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        ExpectTheUserDataOfUserItemsFile(core, c.what);
    }
}

// UserItems.dat stores no decryptor count. It is read here against a list one longer and one
// shorter than the list it was written with, and saved and read back against the original list.
// The prices must line up every time.
TEST(CoreKeepsUserData, UserItemsWrittenWithAnotherDecryptorListReadWhole) {
    // The file has no decryptor count: it was written with two decryptors, and is read
    // with one more and with one less.
    const QByteArray family = DecryptorTypeRecordBytes("Accelerant", 7, 1.2, 2, 1, 1);
    const QByteArray a = DecryptorRecordBytes(23183, 7, "A", raAmarr);
    const QByteArray b = DecryptorRecordBytes(23184, 7, "B", raMinmatar);
    // A third decryptor that has no price record in UserItemsFile.
    const QByteArray c = DecryptorRecordBytes(23185, 7, "C", raCaldari);
    struct Case {
        const char* what;
        QByteArray decryptors;
    };
    for (const Case& k : {Case{"one more", Int32Bytes(1) + family + a + b + c},
                          Case{"one less", Int32Bytes(1) + family + a}}) {
        TempRoot root;
        WriteFullFolder(root);
        // Kept so that the file saved with the changed list can be read back with the list it was
        // first written with.
        const QByteArray old = root.read("res/decryptors");
        root.write("res/decryptors", k.decryptors);
        {
            TestPlatform test;
            Vexilon core(test.platform, root.path());
            EXPECT_TRUE(test.messages.boxes.empty()) << k.what << test.messages.texts().join("\n");
            EXPECT_DOUBLE_EQ(core.FindItem(kHeatSink)->Price, 1000.0) << k.what;
            EXPECT_DOUBLE_EQ(core.FindItem(kQuantum)->Price, 50000.0) << k.what;
            EXPECT_DOUBLE_EQ(core.FindDecryptor(23183)->Price, 250000.0) << k.what;
            ASSERT_TRUE(core.Save()) << k.what;
        }
        // Written with today's list, the file reads back whole with the old one.
        root.write("res/decryptors", old);
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        ExpectTheUserDataOfUserItemsFile(core, k.what);
    }
}

TEST(CoreKeepsUserData, AFileThatFailedToLoadIsKeptBesideBeforeItIsWrittenOver) {
    struct Case {
        const char* file;
        QByteArray damaged;
        QString message;
    };
    const Case cases[] = {
        {"user/Settings.dat", DefaultSettingsFileBytes().left(300),
         "Error reading Settings.dat: invalid defaults"},
        {"user/UserItems.dat", UserItemsFile() + QByteArray(7, '\1'),
         "Error reading UserItems.dat: invalid item."},
        {"user/UserItems.dat", VersionBytes(0.5) + UserItemsFile().mid(8),
         "Error reading UserItems.dat: no suitable load function found."},
    };
    for (const Case& c : cases) {
        for (const bool earlierCopy : {false, true}) {
            TempRoot root;
            WriteFullFolder(root);
            root.write(c.file, c.damaged);
            // An earlier copy of other bytes is never replaced.
            if (earlierCopy) root.write(QString(c.file) + ".damaged", "earlier");
            // The copy the core is expected to make, under the next free name.
            const QString copy = QString(c.file) + (earlierCopy ? ".damaged.2" : ".damaged");
            {
                TestPlatform test;
                Vexilon core(test.platform, root.path());
                EXPECT_EQ(test.messages.texts(),
                          QStringList{c.message +
                                      DamagedCopyNote(root.path(), c.file, earlierCopy ? 2 : 1)})
                    << c.file;
                ASSERT_TRUE(core.Save()) << c.file;
            }
            EXPECT_EQ(root.read(copy), c.damaged) << c.file;
            // The save replaced the damaged content, and the next block shows that what it wrote
            // loads cleanly.
            EXPECT_NE(root.read(c.file), c.damaged) << c.file;
            if (earlierCopy) {
                EXPECT_EQ(root.read(QString(c.file) + ".damaged"), "earlier");
            }
            // The rewritten file loads without a word.
            TestPlatform test;
            Vexilon core(test.platform, root.path());
            EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join("\n");
        }
    }
}

// A NaN or infinite double in the user or settings file is read as 0. Each file gives one message
// with its damaged copy, in load order (settings first). Every other value is kept.
TEST(CoreKeepsUserData, PricesAndSettingsThatAreNotFiniteReadAsZero) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TempRoot root;
    WriteFullFolder(root);
    QByteArray user = UserItemsFile();
    // The version, plus 8 bytes into the first 16-byte decryptor price record.
    user.replace(8 + 8, 8, QByteArray(Bytes(8).f64(0, inf)));                // the first decryptor
    // The version, the 32 bytes of decryptor prices and two 40-byte item records, plus 8 into the
    // third record, which is Heat Sink I.
    user.replace(8 + 32 + 2 * 40 + 8, 8, QByteArray(Bytes(8).f64(0, nan)));  // Heat Sink I
    root.write("user/UserItems.dat", user);
    QByteArray settings = DefaultSettingsFileBytes();
    settings.replace(8 + 8, 8, QByteArray(Bytes(8).f64(0, -inf)));     // sales tax
    settings.replace(1188 + 16, 8, QByteArray(Bytes(8).f64(0, nan)));  // copy time modifier
    root.write("user/Settings.dat", settings);
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_EQ(test.messages.texts(),
              (QStringList{"Error reading Settings.dat: a value that is not a finite number was "
                           "read as 0." +
                               DamagedCopyNote(root.path(), "user/Settings.dat"),
                           "Error reading UserItems.dat: a value that is not a finite number was "
                           "read as 0." +
                               DamagedCopyNote(root.path(), "user/UserItems.dat")}));
    EXPECT_EQ(core.FindDecryptor(23183)->Price, 0.0);
    EXPECT_EQ(core.FindItem(kHeatSink)->Price, 0.0);
    EXPECT_EQ(core.Settings().Settings->SalesTax, 0.0);
    EXPECT_EQ(core.Settings().Installation->CopyTimeModifier, 0.0);
    EXPECT_DOUBLE_EQ(core.FindDecryptor(23184)->Price, 125.5);
    EXPECT_DOUBLE_EQ(core.FindItem(kPyerite)->Price, 5.0);
    // A field next to the damaged sales tax keeps its default 0.01.
    EXPECT_DOUBLE_EQ(core.Settings().Settings->BrokersFee, 0.01);
}

// --- organisation tree ------------------------------------------------------------------

TEST(OrganisationTree, NewIdsFollowTheLastNodeOfTheFlatList) {
    // Only the category file exists; the messages about the missing files are not checked here. A
    // new ID is the ID of the last node in the flat list plus one, not the highest ID ever used.
    // With 0, 1 and 5, D gets 6; once 6 and 5 are deleted, E gets 2.
    TempRoot root;
    root.write("res/Categories.dat", CategoryRecordBytes(0, "A") + CategoryRecordBytes(1, "B") +
                                         CategoryRecordBytes(5, "C"));
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    EXPECT_EQ(core.AddCategory("D")->ID, 6);
    EXPECT_TRUE(core.DeleteCategory(core.FindCategory(6)));
    EXPECT_TRUE(core.DeleteCategory(core.FindCategory(5)));
    EXPECT_EQ(core.AddCategory("E")->ID, 2);
    // A 60-character name is cut to 50 characters.
    ItemSubcategory* sub = core.AddSubcategory(QString(60, 's'), core.FindCategory(0));
    EXPECT_EQ(sub->ID, 0);
    EXPECT_EQ(sub->GetName(), QString(50, 's'));
    EXPECT_EQ(core.FindCategory(0)->GetSubcategory(0), sub);
    // Subcategory IDs count across all categories, so the first child of category 1 gets ID 1.
    EXPECT_EQ(core.AddSubcategory("t", core.FindCategory(1))->ID, 1);  // IDs across parents
}

// Deleting a category removes its subcategories and their groups, and clears the places of the
// items in them. Nodes under another category stay.
TEST(OrganisationTree, DeletingACategoryRemovesItsSubtreeAndUnplacesItems) {
    TempRoot root;
    WriteFullFolder(root);
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    ItemCategory* modules = core.FindCategory(0);
    // Each of the two new subcategories gets two groups. One more group is added to the loaded
    // subcategory, so Modules holds three subcategories and six groups, and Ships adds one of
    // each.
    for (int s = 0; s < 2; ++s) {  // with the loaded one: three subcategories
        ItemSubcategory* sub = core.AddSubcategory(QString("Sub %1").arg(s), modules);
        core.AddGroup("G1", sub);
        core.AddGroup("G2", sub);
    }
    core.AddGroup("G2", core.FindSubcategory(0));
    ItemCategory* other = core.AddCategory("Ships");
    ItemGroup* kept = core.AddGroup("Frigates", core.AddSubcategory("Small", other));
    ASSERT_EQ(core.SubcategoryCount(), 4);
    ASSERT_EQ(core.GroupCount(), 7);
    CatalogueItem* heatSink = core.FindItem(kHeatSink);
    CatalogueItem* heatSink2 = core.FindItem(kHeatSink2);
    ASSERT_EQ(heatSink2->Category, modules);

    EXPECT_TRUE(core.DeleteCategory(modules));
    EXPECT_EQ(core.CategoryCount(), 1);
    EXPECT_EQ(core.SubcategoryCount(), 1);
    ASSERT_EQ(core.GroupCount(), 1);
    EXPECT_EQ(core.GetGroup(0), kept);
    for (CatalogueItem* item : {heatSink, heatSink2}) {
        EXPECT_EQ(item->Category, nullptr);
        EXPECT_EQ(item->Subcategory, nullptr);
        EXPECT_EQ(item->Group, nullptr);
    }
}

// Deleting a group clears the items' category and subcategory as well as the group. The parent
// subcategory and the category stay.
TEST(OrganisationTree, DeletingAGroupUnplacesItsItemsEntirely) {
    TempRoot root;
    WriteFullFolder(root);
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    ItemGroup* group = core.FindGroup(0);
    ItemSubcategory* sub = group->Subcategory;
    EXPECT_TRUE(core.DeleteGroup(group));
    EXPECT_EQ(sub->GroupCount(), 0);
    EXPECT_EQ(core.FindItem(kHeatSink)->Category, nullptr);
    EXPECT_EQ(core.FindItem(kHeatSink)->Subcategory, nullptr);
    EXPECT_EQ(core.FindItem(kHeatSink2)->Group, nullptr);
    EXPECT_EQ(core.CategoryCount(), 1);  // the rest of the tree stays
}

// Tree nodes whose parent is not loaded are not counted, yet they are written back after the
// loaded ones and keep their IDs. A new group after Assault (0) would take 1, which the kept "Lost
// too" holds, so it gets 2. Deleting every category empties Categories.dat but leaves the orphans
// in the other two files.
TEST(OrganisationTree, SaveAndReloadKeepingOrphans) {
    TempRoot root;
    root.write("res/Categories.dat", CategoryRecordBytes(3, "Ships"));
    const QByteArray lost = ChildNodeRecordBytes(1, "Lost", 9);
    const QByteArray lostToo = ChildNodeRecordBytes(1, "Lost too", 1);
    root.write("res/Subcategories.dat", ChildNodeRecordBytes(0, "Frigates", 3) + lost);
    root.write("res/Groups.dat", ChildNodeRecordBytes(0, "Assault", 0) + lostToo);
    TestPlatform test;
    {
        Vexilon core(test.platform, root.path());
        EXPECT_EQ(core.SubcategoryCount(), 1);
        EXPECT_EQ(core.GroupCount(), 1);
        // A 60-character name, saved cut to 50.
        core.AddGroup(QString(60, 'g'), core.FindSubcategory(0));
        core.SaveOrganisation();
    }
    EXPECT_EQ(root.read("res/Categories.dat"), CategoryRecordBytes(3, "Ships"));
    EXPECT_EQ(root.read("res/Subcategories.dat"), ChildNodeRecordBytes(0, "Frigates", 3) + lost);
    // The new group takes no ID of a kept one.
    EXPECT_EQ(root.read("res/Groups.dat"), ChildNodeRecordBytes(0, "Assault", 0) +
                                               ChildNodeRecordBytes(2, QString(50, 'g'), 0) +
                                               lostToo);
    {
        Vexilon core(test.platform, root.path());
        while (core.CategoryCount() > 0) core.DeleteCategory(core.GetCategory(0));
        core.SaveOrganisation();
    }
    EXPECT_TRUE(root.exists("res/Categories.dat"));
    EXPECT_EQ(root.read("res/Categories.dat").size(), 0);
    EXPECT_EQ(root.read("res/Subcategories.dat"), lost);
    EXPECT_EQ(root.read("res/Groups.dat"), lostToo);
}

// A subcategory or group whose parent was not loaded is written back, and a new node does
// not take its ID.
TEST(OrganisationTree, NodesWithoutTheirParentAreKeptAndTheirIdsStayTaken) {
    // Subcategory 5 (parent 9 not loaded) and group 7 (under 5) are kept. Their IDs still count
    // for new nodes, so the new nodes get 6 and 8. Once category 9 exists, they attach to it on
    // the next load.
    TempRoot root;
    WriteFullFolder(root);
    root.write("res/Subcategories.dat",
               ChildNodeRecordBytes(0, "Engineering", 0) + ChildNodeRecordBytes(5, "Ships", 9));
    root.write("res/Groups.dat",
               ChildNodeRecordBytes(0, "Heat Sinks", 0) + ChildNodeRecordBytes(7, "Frigates", 5));
    {
        TestPlatform test;
        Vexilon core(test.platform, root.path());
        ASSERT_EQ(core.SubcategoryCount(), 1);
        ASSERT_EQ(core.GroupCount(), 1);
        EXPECT_EQ(core.AddSubcategory("Electronics", core.GetCategory(0))->ID, 6);
        EXPECT_EQ(core.AddGroup("Sensors", core.GetSubcategory(0))->ID, 8);
        core.SaveOrganisation();
    }
    root.write("res/Categories.dat",
               CategoryRecordBytes(0, "Modules") + CategoryRecordBytes(9, "Vessels"));
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    ASSERT_EQ(core.SubcategoryCount(), 3);
    EXPECT_EQ(core.FindSubcategory(5)->Name, "Ships");
    EXPECT_EQ(core.FindSubcategory(5)->Category, core.FindCategory(9));
    EXPECT_EQ(core.FindSubcategory(6)->Name, "Electronics");
    ASSERT_EQ(core.GroupCount(), 3);
    EXPECT_EQ(core.FindGroup(7)->Subcategory, core.FindSubcategory(5));
    EXPECT_EQ(core.FindGroup(8)->Name, "Sensors");
}

// The three subcategories are added to category as they are built: removal leaves two.
// RemoveSubcategory drops the last child with the given node's ID, so "c" goes even though &first
// was passed. A node with an unmatched ID leaves the list unchanged, and an index past the end
// returns nullptr.
TEST(OrganisationTree, ChildArraysDropTheLastNodeWithTheId) {
    ItemCategory category("C", 0);
    ItemSubcategory first("a", &category, 1);
    ItemSubcategory second("b", &category, 2);
    ItemSubcategory sameId("c", &category, 1);
    category.RemoveSubcategory(&first);  // same ID as the last one: that one goes
    ASSERT_EQ(category.SubcategoryCount(), 2);
    EXPECT_EQ(category.GetSubcategory(0), &first);
    EXPECT_EQ(category.GetSubcategory(1), &second);
    ItemSubcategory stranger("x", nullptr, 99);
    category.RemoveSubcategory(&stranger);
    EXPECT_EQ(category.SubcategoryCount(), 2);
    EXPECT_EQ(category.GetSubcategory(2), nullptr);
}

// AddRequirement records the datacore right away. Linking the whole catalogue afterwards must not
// record it again, so there is still one datacore with amount 4 and no second datacore.
TEST(Core, LinkingAgainDoesNotCountADatacoreTwice) {
    // The maintenance import adds requirements with their items (which finds the
    // datacores) and then links the whole catalogue.
    TempRoot root;
    WriteFullFolder(root);
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    auto item = std::make_unique<CatalogueItem>("Widget I", 777, itT1Item);
    item->AddRequirement(kLaser, core.FindItem(kLaser), acInvention, 4, false, 1.0);
    ASSERT_EQ(item->DatacoreSkill1, skLaserPhysics);
    ASSERT_TRUE(core.AddItem(item));
    core.LinkItems(false);
    const CatalogueItem* widget = core.FindItem(777);
    EXPECT_EQ(widget->DatacoreSkill1, skLaserPhysics);
    EXPECT_EQ(widget->DatacoreAmount1, 4);
    EXPECT_EQ(widget->DatacoreSkill2, skOther);
    EXPECT_EQ(widget->DatacoreAmount2, 0);
    // The loaded item keeps its two datacores in the same order.
    EXPECT_EQ(core.FindItem(kHeatSink)->DatacoreSkill1, skQuantumPhysics);
    EXPECT_EQ(core.FindItem(kHeatSink)->DatacoreSkill2, skLaserPhysics);
}
