#pragma once
// The item catalogue's one record type, its yields and requirements, and the record
// layouts of res/NewItems.dat and user/UserItems.dat.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/Vocabulary.h"

class RecordView;
class RecordWriter;
template <typename T>
struct RecordLayout;
class CatalogueItem;
class ItemCategory;
class ItemGroup;
class ItemSubcategory;

// One yield or requirement; owned by the item whose list holds it.
struct ItemAmount {
    std::int32_t TypeID = 0;
    CatalogueItem* Item = nullptr;  // resolved by linking; not owned
    ActivityCode Activity = acNone;
    std::int32_t Amount = 0;
    bool SubjectToWaste = false;
    double Damage = 0.0;

    // res/NewItems.dat: records of 24 bytes after their item's record.
    static const RecordLayout<ItemAmount> Layout;
};

struct ItemRequirement {
    CatalogueItem* Item = nullptr;
    std::int64_t Quantity = 0;
    double Consumed = 0.0;  // 1.0 when used up, 0.0 when only needed
};
using ItemRequirementList = std::vector<ItemRequirement>;
using CatalogueItemList = std::vector<CatalogueItem*>;

// A tree place as user/UserItems.dat names it: the nodes' IDs, -1 for none.
struct ItemPlaceIDs {
    std::int32_t CategoryID = -1;
    std::int32_t SubcategoryID = -1;
    std::int32_t GroupID = -1;
};

class CatalogueItem {
public:
    CatalogueItem(const QString& name, std::int32_t typeId, ItemTypeCode itemType);
    virtual ~CatalogueItem();
    CatalogueItem(const CatalogueItem&) = delete;
    CatalogueItem& operator=(const CatalogueItem&) = delete;

    // res/NewItems.dat: records of 184 bytes, each followed by its yields and requirements
    // (ItemAmount::Layout), as many as the record counts.
    static constexpr int kNameChars = 100;
    static const RecordLayout<CatalogueItem> Layout;
    // The item of a record, with the counts of the yields and requirements that follow it.
    static std::unique_ptr<CatalogueItem> CreateFromRecord(
        const RecordView& view, std::int32_t* yieldCount = nullptr,
        std::int32_t* requirementCount = nullptr);

    // user/UserItems.dat: the player's part of an item in records of 40 bytes: type ID,
    // price, manufacture, BPO ME and the IDs of the item's tree place. Reading it into an
    // item takes the numbers; the place is the core's to resolve (UserRecordPlace).
    static const RecordLayout<CatalogueItem> UserLayout;
    static std::int32_t UserRecordTypeID(const RecordView& view);
    static ItemPlaceIDs UserRecordPlace(const RecordView& view);
    // The item's user record, naming `place` instead of the item's own nodes when given.
    QByteArray UserRecordBytes(const ItemPlaceIDs* place = nullptr) const;

    void AddYield(std::int32_t typeId, CatalogueItem* item, std::int32_t amount, double damage);
    void AddYield(std::unique_ptr<ItemAmount> entry);
    void AddRequirement(std::int32_t typeId, CatalogueItem* item, ActivityCode activity,
                        std::int32_t amount, bool subjectToWaste, double damage);
    void AddRequirement(std::unique_ptr<ItemAmount> entry);
    int YieldCount() const { return static_cast<int>(Yields.size()); }
    ItemAmount* GetYield(int index) const;
    int RequirementCount() const { return static_cast<int>(Requirements.size()); }
    ItemAmount* GetRequirement(int index) const;
    void RemoveYield(std::int32_t typeId);
    void RemoveRequirement(std::int32_t typeId, ActivityCode activity);
    void LinkRequirement(ItemAmount& entry, CatalogueItem* item);

    bool IsBuildable() const;
    void SetComponentWaste(bool flag);

    ItemRequirementList BuildRequirementList(std::int64_t runs, int me, double materialMultiplier,
                                             ActivityCode activity) const;
    double RequirementCost(std::int64_t runs, int me, double materialMultiplier,
                           ActivityCode activity) const;
    double BuildCost(std::int64_t runs, int me, double materialMultiplier) const {
        return RequirementCost(runs, me, materialMultiplier, acManufacturing);
    }
    double CopyCost(std::int64_t runs, double materialMultiplier) const {
        return RequirementCost(runs, 0, materialMultiplier, acCopying);
    }
    double InventionCost(std::int64_t runs, double materialMultiplier) const {
        return RequirementCost(runs, 0, materialMultiplier, acInvention);
    }

    std::vector<std::unique_ptr<ItemAmount>> Yields;
    std::vector<std::unique_ptr<ItemAmount>> Requirements;
    QString Name;
    std::int32_t TypeID;
    ItemTypeCode ItemType;
    double Volume = 0.0;
    RaceCode Race = raNone;
    std::int32_t BuildTime = 0;
    std::int32_t ProductivityModifier = 1;
    std::int32_t InventionTime = 0;
    InventionTypeCode InventionType = ivNone;
    RaceCode InventionRace = raNone;
    std::int32_t CopyTime = 0;
    std::int32_t ProductionLimit = 0;
    double BaseChance = 0.0;
    std::int32_t WasteFactor = 0;
    bool ComponentWaste = false;
    std::int32_t PortionSize = 1;
    double Price = 0.0;
    bool Manufacture = false;
    std::int32_t BpoME = 0;
    ItemCategory* Category = nullptr;
    ItemSubcategory* Subcategory = nullptr;
    ItemGroup* Group = nullptr;
    SkillCode EncryptionSkill = skOther;
    SkillCode DatacoreSkill1 = skOther;
    SkillCode DatacoreSkill2 = skOther;
    std::int32_t DatacoreAmount1 = 0;
    std::int32_t DatacoreAmount2 = 0;

    // The datacore science whose name occurs in this item's name (the last of them in
    // skill order), skOther when none does.
    SkillCode DatacoreSkillOfName() const;

private:
    void DetectDatacore(const ItemAmount& entry);

    mutable std::optional<QString> namedSkillFor_;
    mutable SkillCode namedSkill_ = skOther;
};
