/*
 * Converts catalogue items to and from two fixed binary records and works out what an activity
 * needs and costs. The first record is the item with the amount records of its yields and
 * requirements; the second is the user record with the player's numbers and tree place.
 * CreateFromRecord fills an item and passes back the two counts. Amounts are then added and
 * linked, and linking a datacore requirement fills the item's datacore skill slots.
 * BuildRequirementList and RequirementCost both go through ActivityWaste and RequirementOf, so a
 * list and its cost agree entry by entry.
 */
#include "catalogue/CatalogueItem.h"

#include <algorithm>
#include <cmath>

#include "catalogue/ItemCategory.h"
#include "catalogue/RecordFile.h"

namespace {
// The counts are written from the item's lists; reading hands them to the loader, which
// reads that many amount records after the item's.
constexpr int kYieldCountAt = 172;
constexpr int kRequirementCountAt = 176;

// The table gives this field no reader; CreateFromRecord takes the count straight from the view
// instead.
void StoreYieldCount(RecordWriter& writer, const RecordField<CatalogueItem>& field,
                     const CatalogueItem& item) {
    // The count is the list's current size, not a number kept from loading, so adding or removing
    // a yield changes what is saved.
    writer.setI32(field.Offset, item.YieldCount());
}

void StoreRequirementCount(RecordWriter& writer, const RecordField<CatalogueItem>& field,
                           const CatalogueItem& item) {
    writer.setI32(field.Offset, item.RequirementCount());
}

// Offsets are bytes into the 184-byte record; the static_assert below stops the build whenever
// LayoutFault reports anything for the table.
constexpr RecordField<CatalogueItem> kItemFields[] = {
    Text<&CatalogueItem::Name>(0, CatalogueItem::kNameChars),
    Field<&CatalogueItem::TypeID>(104),
    Enum<&CatalogueItem::ItemType, itNone>(108),
    Field<&CatalogueItem::Volume>(112),
    Enum<&CatalogueItem::Race, raNone>(120),
    Field<&CatalogueItem::BuildTime>(124),
    Field<&CatalogueItem::ProductivityModifier>(128),
    Field<&CatalogueItem::InventionTime>(132),
    Enum<&CatalogueItem::InventionType, ivNone>(136),
    Enum<&CatalogueItem::InventionRace, raNone>(137),
    Field<&CatalogueItem::CopyTime>(140),
    Field<&CatalogueItem::ProductionLimit>(144),
    Field<&CatalogueItem::BaseChance>(152),
    Field<&CatalogueItem::WasteFactor>(160),
    Field<&CatalogueItem::ComponentWaste>(164),
    Field<&CatalogueItem::PortionSize>(168),
    Custom<CatalogueItem>(kYieldCountAt, FieldKind::I32, nullptr, &StoreYieldCount),
    Custom<CatalogueItem>(kRequirementCountAt, FieldKind::I32, nullptr, &StoreRequirementCount),
};
constexpr RecordLayout<CatalogueItem> kItemLayout{184, kItemFields};
static_assert(!LayoutFault(kItemLayout));

// Only the type ID is stored; the Item pointer is not part of the record and is filled in by
// linking.
constexpr RecordField<ItemAmount> kAmountFields[] = {
    Field<&ItemAmount::TypeID>(0),  Enum<&ItemAmount::Activity, acNone>(4),
    Field<&ItemAmount::Amount>(8),  Field<&ItemAmount::SubjectToWaste>(12),
    Field<&ItemAmount::Damage>(16),
};
constexpr RecordLayout<ItemAmount> kAmountLayout{24, kAmountFields};
static_assert(!LayoutFault(kAmountLayout));

// These offsets are named because UserRecordTypeID, UserRecordPlace and UserRecordBytes read or
// overwrite these fields outside the table.
constexpr int kUserTypeIdAt = 0;
constexpr int kUserCategoryAt = 24;
constexpr int kUserSubcategoryAt = 28;
constexpr int kUserGroupAt = 32;

// The ID of the node an item points at, -1 for none.
template <auto Node>
void StoreNodeId(RecordWriter& writer, const RecordField<CatalogueItem>& field,
                 const CatalogueItem& item) {
    // The template argument is a pointer to member, so one function serves Category, Subcategory
    // and Group; a null node writes -1, the same as ItemPlaceIDs' default.
    const auto* node = item.*Node;
    writer.setI32(field.Offset, node ? node->ID : -1);
}

// The place fields are written from the item's node pointers, but their reader is nullptr, so
// ReadRecord with this table does not touch the item's nodes.
constexpr RecordField<CatalogueItem> kUserItemFields[] = {
    Field<&CatalogueItem::TypeID>(kUserTypeIdAt),
    Field<&CatalogueItem::Price>(8),
    Field<&CatalogueItem::Manufacture>(16),
    Field<&CatalogueItem::BpoME>(20),
    Custom<CatalogueItem>(kUserCategoryAt, FieldKind::I32, nullptr,
                          &StoreNodeId<&CatalogueItem::Category>),
    Custom<CatalogueItem>(kUserSubcategoryAt, FieldKind::I32, nullptr,
                          &StoreNodeId<&CatalogueItem::Subcategory>),
    Custom<CatalogueItem>(kUserGroupAt, FieldKind::I32, nullptr,
                          &StoreNodeId<&CatalogueItem::Group>),
};
constexpr RecordLayout<CatalogueItem> kUserItemLayout{40, kUserItemFields};
static_assert(!LayoutFault(kUserItemLayout));
}  // namespace

// constinit makes these constant-initialised, so code run during other static initialisation can
// already use the layouts.
constinit const RecordLayout<CatalogueItem> CatalogueItem::Layout = kItemLayout;
constinit const RecordLayout<ItemAmount> ItemAmount::Layout = kAmountLayout;
constinit const RecordLayout<CatalogueItem> CatalogueItem::UserLayout = kUserItemLayout;

// Reads the type ID without building an item, so the caller can find which item a user record
// belongs to before reading the record into it.
std::int32_t CatalogueItem::UserRecordTypeID(const RecordView& view) {
    return view.i32(kUserTypeIdAt);
}

ItemPlaceIDs CatalogueItem::UserRecordPlace(const RecordView& view) {
    return {view.i32(kUserCategoryAt), view.i32(kUserSubcategoryAt), view.i32(kUserGroupAt)};
}

// WriteRecord fills the node IDs from the item's own pointers first; the overwrite must come after
// it, or the item's nodes would win over place.
QByteArray CatalogueItem::UserRecordBytes(const ItemPlaceIDs* place) const {
    RecordWriter writer(kUserItemLayout.Size);
    WriteRecord(writer, kUserItemLayout, *this);
    if (place) {
        writer.setI32(kUserCategoryAt, place->CategoryID);
        writer.setI32(kUserSubcategoryAt, place->SubcategoryID);
        writer.setI32(kUserGroupAt, place->GroupID);
    }
    return writer.bytes();
}

CatalogueItem::CatalogueItem(const QString& name, std::int32_t typeId, ItemTypeCode itemType)
    : Name(name), TypeID(typeId), ItemType(itemType) {}

CatalogueItem::~CatalogueItem() = default;

std::unique_ptr<CatalogueItem> CatalogueItem::CreateFromRecord(const RecordView& view,
                                                               std::int32_t* yieldCount,
                                                               std::int32_t* requirementCount) {
    // ReadRecord overwrites the name, type ID and item type given here with the record's values.
    auto item = std::make_unique<CatalogueItem>(QString(), 0, itNone);
    ReadRecord(view, kItemLayout, *item);
    // Maps a race at or below raMinmatar to the skill code one above it, which relies on RaceCode
    // and SkillCode keeping that order; any other race leaves EncryptionSkill at skOther.
    if (item->InventionRace <= raMinmatar)
        item->EncryptionSkill = static_cast<SkillCode>(item->InventionRace + 1);
    // Either count can be skipped by passing null.
    if (yieldCount) *yieldCount = view.i32(kYieldCountAt);
    if (requirementCount) *requirementCount = view.i32(kRequirementCountAt);
    return item;
}

void CatalogueItem::AddYield(std::int32_t typeId, CatalogueItem* item, std::int32_t amount,
                             double damage) {
    // A yield carries no activity and is never subject to waste.
    auto entry = std::make_unique<ItemAmount>();
    entry->TypeID = typeId;
    entry->Item = item;
    entry->Activity = acNone;
    entry->Amount = amount;
    entry->SubjectToWaste = false;
    entry->Damage = damage;
    Yields.push_back(std::move(entry));
}

void CatalogueItem::AddYield(std::unique_ptr<ItemAmount> entry) {
    Yields.push_back(std::move(entry));
}

void CatalogueItem::AddRequirement(std::int32_t typeId, CatalogueItem* item, ActivityCode activity,
                                   std::int32_t amount, bool subjectToWaste, double damage) {
    auto entry = std::make_unique<ItemAmount>();
    entry->TypeID = typeId;
    entry->Item = item;
    entry->Activity = activity;
    entry->Amount = amount;
    entry->SubjectToWaste = subjectToWaste;
    entry->Damage = damage;
    // An entry added without its item gets this detection later, when LinkRequirement resolves it.
    if (item) DetectDatacore(*entry);
    Requirements.push_back(std::move(entry));
}

// The entry is taken as it is: no datacore detection runs, so a requirement added this way fills
// the datacore slots only when it later goes through LinkRequirement.
void CatalogueItem::AddRequirement(std::unique_ptr<ItemAmount> entry) {
    Requirements.push_back(std::move(entry));
}

ItemAmount* CatalogueItem::GetYield(int index) const {
    // Out-of-range indexes, negative ones included, give nullptr; the item keeps ownership of what
    // is returned.
    return (index >= 0 && index < YieldCount()) ? Yields[index].get() : nullptr;
}

ItemAmount* CatalogueItem::GetRequirement(int index) const {
    return (index >= 0 && index < RequirementCount()) ? Requirements[index].get() : nullptr;
}

void CatalogueItem::RemoveYield(std::int32_t typeId) {
    // Removes every yield of that type, not only the first, and destroys the entries, so pointers
    // to them from GetYield no longer hold.
    std::erase_if(Yields, [&](const auto& e) { return e->TypeID == typeId; });
}

void CatalogueItem::RemoveRequirement(std::int32_t typeId, ActivityCode activity) {
    // Both type and activity must match; the same type under another activity stays.
    std::erase_if(Requirements,
                  [&](const auto& e) { return e->TypeID == typeId && e->Activity == activity; });
}

// Passing nullptr unlinks the entry and leaves the datacore slots as they are.
void CatalogueItem::LinkRequirement(ItemAmount& entry, CatalogueItem* item) {
    entry.Item = item;
    if (item) DetectDatacore(entry);
}

// Fills the first free slot of the two, a slot being free while its skill is still skOther; once
// both hold a skill, further datacores are ignored. Example: datacores naming sciences A, then B,
// then C end with A in slot 1, B in slot 2 and C dropped. A datacore whose name holds no science
// leaves the slot free for the next one.
void CatalogueItem::DetectDatacore(const ItemAmount& entry) {
    if (!entry.Item || entry.Item->ItemType != itDatacore) return;
    SkillCode* skill = nullptr;
    std::int32_t* amount = nullptr;
    if (DatacoreSkill1 == skOther) {
        skill = &DatacoreSkill1;
        amount = &DatacoreAmount1;
    } else if (DatacoreSkill2 == skOther) {
        skill = &DatacoreSkill2;
        amount = &DatacoreAmount2;
    } else {
        return;
    }
    const SkillCode named = entry.Item->DatacoreSkillOfName();
    if (named != skOther) {
        *skill = named;
        *amount = entry.Amount;
    }
}

SkillCode CatalogueItem::DatacoreSkillOfName() const {
    // Every requirement naming this datacore asks the same question; the answer is kept
    // until the name changes.
    if (namedSkillFor_.has_value() && *namedSkillFor_ == Name) return namedSkill_;
    SkillCode found = skOther;
    // Walks the skill codes from skAmarrianStarshipEngineering through skRocketScience, which must
    // stay contiguous in SkillCode.
    for (int s = skAmarrianStarshipEngineering; s <= skRocketScience; ++s) {
        // Of several science names in one datacore name, the last in skill order wins.
        if (Name.contains(SkillName(s), Qt::CaseInsensitive)) found = static_cast<SkillCode>(s);
    }
    namedSkillFor_ = Name;
    namedSkill_ = found;
    return found;
}

// A T2 item is never buildable here; any other item is buildable when at least one requirement
// belongs to manufacturing, so an empty list gives false.
bool CatalogueItem::IsBuildable() const {
    if (ItemType == itT2Item) return false;
    return std::any_of(Requirements.begin(), Requirements.end(),
                       [](const auto& e) { return e->Activity == acManufacturing; });
}

// Reassigns SubjectToWaste on each linked manufacturing requirement by the required item's type.
// itAdvancedMaterial, itMineral, itCapComponent, itCapT2Component and itSalvage always waste, and
// components and trade goods follow flag. Decryptors keep what they had, and every other type
// never wastes.
void CatalogueItem::SetComponentWaste(bool flag) {
    ComponentWaste = flag;
    for (auto it = Requirements.rbegin(); it != Requirements.rend(); ++it) {
        ItemAmount& e = **it;
        // Unlinked entries and entries of other activities keep their flag.
        if (e.Activity != acManufacturing || !e.Item) continue;
        switch (e.Item->ItemType) {
            case itAdvancedMaterial:
            case itMineral:
            case itCapComponent:
            case itCapT2Component:
            case itSalvage:
                e.SubjectToWaste = true;
                break;
            case itComponent:
            case itTradegoods:
                e.SubjectToWaste = flag;
                break;
            case itDecryptor:
                break;
            default:
                e.SubjectToWaste = false;
                break;
        }
    }
}

namespace {
// Quantities from damaged files can exceed any integer; they saturate instead of
// overflowing.
std::int64_t SaturatedQuantity(double value) {
    // 9.2e18 lies just below the largest int64 (about 9.22e18), so the casts below stay defined;
    // casting a double at or above 2^63 to int64 is undefined. NaN gives 0.
    constexpr double kLimit = 9.2e18;
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (value <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(value);
}

// The waste of a manufacturing job at the given ME; other activities have none.
double ActivityWaste(ActivityCode activity, int me, double wasteFactor) {
    if (activity != acManufacturing) return 0.0;
    // Below ME 0 the waste grows by a tenth per step and ignores the waste factor: ME -1 gives 0.2
    // and ME -4 gives 0.5. From ME 0 it is the factor in percent divided by ME + 1: factor 10
    // gives 0.1 at ME 0 and 0.02 at ME 4.
    return me < 0 ? (1.0 - me) / 10.0 : (wasteFactor / 100.0) / (me + 1.0);
}

// One entry of a requirement list (its item resolved by linking).
ItemRequirement RequirementOf(const ItemAmount& e, std::int64_t runs, double waste,
                              double materialMultiplier) {
    ItemRequirement r;
    r.Item = e.Item;
    // Positive damage means the entry is used up. Each run takes ceil(Amount × Damage), scaled by
    // waste and the multiplier when subject to waste. Example: Amount 5 with Damage 0.5 gives
    // ceil(2.5) = 3; with waste 0.1 and multiplier 1, 3 × 1.1 = 3.3 rounds to 3, and 10 runs need
    // 30.
    if (e.Damage > 0) {
        r.Consumed = 1.0;
        double perRun = std::ceil(e.Amount * e.Damage);
        // nearbyint rounds halves to the even neighbour.
        if (e.SubjectToWaste) perRun = std::nearbyint(perRun * (1.0 + waste) * materialMultiplier);
        // The product is formed in double and saturated, so a huge run count cannot overflow
        // int64.
        r.Quantity = SaturatedQuantity(static_cast<double>(runs) * perRun);
    } else {
        // Zero or negative damage means the entry is only needed: its quantity is Amount once,
        // whatever the runs, waste or multiplier.
        r.Consumed = 0.0;
        r.Quantity = e.Amount;
    }
    return r;
}
}  // namespace

ItemRequirementList CatalogueItem::BuildRequirementList(std::int64_t runs, int me,
                                                        double materialMultiplier,
                                                        ActivityCode activity) const {
    // Computed once for the call; ME only matters for manufacturing.
    const double waste = ActivityWaste(activity, me, WasteFactor);
    ItemRequirementList list;
    for (const auto& e : Requirements) {
        // An entry that names no item of the catalogue counts as nothing.
        if (e->Activity != activity || !e->Item) continue;
        list.push_back(RequirementOf(*e, runs, waste, materialMultiplier));
    }
    return list;
}

// Each entry adds Quantity times its item's Price, including entries only needed (Consumed 0),
// which count their Amount once. Example: 10 runs of 3 units at price 2.0 add 60.0.
double CatalogueItem::RequirementCost(std::int64_t runs, int me, double materialMultiplier,
                                      ActivityCode activity) const {
    // The entries of BuildRequirementList, summed as they come: the main list asks for
    // several costs per row on every refill, and the list itself is not needed.
    const double waste = ActivityWaste(activity, me, WasteFactor);
    double sum = 0.0;
    for (const auto& e : Requirements) {
        if (e->Activity != activity || !e->Item) continue;
        const ItemRequirement r = RequirementOf(*e, runs, waste, materialMultiplier);
        // r.Item is non-null here because the filter above skips unlinked entries.
        sum += static_cast<double>(r.Quantity) * r.Item->Price;
    }
    return sum;
}
