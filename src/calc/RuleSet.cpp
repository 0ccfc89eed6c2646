/*
 * Holds the helpers shared by every rule set: rounding to whole seconds, pricing of build
 * materials, and the plain decryptor setter.
 */
#include "calc/RuleSet.h"

#include <algorithm>
#include <cmath>

#include "calc/InventionCalculation.h"

std::int64_t WholeSeconds(double value) {
    // 9e15 lies well inside the range of int64, so the cast below stays defined even for
    // infinities.
    constexpr double kLimit = 9.0e15;
    if (std::isnan(value)) return 0;
    return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

double RuleSet::BuildCost(const CatalogueItem& product, std::int64_t runs, int me) const {
    double sum = 0.0;
    for (const ItemRequirement& r : BuildMaterials(product, runs, me))
        sum += static_cast<double>(r.Quantity) * r.Item->Price;
    return sum;
}

double RuleSet::ListedBuildCost(const CatalogueItem& product, std::int64_t runs, int me,
                                double addedFactor) const {
    double sum = 0.0;
    for (const ItemRequirement& r : ListedBuildMaterials(product, runs, me, addedFactor))
        sum += static_cast<double>(r.Quantity) * r.Item->Price;
    return sum;
}

void RuleSet::SetDecryptor(InventionCalculation& calc, DecryptorItem* decryptor) const {
    calc.Decryptor = decryptor;
}
