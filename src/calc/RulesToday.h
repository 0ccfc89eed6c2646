#pragma once
// The rules of the game as it is played today: invented copies at ME 2 / TE 4, eight
// decryptors for every race, materials rounded per job, times with skills and facility,
// job costs from the estimated item value and the system's cost index.

#include "calc/RuleSet.h"

class TodayCatalogue;
class TodaySettings;
class UserSettings;

class RulesToday : public RuleSet {
public:
    // The default chance formula of today's game (two sciences over 30, encryption over
    // 40), with the locale's decimal separator.
    static QString TodayDefaultFormula();

    // None of the three is owned. The settings store gives the formula and the taxes,
    // the today's settings the facilities and skill levels.
    RulesToday(UserSettings& settings, const TodayCatalogue& catalogue, TodaySettings& today)
        : settings_(settings), catalogue_(catalogue), today_(today) {}

    GameCode Game() const override { return GameCode::Today; }
    void ApplyDefaults(InventionCalculation& calc,
                       const DecryptorLookup& findDecryptor) const override;
    std::vector<DecryptorItem*> UsableDecryptors(const CatalogueItem& t1Item,
                                                 const DecryptorSet& decryptors) const override;
    bool DecryptorsByRace() const override { return false; }
    bool UsesMetaItems() const override { return false; }
    std::int32_t MaxRuns(const InventionCalculation& calc) const override;
    QString DefaultFormula() const override { return TodayDefaultFormula(); }

    std::int64_t CopyTimePerRun(const InventionCalculation& calc) const override;
    std::int64_t CopyTimeMaxRuns(const InventionCalculation& calc) const override;
    std::int64_t CopyJobTime(const InventionCalculation& calc) const override;
    std::int64_t InventionJobTime(const InventionCalculation& calc) const override;
    std::int64_t OutputBuildTime(const InventionCalculation& calc) const override;
    double JobCost(const InventionCalculation& calc, ActivityCode activity) const override;
    // The estimated item value needs the market's adjusted prices, which no folder holds
    // yet.
    bool JobCostsKnown() const override { return false; }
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
    bool UsesSkillTable() const override { return false; }
    bool UsesFacilities() const override { return true; }
    bool SetSkillLevel(std::int32_t typeId, std::int32_t level) override;

private:
    UserSettings& settings_;
    const TodayCatalogue& catalogue_;
    TodaySettings& today_;
};
