/*
 * Checks how CatalogueItem turns its requirement entries into per-activity quantities and costs,
 * and how it reads and writes item records. Requirements are added with AddRequirement, optionally
 * linked to their required items, and then evaluated by BuildRequirementList and the cost methods
 * using runs, ME and a multiplier. Other tests cover datacore skill detection during linking,
 * removal from the requirement and yield lists, component waste flags, and the byte layouts of the
 * catalogue and user item records.
 */
#include <gtest/gtest.h>

#include "catalogue/CatalogueItem.h"
#include "catalogue/RecordFile.h"
#include "support/Fixtures.h"

namespace {
// Makes a standalone required item with a price, owned by the test, so requirements can point at
// it and costs equal quantity times price.
std::unique_ptr<CatalogueItem> Material(const QString& name, std::int32_t id, ItemTypeCode type,
                                        double price = 0.0) {
    auto item = std::make_unique<CatalogueItem>(name, id, type);
    item->Price = price;
    return item;
}
}  // namespace

// The item's waste factor is 10. A subject-to-waste entry at ME 0 uses amount × (1 + 0.1); ME 1
// halves the waste to 0.05; ME -4 raises it to 0.5. Each run's amount is rounded half to even and
// then multiplied by runs: 25 × 1.1 = 27.5 gives 28, and 15 × 1.1 = 16.5 gives 16.
TEST(RequirementList, WasteAndRunsAsInTheBlueprintRules) {
    auto tritanium = Material("Tritanium", 34, itMineral, 2.0);
    struct Case {
        int runs;
        int me;
        double damage;
        int amount;
        bool waste;
        double multiplier;
        std::int64_t quantity;
        double consumed;
    };
    const Case cases[] = {
        {1, 0, 1.0, 100, true, 1.0, 110, 1.0},   // waste factor 10
        {1, 1, 1.0, 100, true, 1.0, 105, 1.0},   // halved at ME 1
        {1, -4, 1.0, 100, true, 1.0, 150, 1.0},  // negative ME: (1 - ME) / 10
        {3, 0, 1.0, 100, true, 1.0, 330, 1.0},   // rounded per run, then times runs
        {5, 0, 0.3, 1, false, 1.0, 5, 1.0},      // ceil(0.3) per run
        {7, 0, 0.0, 1, true, 1.0, 1, 0.0},       // not consumed: not multiplied by runs
        {1, 0, 1.0, 100, false, 1.0, 100, 1.0},  // no waste when not subject to it
        {1, 0, 1.0, 5, true, 0.9, 5, 1.0},       // 5 * 1.1 * 0.9 = 4.95 -> 5
        {1, 0, 1.0, 25, true, 1.0, 28, 1.0},     // 27.5 rounds to the even 28
        {1, 0, 1.0, 15, true, 1.0, 16, 1.0},     // 16.5 rounds to the even 16
    };
    for (const Case& c : cases) {
        CatalogueItem item("Widget", 1, itT1Item);
        item.WasteFactor = 10;
        item.AddRequirement(34, tritanium.get(), acManufacturing, c.amount, c.waste, c.damage);
        const ItemRequirementList list =
            item.BuildRequirementList(c.runs, c.me, c.multiplier, acManufacturing);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Quantity, c.quantity)
            << c.runs << " runs, ME " << c.me << ", amount " << c.amount;
        EXPECT_EQ(list[0].Consumed, c.consumed);
        // BuildCost agrees with the list: each case's quantity times Tritanium's price of 2.0.
        EXPECT_DOUBLE_EQ(item.BuildCost(c.runs, c.me, c.multiplier), c.quantity * 2.0);
    }
}

// The waste factor is ignored for copying and invention. Each cost counts only the entries of its
// own activity, so the 100 manufacturing Tritanium never enters CopyCost.
TEST(RequirementList, CopyAndInventionTakeNoWasteAndOnlyTheirActivity) {
    auto datacore = Material("Datacore - Laser Physics", 20413, itDatacore, 1000.0);
    auto tritanium = Material("Tritanium", 34, itMineral, 2.0);
    CatalogueItem item("Widget", 1, itT1Item);
    item.WasteFactor = 10;
    item.AddRequirement(20413, datacore.get(), acInvention, 8, true, 1.0);
    item.AddRequirement(34, tritanium.get(), acManufacturing, 100, true, 1.0);
    item.AddRequirement(34, tritanium.get(), acCopying, 10, true, 1.0);
    // Two runs of 8 datacores give 16 at 1000 each. With one run and a multiplier of 1.5, 8
    // becomes 12.
    EXPECT_DOUBLE_EQ(item.InventionCost(2, 1.0), 16 * 1000.0);
    EXPECT_DOUBLE_EQ(item.CopyCost(1, 1.0), 10 * 2.0);
    EXPECT_DOUBLE_EQ(item.InventionCost(1, 1.5), 12 * 1000.0);  // the multiplier still applies
}

// An entry whose required item is null is left out of the list and the cost, so only the 10
// Tritanium at 2.0 count, giving 20.
TEST(RequirementList, AnEntryWithoutItemCountsAsNothing) {
    auto tritanium = Material("Tritanium", 34, itMineral, 2.0);
    CatalogueItem item("Widget", 1, itT1Item);
    item.AddRequirement(999999, nullptr, acManufacturing, 100, true, 1.0);
    item.AddRequirement(34, tritanium.get(), acManufacturing, 10, false, 1.0);
    const ItemRequirementList list = item.BuildRequirementList(1, 0, 1.0, acManufacturing);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Item, tritanium.get());
    EXPECT_DOUBLE_EQ(item.BuildCost(1, 0, 1.0), 20.0);
}

// Requirements start unlinked. LinkRequirement sets each entry's item and fills the datacore slots
// from datacore names.
TEST(DatacoreDetection, LaterDatacoreBecomesSkillOneWhenLinkedBackwards) {
    auto laser = Material("Datacore - Laser Physics", 20413, itDatacore);
    auto quantum = Material("Datacore - Quantum Physics", 20414, itDatacore);
    auto trit = Material("Tritanium", 34, itMineral);
    CatalogueItem item("Widget", 1, itT1Item);
    item.AddRequirement(20413, nullptr, acInvention, 8, false, 1.0);
    item.AddRequirement(20414, nullptr, acInvention, 2, false, 1.0);
    item.AddRequirement(34, nullptr, acManufacturing, 5, true, 1.0);
    // The core links each list from its last entry to its first.
    CatalogueItem* byId[] = {laser.get(), quantum.get(), trit.get()};
    // Linking from the last entry back means Quantum Physics is linked before Laser Physics and
    // lands in slot 1 with amount 2.
    for (int i = item.RequirementCount() - 1; i >= 0; --i)
        item.LinkRequirement(*item.GetRequirement(i), byId[i]);
    EXPECT_EQ(item.DatacoreSkill1, skQuantumPhysics);
    EXPECT_EQ(item.DatacoreAmount1, 2);
    EXPECT_EQ(item.DatacoreSkill2, skLaserPhysics);
    EXPECT_EQ(item.DatacoreAmount2, 8);
}

// RemoveRequirement drops every entry that matches both type ID and activity, here amounts 1, 3
// and 6. The copying entry for 34 stays, and the order of the survivors is kept.
TEST(ItemLists, RemoveEveryMatchKeepingTheOrderOfTheRest) {
    CatalogueItem item("Widget", 1, itT1Item);
    item.AddRequirement(34, nullptr, acManufacturing, 1, false, 1.0);
    item.AddRequirement(35, nullptr, acManufacturing, 2, false, 1.0);
    item.AddRequirement(34, nullptr, acManufacturing, 3, false, 1.0);
    item.AddRequirement(34, nullptr, acCopying, 4, false, 1.0);
    item.AddRequirement(36, nullptr, acManufacturing, 5, false, 1.0);
    item.AddRequirement(34, nullptr, acManufacturing, 6, false, 1.0);
    item.RemoveRequirement(34, acManufacturing);
    ASSERT_EQ(item.RequirementCount(), 3);
    EXPECT_EQ(item.GetRequirement(0)->Amount, 2);
    EXPECT_EQ(item.GetRequirement(1)->Amount, 4);
    EXPECT_EQ(item.GetRequirement(2)->Amount, 5);
    EXPECT_EQ(item.GetRequirement(3), nullptr);
    item.RemoveRequirement(77, acInvention);  // nothing matches: no error
    EXPECT_EQ(item.RequirementCount(), 3);

    // RemoveYield matches by type ID alone.
    item.AddYield(100, nullptr, 1, 0);
    item.AddYield(101, nullptr, 1, 0);
    item.RemoveYield(100);
    ASSERT_EQ(item.YieldCount(), 1);
    EXPECT_EQ(item.GetYield(0)->TypeID, 101);
    EXPECT_EQ(item.GetYield(0)->Activity, acNone);
}

// A Tech 2 item is never buildable, even with a manufacturing entry. Other items need at least one
// manufacturing entry; an invention entry is not enough.
TEST(Items, BuildableOnlyForNonTech2WithManufacturing) {
    CatalogueItem t2("Widget II", 2, itT2Item);
    t2.AddRequirement(34, nullptr, acManufacturing, 1, false, 1.0);
    EXPECT_FALSE(t2.IsBuildable());
    CatalogueItem component("Part", 3, itComponent);
    component.AddRequirement(34, nullptr, acInvention, 1, false, 1.0);
    EXPECT_FALSE(component.IsBuildable());
    component.AddRequirement(34, nullptr, acManufacturing, 1, false, 1.0);
    EXPECT_TRUE(component.IsBuildable());
}

// SetComponentWaste changes only manufacturing entries. With the flag on, materials, salvage,
// components and trade goods become subject to waste. With it off, only minerals, advanced
// materials and salvage keep it. Other item types are never subject.
TEST(Items, ComponentWasteFollowsTheRequiredItemsType) {
    struct Case {
        ItemTypeCode type;
        bool withFlag;
        bool withoutFlag;
    };
    const Case cases[] = {{itMineral, true, true},     {itAdvancedMaterial, true, true},
                          {itSalvage, true, true},     {itComponent, true, false},
                          {itTradegoods, true, false}, {itT1Item, false, false},
                          {itDatacore, false, false},  {itRAM, false, false}};
    for (const Case& c : cases) {
        auto required = Material("x", 50, c.type);
        CatalogueItem item("Ship", 1, itT2Item);
        item.AddRequirement(50, required.get(), acManufacturing, 1, false, 1.0);
        item.AddRequirement(50, required.get(), acInvention, 1, false, 1.0);
        item.SetComponentWaste(true);
        EXPECT_EQ(item.GetRequirement(0)->SubjectToWaste, c.withFlag) << ItemTypeName(c.type);
        EXPECT_FALSE(item.GetRequirement(1)->SubjectToWaste) << "other activities untouched";
        item.SetComponentWaste(false);
        EXPECT_EQ(item.GetRequirement(0)->SubjectToWaste, c.withoutFlag) << ItemTypeName(c.type);
        EXPECT_FALSE(item.ComponentWaste);
    }
}

// CreateFromRecord also returns the stored yield and requirement counts, so the caller can read
// that many entries next.
TEST(ItemRecords, ReadFromTheByteLayoutAndWriteItBack) {
    ItemFixture f;
    f.name = "Heat Sink I";
    f.typeId = 2363;
    f.itemType = itT1Item;
    f.volume = 5.0;
    f.race = raAmarr;
    f.buildTime = 600;
    f.productivityModifier = 120;
    f.inventionTime = 3600;
    f.inventionType = ivNormal;
    f.inventionRace = raGallente;
    f.copyTime = 480;
    f.productionLimit = 300;
    f.baseChance = 0.4;
    f.wasteFactor = 10;
    f.componentWaste = true;
    f.portionSize = 1;
    f.yieldCount = 1;
    f.requirementCount = 2;
    const QByteArray bytes = ItemRecordBytes(f);
    std::int32_t yieldCount = 0;
    std::int32_t requirementCount = 0;
    auto item = CatalogueItem::CreateFromRecord(RecordView(bytes), &yieldCount, &requirementCount);
    EXPECT_EQ(item->Name, "Heat Sink I");
    EXPECT_EQ(item->TypeID, 2363);
    EXPECT_EQ(item->ItemType, itT1Item);
    EXPECT_EQ(item->Race, raAmarr);
    EXPECT_EQ(item->InventionRace, raGallente);
    // EncryptionSkill is not stored. It is derived from the invention race, so Gallente gives the
    // Gallente encryption skill.
    EXPECT_EQ(item->EncryptionSkill, skGallenteEncryptionMethods);
    EXPECT_EQ(item->ProductionLimit, 300);
    EXPECT_DOUBLE_EQ(item->BaseChance, 0.4);
    EXPECT_TRUE(item->ComponentWaste);
    EXPECT_EQ(yieldCount, 1);
    EXPECT_EQ(requirementCount, 2);

    // The saved record writes the current list sizes. One yield and two requirements are added so
    // the counts match the original bytes.
    item->AddYield(2364, nullptr, 1, 0);
    item->AddRequirement(34, nullptr, acManufacturing, 1, true, 1);
    item->AddRequirement(35, nullptr, acManufacturing, 1, true, 1);
    EXPECT_EQ(RecordBytes(CatalogueItem::Layout, *item), bytes);
}

TEST(ItemRecords, LongNamesAreCutAndOddBytesClamped) {
    // Names longer than the 100-character field are cut when written, so they read back as 100
    // characters.
    CatalogueItem item(QString(120, 'n'), 1, itT1Item);
    const auto back =
        CatalogueItem::CreateFromRecord(RecordView(RecordBytes(CatalogueItem::Layout, item)));
    EXPECT_EQ(back->Name, QString(100, 'n'));

    // A length byte beyond the field is clamped to the field; an out-of-range race or
    // type byte reads as "none".
    QByteArray bytes = ItemRecordBytes(ItemFixture{"x", 5});
    bytes[0] = char(250);
    bytes[108] = char(77);
    bytes[137] = char(9);
    auto oddItem = CatalogueItem::CreateFromRecord(RecordView(bytes));
    EXPECT_EQ(oddItem->Name.size(), 100);
    EXPECT_EQ(oddItem->ItemType, itNone);
    EXPECT_EQ(oddItem->InventionRace, raNone);
    // A race read as none also takes the encryption skill with it, which becomes skOther.
    EXPECT_EQ(oddItem->EncryptionSkill, skOther);
}

// The user record stores a type ID, the player's price, the manufacture flag, the BPO ME and the
// IDs of category, subcategory and group.
TEST(ItemRecords, UserRecordCarriesThePlayersPartOfTheItemAndNamesItsPlace) {
    CatalogueItem item("Widget", 10, itT1Item);
    const QByteArray bytes = UserItemRecordBytes(10, 5.0, true, 3, 7, 8, 9);
    const RecordView view(bytes);
    EXPECT_EQ(CatalogueItem::UserRecordTypeID(view), 10);
    ReadRecord(view, CatalogueItem::UserLayout, item);
    EXPECT_EQ(item.Price, 5.0);
    EXPECT_TRUE(item.Manufacture);
    EXPECT_EQ(item.BpoME, 3);
    const ItemPlaceIDs place = CatalogueItem::UserRecordPlace(view);
    EXPECT_EQ(place.CategoryID, 7);
    EXPECT_EQ(place.SubcategoryID, 8);
    EXPECT_EQ(place.GroupID, 9);
    // Reading leaves the place to the core: an item at no node is written at none, unless
    // the place as read is handed back.
    EXPECT_EQ(item.Category, nullptr);
    // With no place given, the three place IDs are written as -1. Passing the place that was read
    // restores the original bytes.
    EXPECT_EQ(item.UserRecordBytes(), UserItemRecordBytes(10, 5.0, true, 3, -1, -1, -1));
    EXPECT_EQ(item.UserRecordBytes(&place), bytes);
}

// Amounts near the 32-bit limits combined with a damage of 1e180 push the quantities past the
// int64 range. They are held near the positive and negative extremes.
TEST(RequirementList, AbsurdAmountsFromADamagedFileSaturate) {
    auto tritanium = Material("Tritanium", 34, itMineral, 1.0);
    CatalogueItem item("Widget", 1, itT1Item);
    item.AddRequirement(34, tritanium.get(), acManufacturing, 2000000000, true, 1e180);
    item.AddRequirement(34, tritanium.get(), acManufacturing, -2000000000, false, 1e180);
    const ItemRequirementList list = item.BuildRequirementList(3, -2, 1.0, acManufacturing);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_GT(list[0].Quantity, std::int64_t{9000000000000000000});
    EXPECT_LT(list[1].Quantity, -std::int64_t{9000000000000000000});
}

// The datacore skill follows the current Name each time it is asked for, not the name the item was
// created with.
TEST(DatacoreDetection, FollowsARenamedDatacore) {
    auto datacore = Material("Datacore - Laser Physics", 20413, itDatacore);
    EXPECT_EQ(datacore->DatacoreSkillOfName(), skLaserPhysics);
    datacore->Name = "Datacore - Plasma Physics";
    EXPECT_EQ(datacore->DatacoreSkillOfName(), skPlasmaPhysics);
    datacore->Name = "Something else";
    EXPECT_EQ(datacore->DatacoreSkillOfName(), skOther);
    // Two science names: the later one in skill order counts.
    datacore->Name = "rocket science and laser physics";
    // The lowercase name still matches, so the science names are found regardless of case.
    EXPECT_EQ(datacore->DatacoreSkillOfName(), skRocketScience);
}
