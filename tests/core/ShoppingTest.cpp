// The shopping list store: expansion of a build through the components the user builds,
// merging of matching entries, buy and build lists that follow the jobs through any adds
// and removes, and the records of user/Shoppinglist.dat. Quantities are worked by hand from the
// waste rule: waste at ME m < 0 is (1 - m) / 10, at m >= 0 it is (waste factor / 100) / (m + 1).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/RecordFile.h"
#include "core/ShoppingListStore.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"

namespace {

// A Tech 2 module built from Tritanium (100 a run, with waste), two Plates (no waste) and
// one Tool that is needed but not used up; a Plate is built from 10 Tritanium and 5
// Pyerite (both with waste) at its blueprint's ME 2. A second module needs 40 Tritanium
// and one Plate a run.
struct Catalogue {
    Catalogue() {
        plate.WasteFactor = 10;
        plate.BpoME = 2;
        plate.AddRequirement(34, &tritanium, acManufacturing, 10, true, 1.0);
        plate.AddRequirement(35, &pyerite, acManufacturing, 5, true, 1.0);
        module.WasteFactor = 10;
        module.AddRequirement(34, &tritanium, acManufacturing, 100, true, 1.0);
        module.AddRequirement(900, &plate, acManufacturing, 2, false, 1.0);
        // The Tool is counted once per job, not per run: the tests expect 1 Tool for 10 runs and
        // for 20.
        module.AddRequirement(901, &tool, acManufacturing, 1, false, 0.0);
        // The copying requirement never reaches the buy list: the 1500 Tritanium for 10 runs at ME
        // -4 is 10 * 100 * 1.5 alone.
        module.AddRequirement(34, &tritanium, acCopying, 7, false, 1.0);
        gadget.WasteFactor = 10;
        gadget.AddRequirement(34, &tritanium, acManufacturing, 40, true, 1.0);
        gadget.AddRequirement(900, &plate, acManufacturing, 1, false, 1.0);
    }
    // The members are built before the constructor body runs, so the pointers that AddRequirement
    // takes already point at constructed items.
    CatalogueItem tritanium{"Tritanium", 34, itMineral};
    CatalogueItem pyerite{"Pyerite", 35, itMineral};
    CatalogueItem plate{"Plate", 900, itComponent};
    CatalogueItem tool{"Tool", 901, itComponent};
    CatalogueItem module{"Module II", 2000, itT2Item};
    CatalogueItem gadget{"Gadget II", 2001, itT2Item};
    CatalogueItem launcher{"Launcher I", 1000, itT1Item};
    DecryptorFamily family{"Process", 1, 1.1, 1, 2, 3};
    // Two decryptors of one family with different TypeIDs, so tests can tell whether merging goes
    // by decryptor or by family.
    DecryptorItem occult{"Occult Process", 23183, raAmarr, &family};
    DecryptorItem esoteric{"Esoteric Process", 23185, raAmarr, &family};
};

// A manufacturing job where Amount holds the runs; the factor scales every material, down to the
// components, so the Plate entries carry the job's 1.2 in the merge test.
std::unique_ptr<ShoppingEntry> Build(CatalogueItem& item, int runs, int me, double factor = 1.0) {
    auto e = std::make_unique<ShoppingEntry>();
    e->Item = &item;
    e->Amount = runs;
    e->ShopType = stManufacturing;
    e->ME = me;
    e->MaterialFactor = factor;
    return e;
}

// An invention job where Amount holds the jobs; a null decryptor means none, written as -1 in the
// file.
std::unique_ptr<ShoppingEntry> Invention(CatalogueItem& item, int jobs, DecryptorItem* decryptor) {
    auto e = std::make_unique<ShoppingEntry>();
    e->Item = &item;
    e->Amount = jobs;
    e->ShopType = stInvention;
    e->Decryptor = decryptor;
    return e;
}

// A snapshot of one entry that can be compared by value. The defaulted == compares the double
// factor exactly, which is enough because factors are carried over from jobs, not computed.
struct Entry {
    QString name;
    int amount;
    int me;
    double factor;
    bool operator==(const Entry&) const = default;
};

// Lets gtest print Entry values when an expectation fails.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.name.toStdString() << " x" << e.amount << " ME " << e.me << " factor " << e.factor;
}

using Getter = ShoppingEntry* (ShoppingListStore::*)(int) const;

// The getters return null past the last entry, so the loop stops there and needs no count. One
// function serves the job, buy and build lists.
std::vector<Entry> Entries(const ShoppingListStore& list, Getter get) {
    std::vector<Entry> entries;
    for (int i = 0; ShoppingEntry* e = (list.*get)(i); ++i)
        entries.push_back({e->Item->Name, e->Amount, e->ME, e->MaterialFactor});
    return entries;
}

std::vector<Entry> Buy(const ShoppingListStore& list) {
    return Entries(list, &ShoppingListStore::GetBuyEntry);
}
std::vector<Entry> Made(const ShoppingListStore& list) {
    return Entries(list, &ShoppingListStore::GetManufactureEntry);
}
std::vector<Entry> Jobs(const ShoppingListStore& list) {
    return Entries(list, &ShoppingListStore::GetJob);
}

// The content of a list regardless of order: merging moves entries to the end.
std::map<QString, Entry> ByName(const std::vector<Entry>& entries) {
    std::map<QString, Entry> map;
    for (const Entry& e : entries) map.emplace(e.name, e);
    return map;
}

// With the Plates bought, 20 Plates appear at their blueprint's ME 2; with them built they move to
// the build list and their 200 Tritanium and 100 Pyerite are bought instead.
TEST(ShoppingListTest, ABuildExpandsThroughTheComponentsTheUserBuilds) {
    // 10 runs at ME -4: waste 0.5, Tritanium 150 a run. A Plate at ME 2 wastes 1/30:
    // 10 * 31/30 rounds to 10 Tritanium, 5 * 31/30 to 5 Pyerite, for 20 Plates.
    const struct {
        bool buildPlates;
        std::vector<Entry> buy;
        std::vector<Entry> made;
    } cases[] = {
        {false, {{"Tritanium", 1500, 0, 1.0}, {"Plate", 20, 2, 1.0}, {"Tool", 1, 0, 1.0}}, {}},
        // The Plates' Tritanium merges with the module's and moves to the end.
        {true,
         {{"Pyerite", 100, 0, 1.0}, {"Tool", 1, 0, 1.0}, {"Tritanium", 1700, 0, 1.0}},
         {{"Plate", 20, 2, 1.0}}},
    };
    // Each case takes a fresh Catalogue and list, since the Plate's Manufacture flag is set per
    // case and must not carry over.
    for (const auto& c : cases) {
        Catalogue cat;
        cat.plate.Manufacture = c.buildPlates;
        ShoppingListStore list;
        list.AddJob(Build(cat.module, 10, -4));
        // The job itself stays exactly as added; only the buy and build lists depend on the flag.
        EXPECT_EQ(Jobs(list), (std::vector<Entry>{{"Module II", 10, -4, 1.0}}));
        EXPECT_EQ(Buy(list), c.buy) << "plates built: " << c.buildPlates;
        EXPECT_EQ(Made(list), c.made) << "plates built: " << c.buildPlates;
    }
}

// The flag alone does not decide: an item with no manufacturing requirements has nothing to expand
// into, so it stays in the buy list.
TEST(ShoppingListTest, AComponentThatCannotBeBuiltIsBoughtWhateverItsFlag) {
    Catalogue cat;
    cat.tool.Manufacture = true;  // the Tool has no manufacturing requirements
    ShoppingListStore list;
    list.AddJob(Build(cat.module, 1, 0));
    // Nothing is built, so the build list stays empty even though the Tool is flagged for
    // manufacture.
    EXPECT_TRUE(Made(list).empty());
    // The Tool is the module's last manufacturing requirement, so it is the last buy entry.
    EXPECT_EQ(Buy(list).back(), (Entry{"Tool", 1, 0, 1.0}));
}

// Two builds of the same item merge into one job whose runs add up, 10 + 10 = 20, taking ME -2
// over -4 and factor 1.2 over 1.0.
TEST(ShoppingListTest, MatchingBuildsMergeWithTheLargerMeAndFactorAndNeedWhatTheMergedJobNeeds) {
    Catalogue cat;
    ShoppingListStore list;
    list.AddJob(Build(cat.module, 10, -4, 1.2));
    list.AddJob(Build(cat.module, 10, -2, 1.0));
    EXPECT_EQ(Jobs(list), (std::vector<Entry>{{"Module II", 20, -2, 1.2}}));
    // 20 runs at ME -2 (waste 0.3) and factor 1.2: 100 * 1.3 * 1.2 = 156 Tritanium a run;
    // the Tool is needed once, whatever the runs.
    EXPECT_EQ(Buy(list),
              (std::vector<Entry>{
                  {"Tritanium", 3120, 0, 1.2}, {"Plate", 40, 2, 1.2}, {"Tool", 1, 0, 1.2}}));
    // Removing the merged job takes back all it needs: nothing is left behind.
    list.RemoveJob(list.GetJob(0));
    // The count is zero for all three lists together, so removal must subtract the merged totals,
    // not those of either job that was added.
    EXPECT_EQ(list.JobCount() + list.BuyCount() + list.ManufactureCount(), 0);
}

// After any sequence of adds and removes, the buy and build lists are those of a list
// to which only the jobs that remain were added.
TEST(ShoppingListTest, AnySequenceOfAddsAndRemovesLeavesTheListsOfTheRemainingJobs) {
    // A fixed seed makes any failure reproducible; steps records the actions so the failure
    // message shows the sequence.
    std::mt19937 random(20110);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int sequence = 0; sequence < 200; ++sequence) {
        Catalogue cat;
        // Alternate sequences build and buy the Plates, so both expansions are covered.
        cat.plate.Manufacture = sequence % 2 == 1;
        DecryptorItem* decryptors[] = {nullptr, &cat.occult, &cat.esoteric};
        ShoppingListStore list;
        std::string steps;
        for (int step = 0; step < 12; ++step) {
            const int action = pick(0, 3);
            // An action of 3 on an empty list falls through to a build, of the gadget since the
            // action is not 0.
            if (action == 3 && list.JobCount() > 0) {
                const int row = pick(0, list.JobCount() - 1);
                steps += " remove " + std::to_string(row);
                list.RemoveJob(list.GetJob(row));
            } else if (action == 2) {
                steps += " invent";
                list.AddJob(Invention(cat.launcher, pick(1, 5), decryptors[pick(0, 2)]));
            } else {
                CatalogueItem& item = action == 0 ? cat.module : cat.gadget;
                const int runs = pick(1, 20), me = pick(-4, 3);
                const double factor = pick(0, 1) ? 1.25 : 1.0;
                steps += " build " + item.Name.toStdString() + " " + std::to_string(runs) + " ME " +
                         std::to_string(me) + " x" + std::to_string(factor);
                list.AddJob(Build(item, runs, me, factor));
            }
            // The reference list is rebuilt from copies of the jobs that remain after every step.
            // The vectors are compared in order, so the order of entries must match too, not just
            // their content.
            ShoppingListStore remaining;
            for (int i = 0; i < list.JobCount(); ++i)
                remaining.AddJob(std::make_unique<ShoppingEntry>(*list.GetJob(i)));
            ASSERT_EQ(Jobs(list), Jobs(remaining)) << steps;
            ASSERT_EQ(Buy(list), Buy(remaining)) << steps;
            ASSERT_EQ(Made(list), Made(remaining)) << steps;
        }
    }
}

TEST(ShoppingListTest, InventionJobsMergeOnlyWithTheSameDecryptor) {
    Catalogue cat;
    ShoppingListStore list;
    list.AddJob(Invention(cat.launcher, 2, &cat.occult));
    list.AddJob(Invention(cat.launcher, 3, nullptr));
    list.AddJob(Invention(cat.launcher, 4, &cat.occult));
    list.AddJob(Invention(cat.launcher, 5, &cat.esoteric));
    list.AddJob(Invention(cat.launcher, 1, nullptr));
    ASSERT_EQ(list.JobCount(), 3);
    // Merging moves the merged job to the end: occult 2, then none 3, then occult 4 gives [none 3,
    // occult 6]; esoteric 5 is appended, and none 1 moves none to the end as 4.
    const struct {
        DecryptorItem* decryptor;
        int amount;
    } expected[] = {{&cat.occult, 6}, {&cat.esoteric, 5}, {nullptr, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetJob(i)->Decryptor, expected[i].decryptor) << i;
        EXPECT_EQ(list.GetJob(i)->Amount, expected[i].amount) << i;
    }
    // Invention jobs here add nothing to the buy or build lists.
    EXPECT_EQ(list.BuyCount() + list.ManufactureCount(), 0);
}

TEST(ShoppingListTest, RemovingABuildRestoresTheOtherLists) {
    for (bool buildPlates : {false, true}) {
        Catalogue cat;
        cat.plate.Manufacture = buildPlates;
        ShoppingListStore list;
        list.AddJob(Build(cat.module, 10, -4));
        list.AddJob(Invention(cat.launcher, 2, nullptr));
        // Compared by name, because merging can reorder the entries while the content is restored.
        const auto buyBefore = ByName(Buy(list));
        const auto madeBefore = ByName(Made(list));
        list.AddJob(Build(cat.gadget, 7, 0));
        // Checks that the gadget really changed the buy list, without which the restore would
        // prove nothing.
        ASSERT_NE(ByName(Buy(list)), buyBefore);
        // Found by item, since merging can move the jobs.
        ShoppingEntry* gadget = nullptr;
        for (int i = 0; i < list.JobCount(); ++i)
            if (list.GetJob(i)->Item == &cat.gadget) gadget = list.GetJob(i);
        ASSERT_NE(gadget, nullptr);
        list.RemoveJob(gadget);
        EXPECT_EQ(ByName(Buy(list)), buyBefore) << "plates built: " << buildPlates;
        EXPECT_EQ(ByName(Made(list)), madeBefore) << "plates built: " << buildPlates;
        EXPECT_EQ(list.JobCount(), 2);
    }
}

// With the Plates built, removing the only job must also empty the build list, not leave Plates
// with an amount of 0.
TEST(ShoppingListTest, AnAmountThatDropsToZeroRemovesItsEntry) {
    Catalogue cat;
    cat.plate.Manufacture = true;
    ShoppingListStore list;
    list.AddJob(Build(cat.module, 10, -4));
    list.RemoveJob(list.GetJob(0));
    EXPECT_EQ(list.JobCount() + list.BuyCount() + list.ManufactureCount(), 0);
}

TEST(ShoppingListTest, AFlagChangedBetweenAddingAndRemovingStillTakesTheMaterialsOut) {
    for (bool builtWhenAdded : {false, true}) {
        Catalogue cat;
        cat.plate.Manufacture = builtWhenAdded;
        ShoppingListStore list;
        list.AddJob(Build(cat.module, 10, -4));
        // The flag is flipped after the add, so removal must undo the expansion made when the job
        // was added, not one worked out from the current flag.
        cat.plate.Manufacture = !builtWhenAdded;
        list.RemoveJob(list.GetJob(0));
        EXPECT_EQ(list.BuyCount() + list.ManufactureCount(), 0) << "built: " << builtWhenAdded;
    }
}

TEST(ShoppingListTest, ClearEmptiesEveryList) {
    Catalogue cat;
    cat.plate.Manufacture = true;
    ShoppingListStore list;
    list.AddJob(Build(cat.module, 3, 0));
    list.Clear();
    EXPECT_EQ(list.JobCount() + list.BuyCount() + list.ManufactureCount(), 0);
    // An empty list still writes the version header and nothing else.
    EXPECT_EQ(list.FileBytes(), VersionBytes(0.41));
}

// A shopping list record, 40 bytes.
TEST(ShoppingListTest, TheFileHoldsTheListsInOrderWithTheirListByte) {
    Catalogue cat;
    // The Plates are built, so they land in the build list, which has list byte 2.
    cat.plate.Manufacture = true;
    ShoppingListStore list;
    list.AddJob(Invention(cat.launcher, 2, &cat.occult));
    list.AddJob(Build(cat.module, 1, 0, 1.25));
    // 1 run at ME 0 (waste 0.1) and factor 1.25: 100 * 1.1 * 1.25 = 137.5 rounds to 138;
    // the Plates' 2 * round(10 * 31/30 * 1.25) = 2 * 13 merge into 164 at the end.
    const QByteArray expected = VersionBytes(0.41) +
                                ShoppingRecordBytes(23183, 1000, 2, 0, 0, 1.0, 0) +
                                ShoppingRecordBytes(-1, 2000, 1, 1, 0, 1.25, 0) +
                                ShoppingRecordBytes(-1, 35, 12, 1, 0, 1.25, 1) +
                                ShoppingRecordBytes(-1, 901, 1, 1, 0, 1.25, 1) +
                                ShoppingRecordBytes(-1, 34, 164, 1, 0, 1.25, 1) +
                                ShoppingRecordBytes(-1, 900, 2, 1, 2, 1.25, 2);
    EXPECT_EQ(list.FileBytes().toHex(), expected.toHex());
}

class ShoppingFileTest : public ::testing::Test {
protected:
    // Writes the content to the temporary root's user folder, then loads it; any message goes to
    // test.messages.
    void Load(const QByteArray& content) {
        root.write("user/Shoppinglist.dat", content);
        list.Load(root.path(), test.messages);
    }
    // Resolves the loaded type IDs after loading. Only four items and one decryptor are known, so
    // any other ID, Pyerite's 35 among them, stays unresolved.
    void Link() {
        list.Link(
            [this](std::int32_t id) -> CatalogueItem* {
                for (CatalogueItem* i : {&cat.tritanium, &cat.module, &cat.plate, &cat.launcher})
                    if (i->TypeID == id) return i;
                return nullptr;
            },
            [this](std::int32_t id) -> DecryptorItem* {
                return id == cat.occult.TypeID ? &cat.occult : nullptr;
            });
    }
    TempRoot root;
    TestPlatform test;
    Catalogue cat;
    ShoppingListStore list;
};

TEST_F(ShoppingFileTest, RecordsComeBackInOrderIntoTheListTheirByteNames) {
    // The list byte, not the item's type, chooses the list: the Module with byte 1 comes back as a
    // buy entry.
    Load(VersionBytes(0.41) + ShoppingRecordBytes(-1, 34, 5, 1, 0, 1.0, 1) +
         ShoppingRecordBytes(-1, 2000, 3, 1, -4, 1.2, 0) +
         ShoppingRecordBytes(-1, 900, 4, 1, 2, 1.1, 2) +
         ShoppingRecordBytes(23183, 1000, 6, 0, 0, 1.0, 0) +
         ShoppingRecordBytes(-1, 35, 9, 1, 0, 1.0, 3) +
         ShoppingRecordBytes(-1, 2000, 8, 1, 0, 1.0, 1));
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join("\n");
    Link();
    EXPECT_EQ(Jobs(list),
              (std::vector<Entry>{{"Module II", 3, -4, 1.2}, {"Launcher I", 6, 0, 1.0}}));
    EXPECT_EQ(list.GetJob(1)->Decryptor, &cat.occult);
    EXPECT_EQ(list.GetJob(1)->ShopType, stInvention);
    // Pyerite (35) is not among the IDs Link resolves, so its record shows up in no list.
    EXPECT_EQ(Buy(list), (std::vector<Entry>{{"Tritanium", 5, 0, 1.0}, {"Module II", 8, 0, 1.0}}));
    EXPECT_EQ(Made(list), (std::vector<Entry>{{"Plate", 4, 2, 1.1}}));
}

// An item or decryptor that is not found (the catalogue missing or damaged) leaves its
// entry out of the lists, but the file keeps it for when the catalogue is whole again.
TEST_F(ShoppingFileTest, EntriesThatDoNotResolveAreKeptAfterTheOthersOfTheirList) {
    // 77777 matches no item and 99999 no decryptor, so Link resolves none of these three records.
    const QByteArray unknownItem = ShoppingRecordBytes(-1, 77777, 5, 1, 0, 1.0, 0);
    const QByteArray unknownDecryptor = ShoppingRecordBytes(99999, 1000, 2, 0, 0, 1.0, 0);
    const QByteArray unknownMaterial = ShoppingRecordBytes(-1, 77777, 1, 1, 0, 1.0, 1);
    Load(VersionBytes(0.41) + unknownItem + unknownDecryptor + unknownMaterial);
    Link();
    EXPECT_EQ(list.JobCount() + list.BuyCount() + list.ManufactureCount(), 0);

    list.AddJob(Invention(cat.launcher, 4, nullptr));
    // The new job is written first and the unresolved records follow it in the order they were
    // read, each record unchanged.
    EXPECT_EQ(list.FileBytes().toHex(),
              (VersionBytes(0.41) + ShoppingRecordBytes(-1, 1000, 4, 0, 0, 1.0, 0) + unknownItem +
               unknownDecryptor + unknownMaterial)
                  .toHex());
    // Clear drops the unresolved records as well.
    list.Clear();
    EXPECT_EQ(list.FileBytes(), VersionBytes(0.41));
}

TEST_F(ShoppingFileTest, EveryLoadFailureShowsItsMessageAndKeepsWhatWasRead) {
    const QString prefix = "Error reading Shoppinglist.dat: ";
    const struct {
        QByteArray content;
        QString message;
        int jobs;
    } cases[] = {
        {Bytes(7), prefix + "invalid version information.", 0},
        {VersionBytes(0.42) + ShoppingRecordBytes(-1, 34, 5, 1, 0, 1.0, 0),
         prefix + "no suitable load function found.", 0},
        {VersionBytes(0.41) + ShoppingRecordBytes(-1, 34, 5, 1, 0, 1.0, 0) + Bytes(39),
         prefix + "invalid item", 1},
    };
    // The fixture's list and messages are reused across cases, so each case clears both first.
    for (const auto& c : cases) {
        test.messages.clear();
        list.Clear();
        Load(c.content);
        // The message, then the note on where the damaged file is kept.
        ASSERT_EQ(test.messages.texts().size(), 1);
        const QString text = test.messages.texts().front();
        // The part before the first blank line is the message itself.
        EXPECT_EQ(text.section(QStringLiteral("\n\n"), 0, 0), c.message);
        EXPECT_TRUE(text.contains(root.path() + "/user/Shoppinglist.dat.damaged"))
            << text.toStdString();
        EXPECT_EQ(list.JobCount(), c.jobs) << c.message.toStdString();
    }
}

TEST_F(ShoppingFileTest, AMissingFileIsNamedWithTheProgramFolder) {
    // No file is written, and the message names the program folder rather than the root that was
    // searched.
    list.Load(root.path(), test.messages);
    EXPECT_EQ(test.messages.texts(), QStringList{"Unable to locate the file " + ProgramFolder() +
                                                 "/user/Shoppinglist.dat."});
}

TEST_F(ShoppingFileTest, SavingWritesTheFileThatLoadingReads) {
    cat.plate.Manufacture = true;
    list.AddJob(Build(cat.module, 4, -1));
    list.AddJob(Invention(cat.launcher, 2, &cat.occult));
    // The reloaded list is never linked; its bytes still match, because loaded records are written
    // back whether or not they resolve.
    ASSERT_TRUE(list.Save(root.path(), test.messages));
    ShoppingListStore again;
    again.Load(root.path(), test.messages);
    EXPECT_TRUE(test.messages.boxes.empty()) << test.messages.texts().join("\n");
    EXPECT_EQ(again.FileBytes(), list.FileBytes());
}

}  // namespace
