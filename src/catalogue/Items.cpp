/*
 * Maps TNewItem, its amount entries and the per-user item record onto fixed-size byte records, and
 * derives material lists and costs from an item's requirements. A 184-byte item record carries the
 * counts of the 24-byte yield and requirement records that follow it. CreateFromRecord returns
 * those counts so the loader can read the entries, which are attached through AddYield and
 * AddRequirement. Linked requirements point at other items, and datacore requirements fill the
 * item's two datacore skill slots. BuildRequirementList and RequirementCost share ActivityWaste
 * and RequirementOf, so both compute the same quantities.
 */
#include "catalogue/Items.h"

#include <algorithm>
#include <cmath>

#include "catalogue/Category.h"
#include "catalogue/RecordFile.h"

namespace {
// The counts are written from the item's lists; reading hands them to the loader, which
// reads that many amount records after the item's.
constexpr int kYieldCountAt = 172;
constexpr int kRequirementCountAt = 176;

// These custom fields have no reader, so loading leaves the lists untouched; on save, the count
// written is the list's current size.
void StoreYieldCount(RecordWriter& writer, const RecordField<TNewItem>& field,
                     const TNewItem& item) {
    writer.setI32(field.Offset, item.YieldCount());
}

void StoreRequirementCount(RecordWriter& writer, const RecordField<TNewItem>& field,
                           const TNewItem& item) {
    writer.setI32(field.Offset, item.RequirementCount());
}

// Offsets within the 184-byte record; InventionType at 136 and InventionRace at 137 sit in
// adjacent bytes.
constexpr RecordField<TNewItem> kItemFields[] = {
    Text<&TNewItem::Name>(0, TNewItem::kNameChars),
    Field<&TNewItem::TypeID>(104),
    Enum<&TNewItem::ItemType, itNone>(108),
    Field<&TNewItem::Volume>(112),
    Enum<&TNewItem::Race, raNone>(120),
    Field<&TNewItem::BuildTime>(124),
    Field<&TNewItem::ProductivityModifier>(128),
    Field<&TNewItem::InventionTime>(132),
    Enum<&TNewItem::InventionType, ivNone>(136),
    Enum<&TNewItem::InventionRace, raNone>(137),
    Field<&TNewItem::CopyTime>(140),
    Field<&TNewItem::ProductionLimit>(144),
    Field<&TNewItem::BaseChance>(152),
    Field<&TNewItem::WasteFactor>(160),
    Field<&TNewItem::ComponentWaste>(164),
    Field<&TNewItem::PortionSize>(168),
    Custom<TNewItem>(kYieldCountAt, FieldKind::I32, nullptr, &StoreYieldCount),
    Custom<TNewItem>(kRequirementCountAt, FieldKind::I32, nullptr, &StoreRequirementCount),
};
constexpr RecordLayout<TNewItem> kItemLayout{184, kItemFields};
static_assert(!LayoutFault(kItemLayout));

constexpr RecordField<TItemAmount> kAmountFields[] = {
    Field<&TItemAmount::TypeID>(0),  Enum<&TItemAmount::Activity, acNone>(4),
    Field<&TItemAmount::Amount>(8),  Field<&TItemAmount::SubjectToWaste>(12),
    Field<&TItemAmount::Damage>(16),
};
constexpr RecordLayout<TItemAmount> kAmountLayout{24, kAmountFields};
static_assert(!LayoutFault(kAmountLayout));

// 40-byte records of user/UserItems.dat: the price as a double at 8, and the tree node IDs at 24,
// 28 and 32.
constexpr RecordField<SUserItemRecord> kUserItemFields[] = {
    Field<&SUserItemRecord::TypeID>(0),       Field<&SUserItemRecord::Price>(8),
    Field<&SUserItemRecord::Manufacture>(16), Field<&SUserItemRecord::BpoME>(20),
    Field<&SUserItemRecord::CategoryID>(24),  Field<&SUserItemRecord::SubcategoryID>(28),
    Field<&SUserItemRecord::GroupID>(32),
};
constexpr RecordLayout<SUserItemRecord> kUserItemLayout{SUserItemRecord::kSize, kUserItemFields};
static_assert(!LayoutFault(kUserItemLayout));
}  // namespace

constinit const RecordLayout<TNewItem> TNewItem::Layout = kItemLayout;
constinit const RecordLayout<TItemAmount> TItemAmount::Layout = kAmountLayout;

SUserItemRecord SUserItemRecord::Read(const RecordView& view) {
    return FromRecord(view, kUserItemLayout);
}

void SUserItemRecord::Write(RecordWriter& writer) const {
    WriteRecord(writer, kUserItemLayout, *this);
}

TNewItem::TNewItem(const QString& name, std::int32_t typeId, TItemType itemType)
    : Name(name), TypeID(typeId), ItemType(itemType) {}

TNewItem::~TNewItem() = default;

std::unique_ptr<TNewItem> TNewItem::CreateFromRecord(const RecordView& view,
                                                     std::int32_t* yieldCount,
                                                     std::int32_t* requirementCount) {
    // Fields this layout does not list, such as Price, Manufacture and the tree links, keep the
    // constructor's defaults.
    auto item = std::make_unique<TNewItem>(QString(), 0, itNone);
    ReadRecord(view, kItemLayout, *item);
    // Races up to raMinmatar map to the skill one enum value above the race; any later race leaves
    // EncryptionSkill at skOther.
    if (item->InventionRace <= raMinmatar)
        item->EncryptionSkill = static_cast<TSkill>(item->InventionRace + 1);
    // The counts are read straight from their offsets, because their fields have no reader.
    if (yieldCount) *yieldCount = view.i32(kYieldCountAt);
    if (requirementCount) *requirementCount = view.i32(kRequirementCountAt);
    return item;
}

SUserItemRecord TNewItem::SaveUserRecord() const {
    SUserItemRecord r;
    r.TypeID = TypeID;
    r.Price = Price;
    r.Manufacture = Manufacture;
    r.BpoME = BpoME;
    // A tree node that is not set is saved as -1.
    r.CategoryID = Category ? Category->ID : -1;
    r.SubcategoryID = Subcategory ? Subcategory->ID : -1;
    r.GroupID = Group ? Group->ID : -1;
    return r;
}

void TNewItem::ApplyUserRecord(const SUserItemRecord& r) {
    // A record of another type ID changes nothing, and the node IDs it carries are not applied
    // here.
    if (r.TypeID != TypeID) return;
    Price = r.Price;
    Manufacture = r.Manufacture;
    BpoME = r.BpoME;
}

void TNewItem::AddYield(std::int32_t typeId, TNewItem* item, std::int32_t amount, double damage) {
    auto entry = std::make_unique<TItemAmount>();
    entry->TypeID = typeId;
    entry->Item = item;
    // Yields take no activity and no waste.
    entry->Activity = acNone;
    entry->Amount = amount;
    entry->SubjectToWaste = false;
    entry->Damage = damage;
    Yields.push_back(std::move(entry));
}

void TNewItem::AddYield(std::unique_ptr<TItemAmount> entry) {
    Yields.push_back(std::move(entry));
}

void TNewItem::AddRequirement(std::int32_t typeId, TNewItem* item, TActivity activity,
                              std::int32_t amount, bool subjectToWaste, double damage) {
    auto entry = std::make_unique<TItemAmount>();
    entry->TypeID = typeId;
    entry->Item = item;
    entry->Activity = activity;
    entry->Amount = amount;
    entry->SubjectToWaste = subjectToWaste;
    entry->Damage = damage;
    // Only a linked entry can be recognised as a datacore; an unlinked one is checked when
    // LinkRequirement resolves it.
    if (item) DetectDatacore(*entry);
    Requirements.push_back(std::move(entry));
}

void TNewItem::AddRequirement(std::unique_ptr<TItemAmount> entry) {
    Requirements.push_back(std::move(entry));
}

TItemAmount* TNewItem::GetYield(int index) const {
    // An index outside 0..count-1 gives nullptr, as in GetRequirement.
    return (index >= 0 && index < YieldCount()) ? Yields[index].get() : nullptr;
}

TItemAmount* TNewItem::GetRequirement(int index) const {
    return (index >= 0 && index < RequirementCount()) ? Requirements[index].get() : nullptr;
}

void TNewItem::RemoveYield(std::int32_t typeId) {
    // Removes every yield of that type, not just the first.
    std::erase_if(Yields, [&](const auto& e) { return e->TypeID == typeId; });
}

void TNewItem::RemoveRequirement(std::int32_t typeId, TActivity activity) {
    // The same type under another activity stays.
    std::erase_if(Requirements,
                  [&](const auto& e) { return e->TypeID == typeId && e->Activity == activity; });
}

void TNewItem::LinkRequirement(TItemAmount& entry, TNewItem* item) {
    entry.Item = item;
    if (item) DetectDatacore(entry);
}

void TNewItem::DetectDatacore(const TItemAmount& entry) {
    if (!entry.Item || entry.Item->ItemType != itDatacore) return;
    TSkill* skill = nullptr;
    std::int32_t* amount = nullptr;
    // Fills the first of the two datacore slots still at skOther; with both set, a further
    // datacore changes nothing. A datacore whose name holds no science name leaves its slot free
    // for the next one.
    if (DatacoreSkill1 == skOther) {
        skill = &DatacoreSkill1;
        amount = &DatacoreAmount1;
    } else if (DatacoreSkill2 == skOther) {
        skill = &DatacoreSkill2;
        amount = &DatacoreAmount2;
    } else {
        return;
    }
    const TSkill named = entry.Item->DatacoreSkillOfName();
    if (named != skOther) {
        *skill = named;
        *amount = entry.Amount;
    }
}

TSkill TNewItem::DatacoreSkillOfName() const {
    // Every requirement naming this datacore asks the same question; the answer is kept
    // until the name changes.
    if (namedSkillFor_.has_value() && *namedSkillFor_ == Name) return namedSkill_;
    TSkill found = skOther;
    for (int s = skAmarrianStarshipEngineering; s <= skRocketScience; ++s) {
        // Of several science names in one datacore name, the last in skill order wins.
        if (Name.contains(SkillName(s), Qt::CaseInsensitive)) found = static_cast<TSkill>(s);
    }
    // Kept in mutable members so this const method can fill the cache; after a rename, the next
    // call searches again.
    namedSkillFor_ = Name;
    namedSkill_ = found;
    return found;
}

bool TNewItem::IsBuildable() const {
    // T2 items never count as buildable; any other item does when at least one requirement is for
    // manufacturing.
    if (ItemType == itT2Item) return false;
    return std::any_of(Requirements.begin(), Requirements.end(),
                       [](const auto& e) { return e->Activity == acManufacturing; });
}

void TNewItem::SetComponentWaste(bool flag) {
    ComponentWaste = flag;
    // Each entry's result depends only on its own item type, so the direction of the walk does not
    // change the outcome. Entries that are not for manufacturing or not linked keep their setting,
    // and decryptors keep theirs too.
    for (auto it = Requirements.rbegin(); it != Requirements.rend(); ++it) {
        TItemAmount& e = **it;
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
    // Just below the int64 maximum of about 9.22e18, so the casts stay in range: 1e19 gives
    // 9200000000000000000, and NaN gives 0.
    constexpr double kLimit = 9.2e18;
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (value <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(value);
}

// The waste of a manufacturing job at the given ME; other activities have none.
double ActivityWaste(TActivity activity, int me, double wasteFactor) {
    if (activity != acManufacturing) return 0.0;
    // WasteFactor 10 gives 0.1 at ME 0 and 0.02 at ME 4; a negative ME ignores the factor, so ME
    // -1 gives 0.2 and ME -3 gives 0.4.
    return me < 0 ? (1.0 - me) / 10.0 : (wasteFactor / 100.0) / (me + 1.0);
}

// One entry of a requirement list (its item resolved by linking).
SRequirement RequirementOf(const TItemAmount& e, std::int64_t runs, double waste,
                           double materialMultiplier) {
    SRequirement r;
    r.Item = e.Item;
    // An entry with positive damage is used up and scales with runs and waste; any other entry is
    // only needed, and its quantity is its amount whatever the runs.
    if (e.Damage > 0) {
        r.Consumed = 1.0;
        double perRun = std::ceil(e.Amount * e.Damage);
        // nearbyint rounds halves to the even neighbour.
        if (e.SubjectToWaste) perRun = std::nearbyint(perRun * (1.0 + waste) * materialMultiplier);
        // With amount 100, damage 1, waste 0.1, multiplier 1 and 5 runs: 100 per run, 110 after
        // waste, 550 in all. Damage 0.5 on amount 3 first rounds 1.5 up to 2.
        r.Quantity = SaturatedQuantity(static_cast<double>(runs) * perRun);
    } else {
        r.Consumed = 0.0;
        r.Quantity = e.Amount;
    }
    return r;
}
}  // namespace

SRequirementsList TNewItem::BuildRequirementList(std::int64_t runs, int me,
                                                 double materialMultiplier,
                                                 TActivity activity) const {
    // Waste depends only on the activity, ME and WasteFactor, so it is worked out once for all
    // entries.
    const double waste = ActivityWaste(activity, me, WasteFactor);
    SRequirementsList list;
    for (const auto& e : Requirements) {
        // An entry that names no item of the catalogue counts as nothing.
        if (e->Activity != activity || !e->Item) continue;
        // Entries keep the order of the requirement list.
        list.push_back(RequirementOf(*e, runs, waste, materialMultiplier));
    }
    return list;
}

double TNewItem::RequirementCost(std::int64_t runs, int me, double materialMultiplier,
                                 TActivity activity) const {
    // The entries of BuildRequirementList, summed as they come: the main list asks for
    // several costs per row on every refill, and the list itself is not needed.
    const double waste = ActivityWaste(activity, me, WasteFactor);
    double sum = 0.0;
    for (const auto& e : Requirements) {
        if (e->Activity != activity || !e->Item) continue;
        const SRequirement r = RequirementOf(*e, runs, waste, materialMultiplier);
        // A needed-only entry adds its amount times the price once, however many runs there are.
        sum += static_cast<double>(r.Quantity) * r.Item->Price;
    }
    return sum;
}
