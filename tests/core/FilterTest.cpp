// The main list's filter: res/Filter.dat and the listing rule.

#include <gtest/gtest.h>

#include "core/ItemFilter.h"
#include "core/Vexilon.h"
#include "support/DamagedCopy.h"
#include "support/Doubles.h"
#include "support/Fixtures.h"

namespace {
QByteArray FilterRecord(std::int32_t kind, std::int32_t id) {
    return Bytes(8).i32(0, kind).i32(4, id);
}

// A tree: category 0 "Ships" > subcategory 0 "Frigates" > group 0 "Assault", and
// category 1 "Modules" with no children.
void WriteTree(const TempRoot& root) {
    root.write("res/Categories.dat",
               CategoryRecordBytes(0, "Ships") + CategoryRecordBytes(1, "Modules"));
    root.write("res/Subcategories.dat", ChildNodeRecordBytes(0, "Frigates", 0));
    root.write("res/Groups.dat", ChildNodeRecordBytes(0, "Assault", 0));
}
}  // namespace

// A record of another kind or of a node that was not loaded (a tree file missing or
// damaged) is kept for the file, after the others.
TEST(ItemFilter, LoadsKnownNodesKeepsTheRestAndSavesInKindOrder) {
    TempRoot root;
    WriteTree(root);
    root.write("res/Filter.dat", FilterRecord(2, 0) + FilterRecord(0, 1) + FilterRecord(7, 0) +
                                     FilterRecord(1, 9) + FilterRecord(0, 0) + FilterRecord(1, 0));
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    test.messages.clear();
    ItemFilter filter;
    filter.LoadFilter(core, test.messages);
    EXPECT_TRUE(test.messages.boxes.empty());
    EXPECT_EQ(filter.FilterCategories,
              (std::vector<ItemCategory*>{core.FindCategory(1), core.FindCategory(0)}));
    EXPECT_EQ(filter.FilterSubcategories, std::vector<ItemSubcategory*>{core.FindSubcategory(0)});
    EXPECT_EQ(filter.FilterGroups, std::vector<ItemGroup*>{core.FindGroup(0)});
    EXPECT_EQ(filter.SaveToBytes(), FilterRecord(0, 1) + FilterRecord(0, 0) + FilterRecord(1, 0) +
                                        FilterRecord(2, 0) + FilterRecord(7, 0) +
                                        FilterRecord(1, 9));

    // A cut record keeps what came before; a missing file leaves the lists alone.
    root.write("res/Filter.dat", FilterRecord(0, 0) + QByteArray(5, '\0'));
    filter.LoadFilter(core, test.messages);
    EXPECT_EQ(test.messages.texts(),
              QStringList{"Error loading filter" + DamagedCopyNote(root.path(), "res/Filter.dat")});
    EXPECT_EQ(filter.FilterCategories.size(), 1u);
    QFile::remove(root.path() + "/res/Filter.dat");
    filter.LoadFilter(core, test.messages);
    EXPECT_EQ(filter.FilterCategories.size(), 1u);
}

TEST(ItemFilter, ListingRule) {
    TempRoot root;
    WriteTree(root);
    TestPlatform test;
    Vexilon core(test.platform, root.path());
    ItemCategory* ships = core.FindCategory(0);
    ItemCategory* modules = core.FindCategory(1);
    ItemSubcategory* frigates = core.FindSubcategory(0);
    ItemGroup* assault = core.FindGroup(0);

    CatalogueItem item("Rifter", 587, itT1Item);
    item.InventionRace = raMinmatar;
    ItemFilter filter;
    const std::array<bool, 4> all{true, true, true, true};
    const std::array<bool, 4> noMinmatar{true, true, true, false};

    EXPECT_FALSE(filter.Passes(item, all)) << "an unplaced item is never listed";
    item.Category = ships;
    EXPECT_FALSE(filter.Passes(item, all)) << "nothing chosen lists nothing";
    filter.FilterCategories = {ships};
    EXPECT_TRUE(filter.Passes(item, all));
    EXPECT_FALSE(filter.Passes(item, noMinmatar));
    item.Subcategory = frigates;
    EXPECT_FALSE(filter.Passes(item, all)) << "its subcategory must be chosen too";
    filter.FilterSubcategories = {frigates};
    EXPECT_TRUE(filter.Passes(item, all));
    item.Group = assault;
    EXPECT_FALSE(filter.Passes(item, all));
    filter.FilterGroups = {assault};
    EXPECT_TRUE(filter.Passes(item, all));
    filter.FilterCategories = {modules};
    EXPECT_FALSE(filter.Passes(item, all)) << "the category step comes first";

    // An item without one of the four races ignores the race switches.
    CatalogueItem raceless("Probe", 1, itT1Item);
    raceless.Category = modules;
    EXPECT_TRUE(filter.Passes(raceless, {false, false, false, false}));

    filter.SelectEverything(core);
    EXPECT_EQ(filter.FilterCategories.size(), 2u);
    EXPECT_EQ(filter.FilterGroups.size(), 1u);
}
