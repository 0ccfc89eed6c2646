#include "catalogue/Items.h"

#include <algorithm>
#include <cmath>

#include "catalogue/Category.h"
#include "catalogue/RecordFile.h"

namespace {
constexpr RecordField<SItemRecord> kItemFields[] = {
    Text<&SItemRecord::Name>(0, SItemRecord::kNameChars),
    Field<&SItemRecord::TypeID>(104),
    Field<&SItemRecord::ItemType>(108),
    Field<&SItemRecord::Volume>(112),
    Field<&SItemRecord::Race>(120),
    Field<&SItemRecord::BuildTime>(124),
    Field<&SItemRecord::ProductivityModifier>(128),
    Field<&SItemRecord::InventionTime>(132),
    Field<&SItemRecord::InventionType>(136),
    Field<&SItemRecord::InventionRace>(137),
    Field<&SItemRecord::CopyTime>(140),
    Field<&SItemRecord::ProductionLimit>(144),
    Field<&SItemRecord::BaseChance>(152),
    Field<&SItemRecord::WasteFactor>(160),
    Field<&SItemRecord::ComponentWaste>(164),
    Field<&SItemRecord::PortionSize>(168),
    Field<&SItemRecord::YieldCount>(172),
    Field<&SItemRecord::RequirementCount>(176),
};
constexpr RecordLayout<SItemRecord> kItemLayout{SItemRecord::kSize, kItemFields};
static_assert(!LayoutFault(kItemLayout));

constexpr RecordField<TItemAmount> kAmountFields[] = {
    Field<&TItemAmount::TypeID>(0),         Enum<&TItemAmount::Activity, acNone>(4),
    Field<&TItemAmount::Amount>(8),         Field<&TItemAmount::SubjectToWaste>(12),
    Field<&TItemAmount::Damage>(16),
};
constexpr RecordLayout<TItemAmount> kAmountLayout{24, kAmountFields};
static_assert(!LayoutFault(kAmountLayout));

constexpr RecordField<SUserItemRecord> kUserItemFields[] = {
    Field<&SUserItemRecord::TypeID>(0),       Field<&SUserItemRecord::Price>(8),
    Field<&SUserItemRecord::Manufacture>(16), Field<&SUserItemRecord::BpoME>(20),
    Field<&SUserItemRecord::CategoryID>(24),  Field<&SUserItemRecord::SubcategoryID>(28),
    Field<&SUserItemRecord::GroupID>(32),
};
constexpr RecordLayout<SUserItemRecord> kUserItemLayout{SUserItemRecord::kSize, kUserItemFields};
static_assert(!LayoutFault(kUserItemLayout));
}  // namespace

SItemRecord SItemRecord::Read(const RecordView& view) {
    return FromRecord(view, kItemLayout);
}

void SItemRecord::Write(RecordWriter& writer) const {
    WriteRecord(writer, kItemLayout, *this);
}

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

namespace {
template <typename E>
E enumFromByte(std::uint8_t value, E none) {
    return value <= static_cast<std::uint8_t>(none) ? static_cast<E>(value) : none;
}
}  // namespace

std::unique_ptr<TNewItem> TNewItem::CreateFromRecord(const SItemRecord& r) {
    auto item = std::make_unique<TNewItem>(r.Name, r.TypeID, enumFromByte(r.ItemType, itNone));
    item->Volume = r.Volume;
    item->Race = enumFromByte(r.Race, raNone);
    item->BuildTime = r.BuildTime;
    item->ProductivityModifier = r.ProductivityModifier;
    item->InventionTime = r.InventionTime;
    item->InventionType = enumFromByte(r.InventionType, ivNone);
    item->InventionRace = enumFromByte(r.InventionRace, raNone);
    item->CopyTime = r.CopyTime;
    item->ProductionLimit = r.ProductionLimit;
    item->BaseChance = r.BaseChance;
    item->WasteFactor = r.WasteFactor;
    item->ComponentWaste = r.ComponentWaste;
    item->PortionSize = r.PortionSize;
    if (item->InventionRace <= raMinmatar)
        item->EncryptionSkill = static_cast<TSkill>(item->InventionRace + 1);
    return item;
}

SItemRecord TNewItem::SaveToRecord() const {
    SItemRecord r;
    r.Name = Name.left(SItemRecord::kNameChars);
    r.TypeID = TypeID;
    r.ItemType = ItemType;
    r.Volume = Volume;
    r.Race = Race;
    r.BuildTime = BuildTime;
    r.ProductivityModifier = ProductivityModifier;
    r.InventionTime = InventionTime;
    r.InventionType = InventionType;
    r.InventionRace = InventionRace;
    r.CopyTime = CopyTime;
    r.ProductionLimit = ProductionLimit;
    r.BaseChance = BaseChance;
    r.WasteFactor = WasteFactor;
    r.ComponentWaste = ComponentWaste;
    r.PortionSize = PortionSize;
    r.YieldCount = YieldCount();
    r.RequirementCount = RequirementCount();
    return r;
}

SUserItemRecord TNewItem::SaveUserRecord() const {
    SUserItemRecord r;
    r.TypeID = TypeID;
    r.Price = Price;
    r.Manufacture = Manufacture;
    r.BpoME = BpoME;
    r.CategoryID = Category ? Category->ID : -1;
    r.SubcategoryID = Subcategory ? Subcategory->ID : -1;
    r.GroupID = Group ? Group->ID : -1;
    return r;
}

void TNewItem::ApplyUserRecord(const SUserItemRecord& r) {
    if (r.TypeID != TypeID) return;
    Price = r.Price;
    Manufacture = r.Manufacture;
    BpoME = r.BpoME;
}

void TNewItem::AddYield(std::int32_t typeId, TNewItem* item, std::int32_t amount, double damage) {
    auto entry = std::make_unique<TItemAmount>();
    entry->TypeID = typeId;
    entry->Item = item;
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
    if (item) DetectDatacore(*entry);
    Requirements.push_back(std::move(entry));
}

void TNewItem::AddRequirement(std::unique_ptr<TItemAmount> entry) {
    Requirements.push_back(std::move(entry));
}

TItemAmount* TNewItem::GetYield(int index) const {
    return (index >= 0 && index < YieldCount()) ? Yields[index].get() : nullptr;
}

TItemAmount* TNewItem::GetRequirement(int index) const {
    return (index >= 0 && index < RequirementCount()) ? Requirements[index].get() : nullptr;
}

void TNewItem::RemoveYield(std::int32_t typeId) {
    std::erase_if(Yields, [&](const auto& e) { return e->TypeID == typeId; });
}

void TNewItem::RemoveRequirement(std::int32_t typeId, TActivity activity) {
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
    namedSkillFor_ = Name;
    namedSkill_ = found;
    return found;
}

bool TNewItem::IsBuildable() const {
    if (ItemType == itT2Item) return false;
    return std::any_of(Requirements.begin(), Requirements.end(),
                       [](const auto& e) { return e->Activity == acManufacturing; });
}

void TNewItem::SetComponentWaste(bool flag) {
    ComponentWaste = flag;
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
    constexpr double kLimit = 9.2e18;
    if (std::isnan(value)) return 0;
    if (value >= kLimit) return static_cast<std::int64_t>(kLimit);
    if (value <= -kLimit) return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(value);
}

// The waste of a manufacturing job at the given ME; other activities have none.
double ActivityWaste(TActivity activity, int me, double wasteFactor) {
    if (activity != acManufacturing) return 0.0;
    return me < 0 ? (1.0 - me) / 10.0 : (wasteFactor / 100.0) / (me + 1.0);
}

// One entry of a requirement list (its item resolved by linking).
SRequirement RequirementOf(const TItemAmount& e, std::int64_t runs, double waste,
                           double materialMultiplier) {
    SRequirement r;
    r.Item = e.Item;
    if (e.Damage > 0) {
        r.Consumed = 1.0;
        double perRun = std::ceil(e.Amount * e.Damage);
        // nearbyint rounds halves to the even neighbour.
        if (e.SubjectToWaste) perRun = std::nearbyint(perRun * (1.0 + waste) * materialMultiplier);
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
    const double waste = ActivityWaste(activity, me, WasteFactor);
    SRequirementsList list;
    for (const auto& e : Requirements) {
        // An entry that names no item of the catalogue counts as nothing.
        if (e->Activity != activity || !e->Item) continue;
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
        sum += static_cast<double>(r.Quantity) * r.Item->Price;
    }
    return sum;
}
