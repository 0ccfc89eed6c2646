/*
 * Computes one Tech 1 item's invention figures. Times, costs and revenue come from the rule set.
 * The averages per attempt and per success build on StoredChance, which changes only when
 * SuccessChance() is called, so a caller must call it after changing the inputs.
 */
#include "calc/InventionCalculation.h"

#include "calc/Rules2011.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"

InventionCalculation::InventionCalculation(CatalogueItem* t1Item, const RuleSet& rules,
                                           const DecryptorLookup& findDecryptor)
    : T1Item(t1Item), rules_(&rules) {
    Init(findDecryptor);
}

InventionCalculation::InventionCalculation(CatalogueItem* t1Item, UserSettings& settings,
                                           const DecryptorLookup& findDecryptor)
    : T1Item(t1Item), ownRules_(std::make_shared<Rules2011>(settings)), rules_(ownRules_.get()) {
    Init(findDecryptor);
}

void InventionCalculation::Init(const DecryptorLookup& findDecryptor) {
    // The rule defaults go in before the first product is chosen.
    rules_->ApplyDefaults(*this, findDecryptor);
    // A yield that names no item of the catalogue counts as nothing.
    for (const auto& yield : T1Item->Yields) {
        if (yield->Item) {
            T2Item = yield->Item;
            break;
        }
    }
}

void InventionCalculation::SelectT2Item(CatalogueItem* item) {
    // A null item, or one that is not among the yields, leaves T2Item unchanged.
    if (!item) return;
    for (const auto& yield : T1Item->Yields)
        if (yield->Item == item) T2Item = item;
}

double InventionCalculation::DecryptorCost() const {
    return Decryptor ? Decryptor->Price : 0.0;
}

double InventionCalculation::CostPerJob() const {
    return MaterialsCost() + DecryptorCost() + MetaPrice + JobCost(acCopying) +
           JobCost(acInvention);
}

double InventionCalculation::SuccessChance() {
    StoredChance = rules_->SuccessChance(*this);
    return StoredChance;
}

double InventionCalculation::AttemptsPerSuccess() const {
    // A chance of 0.25 gives 4 attempts; a chance of 0 or less gives 0 rather than a division by
    // zero.
    return StoredChance > 0 ? 1.0 / StoredChance : 0.0;
}

double InventionCalculation::CostPerSuccess() const {
    return CostPerJob() * AttemptsPerSuccess();
}

double InventionCalculation::ProfitPerSuccess() const {
    return SuccessRevenue() - CostPerSuccess();
}

double InventionCalculation::ProfitPerJob() const {
    const double attempts = AttemptsPerSuccess();
    // This catches 0 and NaN alike. With revenue 1000, 100 per job and chance 0.25: 4 attempts,
    // 400 per success, (1000 − 400) / 4 = 150 per job.
    if (!(attempts > 0)) return 0.0;
    return (SuccessRevenue() - CostPerSuccess()) / attempts;
}

double InventionCalculation::BestProfitPerJob() {
    // Each product is judged with its own chance: products of one Tech 1 item may
    // differ in base chance, and a chance carried over from another product would
    // misstate the profit.
    double best = kNoProfit;
    for (const auto& yield : T1Item->Yields) {
        if (!yield->Item) continue;
        T2Item = yield->Item;
        SuccessChance();
        const double p = ProfitPerJob();
        // With >= a tie goes to the later product; when no yield names an item, kNoProfit is
        // returned.
        if (p >= best) best = p;
    }
    return best;
}
