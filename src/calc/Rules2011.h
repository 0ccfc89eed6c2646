/*
 * Declares the 2011 rule set, which answers each RuleSet query from the settings store it is built
 * with. It reads the skills, installation, defaults, success formula and general settings through
 * that one reference, and SetSkillLevel is the only method that writes back to it. Meta items are
 * in use, and the options not overridden here keep what RuleSet defines.
 */
#pragma once
// The rules of the game as it was in 2011: waste factors, meta items, race decryptors,
// installation and hourly costs.

#include "calc/RuleSet.h"

// A forward declaration suffices, since the class only holds a reference.
class UserSettings;

// Keeps no calculation state of its own; each result is recomputed, so a change to the settings
// shows in the next result.
class Rules2011 : public RuleSet {
public:
    // The settings store gives the skills and installations (not owned).
    explicit Rules2011(UserSettings& settings) : settings_(settings) {}

    // Marks this rule set as the 2011 game for callers that choose behaviour by game.
    GameCode Game() const override { return GameCode::Year2011; }
    // Overwrites the calculation's meta price, meta level and runs, and its decryptor when a
    // default exists.
    void ApplyDefaults(InventionCalculation& calc,
                       const DecryptorLookup& findDecryptor) const override;
    std::vector<DecryptorItem*> UsableDecryptors(const CatalogueItem& t1Item,
                                                 const DecryptorSet& decryptors) const override;
    // The meta level set by ApplyDefaults feeds the success chance.
    bool UsesMetaItems() const override { return true; }
    std::int32_t MaxRuns(const InventionCalculation& calc) const override;
    QString DefaultFormula() const override;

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
    double BuildCost(const CatalogueItem& product, std::int64_t runs, int me) const override;
    // The shopping list keeps the multiplier a build was added under.
    ItemRequirementList ListedBuildMaterials(const CatalogueItem& product, std::int64_t runs,
                                             int me, double addedFactor) const override;
    double ListedBuildCost(const CatalogueItem& product, std::int64_t runs, int me,
                           double addedFactor) const override;
    std::int64_t UnitBuildTime(const CatalogueItem& item) const override;
    std::vector<RuleSkill> Skills() const override;
    bool SetSkillLevel(std::int32_t typeId, std::int32_t level) override;

private:
    // The material multiplier of manufacturing: skill waste times the installation's.
    double ManufactureMaterialMultiplier() const;
    // Unrounded copy time shared by the per-run and full-limit copy times.
    double CopyTimeBase(const InventionCalculation& calc) const;

    // The settings store must outlive this object.
    UserSettings& settings_;
};
