#include "calc/InventionCalculation.h"

#include <algorithm>
#include <cmath>

#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "formula/ChanceFormula.h"
#include "settings/UserSettings.h"

namespace {
constexpr double kSecondsPerHour = 3600.0;

// A rounded time as whole seconds. A figure that is not a finite number (which the
// guarded divisions below never produce) or lies beyond any sensible job time is
// clamped rather than handed on as undefined behaviour.
std::int64_t WholeSeconds(double value) {
    constexpr double kLimit = 9.0e15;
    if (std::isnan(value)) return 0;
    return static_cast<std::int64_t>(std::clamp(value, -kLimit, kLimit));
}

bool IsPlayableRace(RaceCode race) {
    return race <= raMinmatar;
}
bool HasDefaults(InventionTypeCode type) {
    return type <= ivRig;
}
}  // namespace

InventionCalculation::InventionCalculation(CatalogueItem* t1Item, UserSettings& settings,
                                           const DecryptorLookup& findDecryptor)
    : T1Item(t1Item), settings_(settings) {
    const InventionDefaults& defaults = *settings_.Defaults;
    const InventionTypeCode type = T1Item->InventionType;
    if (HasDefaults(type)) {
        if (IsPlayableRace(T1Item->InventionRace)) {
            const std::int32_t id = defaults.DefaultDecryptor[type][T1Item->InventionRace];
            if (id != -1 && findDecryptor) Decryptor = findDecryptor(id);
        }
        MetaPrice = defaults.DefaultMetaPrice[type];
        MetaLevel = defaults.DefaultMetaLevel[type];
        Runs = defaults.DefaultMaxRuns[type]
                   ? T1Item->ProductionLimit
                   : std::min(defaults.DefaultRuns[type], T1Item->ProductionLimit);
    }
    // A yield that names no item of the catalogue counts as nothing.
    for (const auto& yield : T1Item->Yields) {
        if (yield->Item) {
            T2Item = yield->Item;
            break;
        }
    }
}

void InventionCalculation::SelectT2Item(CatalogueItem* item) {
    if (!item) return;
    for (const auto& yield : T1Item->Yields)
        if (yield->Item == item) T2Item = item;
}

// --- times -----------------------------------------------------------------------------

double InventionCalculation::CopyTimeBase() const {
    const SkillSettings& skills = *settings_.Skills;
    return (1.0 - 0.05 * skills.SkillLevel(skScience)) * T1Item->CopyTime *
           settings_.Installation->CopyTimeModifier * skills.CopyTimeFactor();
}

std::int64_t InventionCalculation::CopyTimePerRun() const {
    if (T1Item->ProductionLimit == 0) return 0;
    return WholeSeconds(std::ceil(CopyTimeBase() / T1Item->ProductionLimit * 2.0));
}

std::int64_t InventionCalculation::CopyTimeMaxRuns() const {
    return WholeSeconds(std::ceil(CopyTimeBase() * 2.0));
}

// The product of the rounded time per run; taken in double so that absurd inputs
// saturate instead of overflowing.
std::int64_t InventionCalculation::CopyJobTime() const {
    return WholeSeconds(static_cast<double>(CopyTimePerRun()) * Runs);
}

std::int64_t InventionCalculation::InventionJobTime() const {
    // nearbyint rounds halves to the even neighbour.
    return WholeSeconds(
        std::nearbyint(T1Item->InventionTime * settings_.Installation->InventionTimeModifier));
}

std::int64_t InventionCalculation::OutputBuildTime() const {
    if (!T2Item || T2Item->BuildTime == 0) return 0;
    const double pe = OutputPE();
    const double b = T2Item->BuildTime;
    const double p = T2Item->ProductivityModifier;
    const double f =
        pe >= 0 ? 1.0 - (pe / (1.0 + pe)) * (p / b) : 1.0 + (std::fabs(pe) + 1.0) * (p / b);
    const SkillSettings& skills = *settings_.Skills;
    return WholeSeconds(std::ceil(f * b * (1.0 - 0.04 * skills.SkillLevel(skIndustry)) *
                                  settings_.Installation->ManufactureTimeModifier *
                                  skills.BuildTimeFactor()));
}

// --- costs -----------------------------------------------------------------------------

double InventionCalculation::JobCost(ActivityCode activity) const {
    const InstallationCosts& i = *settings_.Installation;
    switch (activity) {
        case acCopying:
            return CopyJobTime() / kSecondsPerHour * i.CopyHourlyCost + i.CopyInstallationCost;
        case acInvention:
            return InventionJobTime() / kSecondsPerHour * i.InventionHourlyCost +
                   i.InventionInstallationCost;
        case acManufacturing:
            return OutputBuildTime() / kSecondsPerHour * i.ManufactureHourlyCost +
                   i.ManufactureInstallationCost;
        default:
            return 0.0;
    }
}

double InventionCalculation::MaterialsCost() const {
    return T1Item->InventionCost(1, settings_.Installation->InventionMaterialModifier);
}

double InventionCalculation::DecryptorCost() const {
    return Decryptor ? Decryptor->Price : 0.0;
}

double InventionCalculation::CostPerJob() const {
    return MaterialsCost() + DecryptorCost() + MetaPrice + JobCost(acCopying) +
           JobCost(acInvention);
}

// --- the invented copy -------------------------------------------------------------------

std::int32_t InventionCalculation::OutputME() const {
    return -4 + (Decryptor ? Decryptor->ME() : 0);
}

std::int32_t InventionCalculation::OutputPE() const {
    return -4 + (Decryptor ? Decryptor->PE() : 0);
}

std::int32_t InventionCalculation::OutputRuns() const {
    if (!T2Item || T1Item->ProductionLimit == 0) return 0;
    const double r = Decryptor ? Decryptor->Runs() : 0;
    const double c = std::floor(T2Item->ProductionLimit / 10.0);
    double n = std::floor(c * (static_cast<double>(Runs) / T1Item->ProductionLimit) + r);
    if (n < 1) n = 1;
    return static_cast<std::int32_t>(std::min(n, static_cast<double>(T2Item->ProductionLimit)));
}

double InventionCalculation::ManufactureMaterialMultiplier() const {
    return settings_.Skills->SkillWasteFactor() *
           settings_.Installation->ManufactureMaterialModifier;
}

double InventionCalculation::OutputBuildCost() const {
    if (!T2Item) return 0.0;
    return T2Item->BuildCost(1, OutputME(), ManufactureMaterialMultiplier());
}

double InventionCalculation::SuccessRevenue() const {
    if (!T2Item) return 0.0;
    const std::int32_t n = OutputRuns();
    double v = n * T2Item->Price * T2Item->PortionSize -
               T2Item->BuildCost(n, OutputME(), ManufactureMaterialMultiplier()) -
               n * JobCost(acManufacturing);
    const GeneralSettings& s = *settings_.Settings;
    if (s.UseTaxes) v = v - v * s.BrokersFee - v * s.SalesTax;
    return v;
}

// --- chance and averages -----------------------------------------------------------------

double InventionCalculation::SuccessChance() {
    if (!T2Item) {
        StoredChance = 0.0;
        return StoredChance;
    }
    const SkillSettings& k = *settings_.Skills;
    const double d = Decryptor ? Decryptor->Probability() : 1.0;
    StoredChance = settings_.Success->Chance(
        T1Item->InventionType, k.SkillLevel(T1Item->EncryptionSkill), T2Item->BaseChance,
        k.SkillLevel(T1Item->DatacoreSkill1), k.SkillLevel(T1Item->DatacoreSkill2),
        T1Item->DatacoreAmount1, T1Item->DatacoreAmount2, d, MetaLevel);
    return StoredChance;
}

double InventionCalculation::AttemptsPerSuccess() const {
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
    if (!(attempts > 0)) return 0.0;
    return (SuccessRevenue() - CostPerSuccess()) / attempts;
}

double InventionCalculation::TotalCostPerItem() const {
    if (!T2Item) return 0.0;
    const std::int32_t n = OutputRuns();
    const double units = static_cast<double>(n) * T2Item->PortionSize;
    if (units == 0) return 0.0;
    return (CostPerSuccess() + n * JobCost(acManufacturing) +
            T2Item->BuildCost(n, OutputME(), ManufactureMaterialMultiplier())) /
           units;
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
        if (p >= best) best = p;
    }
    return best;
}
