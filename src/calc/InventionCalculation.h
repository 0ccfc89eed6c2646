#pragma once
// The invention figures of one Tech 1 item: what an invention attempt costs, what the
// invented Tech 2 copy yields, the chance of success and the profit per job and per
// success. The object holds only the inputs; every figure is computed afresh from the
// catalogue, the decryptors and the settings store each time it is asked for.

#include <cstdint>
#include <functional>

#include "catalogue/Vocabulary.h"

class CatalogueItem;
class DecryptorItem;
class UserSettings;

class InventionCalculation {
public:
    // The lowest profit: what an item without any Tech 2 product reports.
    static constexpr double kNoProfit = -2147483647.0;

    // A calculation with the defaults of the settings for the item's invention type
    // and race: decryptor, meta item, runs; the first product as the Tech 2 item. The
    // core makes one with its own settings and decryptors (Vexilon::NewInvention).
    using DecryptorLookup = std::function<DecryptorItem*(std::int32_t typeId)>;
    InventionCalculation(CatalogueItem* t1Item, UserSettings& settings,
                         const DecryptorLookup& findDecryptor);

    // Makes item the Tech 2 item when one of the Tech 1 item's yields is that item.
    void SelectT2Item(CatalogueItem* item);

    // Times, whole seconds.
    std::int64_t CopyTimePerRun() const;
    std::int64_t CopyTimeMaxRuns() const;
    std::int64_t CopyJobTime() const;
    std::int64_t InventionJobTime() const;
    std::int64_t OutputBuildTime() const;

    // Cost of one job of acCopying, acInvention or acManufacturing; 0 for others.
    double JobCost(ActivityCode activity) const;
    double MaterialsCost() const;
    double DecryptorCost() const;
    double CostPerJob() const;

    std::int32_t OutputME() const;
    std::int32_t OutputPE() const;
    std::int32_t OutputRuns() const;
    double OutputBuildCost() const;
    double SuccessRevenue() const;

    // The chance of one job; kept in StoredChance for the averages below.
    double SuccessChance();
    double AttemptsPerSuccess() const;
    double CostPerSuccess() const;
    double ProfitPerSuccess() const;
    double ProfitPerJob() const;
    double TotalCostPerItem() const;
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
    // The material multiplier of manufacturing: skill waste times the installation's.
    double ManufactureMaterialMultiplier() const;
    double CopyTimeBase() const;

    UserSettings& settings_;
};
