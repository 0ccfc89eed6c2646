#pragma once
// The item catalogue's one record type, its yields and requirements, and the record
// layouts of res/NewItems.dat and user/UserItems.dat.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/GlobalRecordsAndEnums.h"

class RecordView;
class RecordWriter;
template <typename T>
struct RecordLayout;
class TNewItem;
class TCategory;
class TSubcategory;
class TGroup;

// One yield or requirement; owned by the item whose list holds it.
struct TItemAmount {
    std::int32_t TypeID = 0;
    TNewItem* Item = nullptr;  // resolved by linking; not owned
    TActivity Activity = acNone;
    std::int32_t Amount = 0;
    bool SubjectToWaste = false;
    double Damage = 0.0;

    // res/NewItems.dat: records of 24 bytes after their item's record.
    static const RecordLayout<TItemAmount> Layout;
};

struct SRequirement {
    TNewItem* Item = nullptr;
    std::int64_t Quantity = 0;
    double Consumed = 0.0;  // 1.0 when used up, 0.0 when only needed
};
using SRequirementsList = std::vector<SRequirement>;
using TNewItemsList = std::vector<TNewItem*>;

struct SUserItemRecord {
    static constexpr int kSize = 40;
    std::int32_t TypeID = 0;
    double Price = 0.0;
    bool Manufacture = false;
    std::int32_t BpoME = 0;
    std::int32_t CategoryID = -1;
    std::int32_t SubcategoryID = -1;
    std::int32_t GroupID = -1;

    static SUserItemRecord Read(const RecordView& view);
    void Write(RecordWriter& writer) const;
};

class TNewItem {
public:
    TNewItem(const QString& name, std::int32_t typeId, TItemType itemType);
    virtual ~TNewItem();
    TNewItem(const TNewItem&) = delete;
    TNewItem& operator=(const TNewItem&) = delete;

    // res/NewItems.dat: records of 184 bytes, each followed by its yields and requirements
    // (TItemAmount::Layout), as many as the record counts.
    static constexpr int kNameChars = 100;
    static const RecordLayout<TNewItem> Layout;
    // The item of a record, with the counts of the yields and requirements that follow it.
    static std::unique_ptr<TNewItem> CreateFromRecord(const RecordView& view,
                                                      std::int32_t* yieldCount = nullptr,
                                                      std::int32_t* requirementCount = nullptr);
    SUserItemRecord SaveUserRecord() const;
    void ApplyUserRecord(const SUserItemRecord& record);

    void AddYield(std::int32_t typeId, TNewItem* item, std::int32_t amount, double damage);
    void AddYield(std::unique_ptr<TItemAmount> entry);
    void AddRequirement(std::int32_t typeId, TNewItem* item, TActivity activity,
                        std::int32_t amount, bool subjectToWaste, double damage);
    void AddRequirement(std::unique_ptr<TItemAmount> entry);
    int YieldCount() const { return static_cast<int>(Yields.size()); }
    TItemAmount* GetYield(int index) const;
    int RequirementCount() const { return static_cast<int>(Requirements.size()); }
    TItemAmount* GetRequirement(int index) const;
    void RemoveYield(std::int32_t typeId);
    void RemoveRequirement(std::int32_t typeId, TActivity activity);
    void LinkRequirement(TItemAmount& entry, TNewItem* item);

    bool IsBuildable() const;
    void SetComponentWaste(bool flag);

    SRequirementsList BuildRequirementList(std::int64_t runs, int me, double materialMultiplier,
                                           TActivity activity) const;
    double RequirementCost(std::int64_t runs, int me, double materialMultiplier,
                           TActivity activity) const;
    double BuildCost(std::int64_t runs, int me, double materialMultiplier) const {
        return RequirementCost(runs, me, materialMultiplier, acManufacturing);
    }
    double CopyCost(std::int64_t runs, double materialMultiplier) const {
        return RequirementCost(runs, 0, materialMultiplier, acCopying);
    }
    double InventionCost(std::int64_t runs, double materialMultiplier) const {
        return RequirementCost(runs, 0, materialMultiplier, acInvention);
    }

    std::vector<std::unique_ptr<TItemAmount>> Yields;
    std::vector<std::unique_ptr<TItemAmount>> Requirements;
    QString Name;
    std::int32_t TypeID;
    TItemType ItemType;
    double Volume = 0.0;
    TRace Race = raNone;
    std::int32_t BuildTime = 0;
    std::int32_t ProductivityModifier = 1;
    std::int32_t InventionTime = 0;
    TInventionType InventionType = ivNone;
    TRace InventionRace = raNone;
    std::int32_t CopyTime = 0;
    std::int32_t ProductionLimit = 0;
    double BaseChance = 0.0;
    std::int32_t WasteFactor = 0;
    bool ComponentWaste = false;
    std::int32_t PortionSize = 1;
    double Price = 0.0;
    bool Manufacture = false;
    std::int32_t BpoME = 0;
    TCategory* Category = nullptr;
    TSubcategory* Subcategory = nullptr;
    TGroup* Group = nullptr;
    TSkill EncryptionSkill = skOther;
    TSkill DatacoreSkill1 = skOther;
    TSkill DatacoreSkill2 = skOther;
    std::int32_t DatacoreAmount1 = 0;
    std::int32_t DatacoreAmount2 = 0;

    // The datacore science whose name occurs in this item's name (the last of them in
    // skill order), skOther when none does.
    TSkill DatacoreSkillOfName() const;

private:
    void DetectDatacore(const TItemAmount& entry);

    mutable std::optional<QString> namedSkillFor_;
    mutable TSkill namedSkill_ = skOther;
};
