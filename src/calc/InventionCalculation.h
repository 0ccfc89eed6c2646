#pragma once
// The invention figures of one Tech 1 item: what an invention attempt costs, what the
// invented Tech 2 copy yields, the chance of success and the profit per job and per
// success. The object holds only the inputs; every figure is computed afresh by the rule
// set of the folder's game each time it is asked for.

#include <cstdint>
#include <memory>

#include "calc/RuleSet.h"
#include "catalogue/Vocabulary.h"

class CatalogueItem;
class DecryptorItem;
class UserSettings;

class InventionCalculation {
public:
    // The lowest profit: what an item without any Tech 2 product reports.
    static constexpr double kNoProfit = -2147483647.0;

    // A calculation with the rule set's defaults for the item (decryptor, meta item,
    // runs) and the first product as the Tech 2 item. The core makes one with its own
    // rules and decryptors (Vexilon::NewInvention).
    InventionCalculation(CatalogueItem* t1Item, const RuleSet& rules,
                         const DecryptorLookup& findDecryptor);
    // The same by the 2011 rules over the settings.
    InventionCalculation(CatalogueItem* t1Item, UserSettings& settings,
                         const DecryptorLookup& findDecryptor);

    const RuleSet& Rules() const { return *rules_; }

    // Makes item the Tech 2 item when one of the Tech 1 item's yields is that item.
    void SelectT2Item(CatalogueItem* item);

    // Times, whole seconds.
    std::int64_t CopyTimePerRun() const { return rules_->CopyTimePerRun(*this); }
    std::int64_t CopyTimeMaxRuns() const { return rules_->CopyTimeMaxRuns(*this); }
    std::int64_t CopyJobTime() const { return rules_->CopyJobTime(*this); }
    std::int64_t InventionJobTime() const { return rules_->InventionJobTime(*this); }
    std::int64_t OutputBuildTime() const { return rules_->OutputBuildTime(*this); }

    // Cost of one job of acCopying, acInvention or acManufacturing; 0 for others.
    double JobCost(ActivityCode activity) const { return rules_->JobCost(*this, activity); }
    double MaterialsCost() const { return rules_->MaterialsCost(*this); }
    double DecryptorCost() const;
    double CostPerJob() const;

    std::int32_t OutputME() const { return rules_->OutputME(*this); }
    std::int32_t OutputPE() const { return rules_->OutputPE(*this); }
    std::int32_t OutputRuns() const { return rules_->OutputRuns(*this); }
    double OutputBuildCost() const { return rules_->OutputBuildCost(*this); }
    double SuccessRevenue() const { return rules_->SuccessRevenue(*this); }

    // The chance of one job; kept in StoredChance for the averages below.
    double SuccessChance();
    double AttemptsPerSuccess() const;
    double CostPerSuccess() const;
    double ProfitPerSuccess() const;
    double ProfitPerJob() const;
    double TotalCostPerItem() const { return rules_->TotalCostPerItem(*this); }
    // The highest ProfitPerJob over the Tech 1 item's products; leaves T2Item on the
    // last product and StoredChance on that product's chance.
    double BestProfitPerJob();

    CatalogueItem* T1Item;               // not owned
    DecryptorItem* Decryptor = nullptr;  // not owned; none = no decryptor
    double MetaPrice = 0.0;
    std::int32_t MetaLevel = 0;
    std::int32_t Runs = 0;
    double StoredChance = 0.0;
    CatalogueItem* T2Item = nullptr;  // not owned; one of T1Item's products

private:
    void Init(const DecryptorLookup& findDecryptor);

    // Set when the calculation made its own rules (the 2011 constructor).
    std::shared_ptr<RuleSet> ownRules_;
    const RuleSet* rules_;
};
