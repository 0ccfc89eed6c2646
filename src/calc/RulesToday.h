#pragma once
// The rules of the game as it is played today: invented copies at ME 2 / TE 4, eight
// decryptors for every race, materials rounded per job, times with skills and facility,
// job costs from the estimated item value and the system's cost index.

#include "calc/RuleSet.h"

class AdjustedPrices;
class TodayCatalogue;
class TodaySettings;
class UserSettings;
struct Facility;

// The parts of one job's cost as the game's job window shows them, each in whole ISK:
// the estimated item value, the job cost base made of it, the index part before its
// bonuses and the bonuses taken off it, the facility tax, the fixed surcharge and the
// alpha clone's extra; the total is the sum of the parts.
struct TodayJobCost {
    double Eiv = 0.0;
    double Base = 0.0;
    double IndexPart = 0.0;
    double IndexBonus = 0.0;
    double Tax = 0.0;
    double Surcharge = 0.0;
    double AlphaPart = 0.0;
    double Total = 0.0;
};

class RulesToday : public RuleSet {
public:
    // The default chance formula of today's game (two sciences over 30, encryption over
    // 40), with the locale's decimal separator.
    static QString TodayDefaultFormula();

    // The fixed surcharge on every job's base, and what an alpha clone pays beyond it.
    static constexpr double kSurcharge = 0.04;
    static constexpr double kAlphaSurcharge = 0.0025;
    // The share of the estimated item value that makes the base of an invention or
    // copying job.
    static constexpr double kResearchShare = 0.02;

    // The cost of a job whose estimated item value is `eiv` (not yet rounded): its base
    // is `baseShare` of it (1 for manufacturing, kResearchShare for invention and
    // copying); the index part is base × cost index, less the bonuses that
    // `costMultiplier` (the product of the structure's and others) gives; `tax` is a
    // fraction. The game rounds the value and the base to whole ISK first, then each part,
    // halves up.
    static TodayJobCost JobCostParts(double eiv, double baseShare, double costIndex,
                                     double costMultiplier, double tax, bool alphaClone);

    // None is owned. The settings store gives the formula and the taxes, the today's
    // settings the facilities and skill levels, the adjusted prices the item values.
    RulesToday(UserSettings& settings, const TodayCatalogue& catalogue, TodaySettings& today,
               const AdjustedPrices& adjusted)
        : settings_(settings), catalogue_(catalogue), today_(today), adjusted_(adjusted) {}

    GameCode Game() const override { return GameCode::Today; }
    void ApplyDefaults(InventionCalculation& calc,
                       const DecryptorLookup& findDecryptor) const override;
    void SetDecryptor(InventionCalculation& calc, DecryptorItem* decryptor) const override;
    std::vector<DecryptorItem*> UsableDecryptors(const CatalogueItem& t1Item,
                                                 const DecryptorSet& decryptors) const override;
    bool DecryptorsByRace() const override { return false; }
    bool UsesSkillTable() const override { return false; }
    bool UsesMetaItems() const override { return false; }
    std::int32_t MaxRuns(const InventionCalculation& calc) const override;
    QString DefaultFormula() const override { return TodayDefaultFormula(); }

    std::int64_t CopyTimePerRun(const InventionCalculation& calc) const override;
    std::int64_t CopyTimeMaxRuns(const InventionCalculation& calc) const override;
    std::int64_t CopyJobTime(const InventionCalculation& calc) const override;
    std::int64_t InventionJobTime(const InventionCalculation& calc) const override;
    std::int64_t OutputBuildTime(const InventionCalculation& calc) const override;
    double JobCost(const InventionCalculation& calc, ActivityCode activity) const override;
    double MaterialsCost(const InventionCalculation& calc) const override;
    std::int32_t OutputME(const InventionCalculation& calc) const override;
    std::int32_t OutputPE(const InventionCalculation& calc) const override;
    std::int32_t OutputRuns(const InventionCalculation& calc) const override;
    double OutputBuildCost(const InventionCalculation& calc) const override;
    double SuccessRevenue(const InventionCalculation& calc) const override;
    double SuccessChance(const InventionCalculation& calc) const override;
    double TotalCostPerItem(const InventionCalculation& calc) const override;

    ItemRequirementList BuildMaterials(const CatalogueItem& product, std::int64_t runs,
                                       int me) const override;
    std::vector<RuleSkill> Skills() const override;
    bool SetSkillLevel(std::int32_t typeId, std::int32_t level) override;
    std::int64_t UnitBuildTime(const CatalogueItem& item) const override;
    bool JobCostsKnown() const override;
    bool UsesFacilities() const override { return true; }
    bool UsesTradeHubs() const override { return true; }
    std::pair<int, int> BlueprintMERange() const override { return {0, 10}; }
    std::int64_t RunsForUnits(const CatalogueItem& item, std::int64_t units) const override;

    // The parts of the job of acCopying (the one-run copy of an attempt), acInvention
    // (one attempt) or acManufacturing (the build of BuildRuns runs); all 0 while the
    // adjusted prices are unknown.
    TodayJobCost JobCostOf(const InventionCalculation& calc, ActivityCode activity) const;
    // The runs of the invented copy that are built: Runs, at most the copy's runs; the
    // whole copy when Runs is not above 0.
    std::int32_t BuildRuns(const InventionCalculation& calc) const;

private:
    // The estimated item value of `runs` runs of the product's manufacturing.
    double ItemValue(const CatalogueItem& product, std::int64_t runs) const;
    // The time multiplier of the activity's facility: structure and rig.
    double FacilityTimeMultiplier(ActivityCode activity) const;
    // Seconds of a manufacturing job of `runs` runs of the item at blueprint TE `te`.
    std::int64_t BuildTimeOf(const CatalogueItem& item, std::int64_t runs, int te) const;
    double Level(std::int32_t skillTypeId) const;

    UserSettings& settings_;
    const TodayCatalogue& catalogue_;
    TodaySettings& today_;
    const AdjustedPrices& adjusted_;
};
