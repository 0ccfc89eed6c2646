/*
 * Implements the 2011 rule set behind the RuleSet interface, computing every figure of an
 * invention calculation on demand from that calculation and the shared UserSettings, with nothing
 * cached. Results build on one another: CopyJobTime on CopyTimePerRun, JobCost on the three job
 * times, OutputBuildTime on OutputPE, and SuccessRevenue and TotalCostPerItem on OutputRuns,
 * OutputME, JobCost and ManufactureMaterialMultiplier. Most methods dereference calc.T1Item and
 * the settings pointers without checks, so those must be set. A missing T2Item instead yields zero
 * from the methods that test for it.
 */
#include "calc/Rules2011.h"

#include <algorithm>
#include <cmath>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "formula/ChanceFormula.h"
#include "settings/UserSettings.h"

namespace {
// Converts the integer job seconds into hours for the hourly installation rates in JobCost.
constexpr double kSecondsPerHour = 3600.0;

// Relies on the order of the race codes: every code up to raMinmatar indexes a race column of the
// default decryptor table, and any later code gets no decryptor.
bool IsPlayableRace(RaceCode race) {
    return race <= raMinmatar;
}
// Only invention types up to ivRig have rows in the defaults tables, so ApplyDefaults leaves the
// calculation untouched for any later type.
bool HasDefaults(InventionTypeCode type) {
    return type <= ivRig;
}
}  // namespace

// --- inputs ------------------------------------------------------------------------------

void Rules2011::ApplyDefaults(InventionCalculation& calc,
                              const DecryptorLookup& findDecryptor) const {
    // The type check comes before any table lookup, so no row outside the defaults tables is read;
    // then the decryptor, meta price, meta level and runs are overwritten.
    const InventionDefaults& defaults = *settings_.Defaults;
    const CatalogueItem& t1 = *calc.T1Item;
    const InventionTypeCode type = t1.InventionType;
    if (!HasDefaults(type)) return;
    if (IsPlayableRace(t1.InventionRace)) {
        const std::int32_t id = defaults.DefaultDecryptor[type][t1.InventionRace];
        // -1 in the table means no default decryptor; then, or when no lookup is given, the
        // calculation's current decryptor stays as it was.
        if (id != -1 && findDecryptor) calc.Decryptor = findDecryptor(id);
    }
    calc.MetaPrice = defaults.DefaultMetaPrice[type];
    calc.MetaLevel = defaults.DefaultMetaLevel[type];
    // With DefaultMaxRuns set, runs are the T1 item's full production limit; otherwise the default
    // count capped at that limit, e.g. default 20 with limit 10 gives 10.
    calc.Runs = defaults.DefaultMaxRuns[type]
                    ? t1.ProductionLimit
                    : std::min(defaults.DefaultRuns[type], t1.ProductionLimit);
}

// Only decryptors of the T1 item's own race are offered, and a race code past raMinmatar gets an
// empty list; the set keeps ownership of the returned pointers.
std::vector<DecryptorItem*> Rules2011::UsableDecryptors(const CatalogueItem& t1Item,
                                                        const DecryptorSet& decryptors) const {
    std::vector<DecryptorItem*> usable;
    if (!IsPlayableRace(t1Item.InventionRace)) return usable;
    for (const auto& d : decryptors.Decryptors)
        if (d->Race == t1Item.InventionRace) usable.push_back(d.get());
    return usable;
}

// The copy may have as many runs as the T1 item's production limit.
std::int32_t Rules2011::MaxRuns(const InventionCalculation& calc) const {
    return calc.T1Item->ProductionLimit;
}

QString Rules2011::DefaultFormula() const {
    // Qualified with :: so the free function of the formula module is called, not this member.
    return ::DefaultFormula();
}

// --- times -----------------------------------------------------------------------------

double Rules2011::CopyTimeBase(const InventionCalculation& calc) const {
    // Unrounded copy time: each Science level takes 5% off the item's copy time (level 4 gives 0.8
    // of it), then the installation modifier and the skill settings' copy factor apply.
    const SkillSettings& skills = *settings_.Skills;
    return (1.0 - 0.05 * skills.SkillLevel(skScience)) * calc.T1Item->CopyTime *
           settings_.Installation->CopyTimeModifier * skills.CopyTimeFactor();
}

std::int64_t Rules2011::CopyTimePerRun(const InventionCalculation& calc) const {
    // A zero production limit would divide by zero, so the per-run time is 0 then.
    if (calc.T1Item->ProductionLimit == 0) return 0;
    // The base is split over the production limit, doubled and rounded up: base 1000 s with limit
    // 300 gives 1000 / 300 × 2 = 6.67, so 7 s per run.
    return WholeSeconds(std::ceil(CopyTimeBase(calc) / calc.T1Item->ProductionLimit * 2.0));
}

std::int64_t Rules2011::CopyTimeMaxRuns(const InventionCalculation& calc) const {
    // Doubled without the split and rounded up once, so it can differ from CopyTimePerRun times
    // the limit, which rounds each run.
    return WholeSeconds(std::ceil(CopyTimeBase(calc) * 2.0));
}

// The product of the rounded time per run; taken in double so that absurd inputs
// saturate instead of overflowing.
std::int64_t Rules2011::CopyJobTime(const InventionCalculation& calc) const {
    // Builds on the already rounded per-run time, so 7 s per run over 10 runs gives 70 s.
    return WholeSeconds(static_cast<double>(CopyTimePerRun(calc)) * calc.Runs);
}

// Invention time is scaled only by the installation modifier; no skill shortens it here.
std::int64_t Rules2011::InventionJobTime(const InventionCalculation& calc) const {
    // nearbyint rounds halves to the even neighbour.
    return WholeSeconds(
        std::nearbyint(calc.T1Item->InventionTime * settings_.Installation->InventionTimeModifier));
}

std::int64_t Rules2011::OutputBuildTime(const InventionCalculation& calc) const {
    const CatalogueItem* t2 = calc.T2Item;
    // No T2 item, or a zero build time that the productivity ratio would divide by, gives 0.
    if (!t2 || t2->BuildTime == 0) return 0;
    const double pe = OutputPE(calc);
    const double b = t2->BuildTime;
    const double p = t2->ProductivityModifier;
    // For PE 0 or more the factor falls toward 1 − p/b as PE grows; negative PE raises it. With
    // the default OutputPE of −4 and p/b = 0.5 it is 1 + (4 + 1) × 0.5 = 3.5.
    const double f =
        pe >= 0 ? 1.0 - (pe / (1.0 + pe)) * (p / b) : 1.0 + (std::fabs(pe) + 1.0) * (p / b);
    const SkillSettings& skills = *settings_.Skills;
    // Each Industry level takes 4% off, then the installation and skill build factors apply; the
    // product is rounded up to whole seconds.
    return WholeSeconds(std::ceil(f * b * (1.0 - 0.04 * skills.SkillLevel(skIndustry)) *
                                  settings_.Installation->ManufactureTimeModifier *
                                  skills.BuildTimeFactor()));
}

// --- costs -----------------------------------------------------------------------------

double Rules2011::JobCost(const InventionCalculation& calc, ActivityCode activity) const {
    // Each activity costs its rounded job seconds in hours times the hourly rate plus a fixed
    // installation fee: 7200 s at 1000 per hour plus 500 gives 2500. Any other activity costs
    // nothing.
    const InstallationCosts& i = *settings_.Installation;
    switch (activity) {
        case acCopying:
            return CopyJobTime(calc) / kSecondsPerHour * i.CopyHourlyCost + i.CopyInstallationCost;
        case acInvention:
            return InventionJobTime(calc) / kSecondsPerHour * i.InventionHourlyCost +
                   i.InventionInstallationCost;
        case acManufacturing:
            return OutputBuildTime(calc) / kSecondsPerHour * i.ManufactureHourlyCost +
                   i.ManufactureInstallationCost;
        default:
            return 0.0;
    }
}

double Rules2011::MaterialsCost(const InventionCalculation& calc) const {
    // Invention inputs of the T1 item priced through its InventionCost with a count of 1 and the
    // installation's invention material modifier.
    return calc.T1Item->InventionCost(1, settings_.Installation->InventionMaterialModifier);
}

// --- the invented copy -------------------------------------------------------------------

std::int32_t Rules2011::OutputME(const InventionCalculation& calc) const {
    // Invented copies start at ME −4 and the chosen decryptor's ME is added, e.g. a +3 decryptor
    // gives −1.
    return -4 + (calc.Decryptor ? calc.Decryptor->ME() : 0);
}

std::int32_t Rules2011::OutputPE(const InventionCalculation& calc) const {
    // Same base of −4 as OutputME, shifted by the decryptor's PE; OutputBuildTime picks its
    // formula by the sign of this value.
    return -4 + (calc.Decryptor ? calc.Decryptor->PE() : 0);
}

std::int32_t Rules2011::OutputRuns(const InventionCalculation& calc) const {
    const CatalogueItem* t2 = calc.T2Item;
    // Without a T2 item, or with a zero T1 production limit that the run share would divide by,
    // the copy has no runs.
    if (!t2 || calc.T1Item->ProductionLimit == 0) return 0;
    const double r = calc.Decryptor ? calc.Decryptor->Runs() : 0;
    // A tenth of the T2 limit, rounded down, scaled by the share of the T1 limit being copied,
    // plus the decryptor's runs: T2 limit 100 gives 10, and 150 of 300 runs gives 5, or 7 with a
    // +2 decryptor.
    const double c = std::floor(t2->ProductionLimit / 10.0);
    double n = std::floor(c * (static_cast<double>(calc.Runs) / calc.T1Item->ProductionLimit) + r);
    // At least one run, and never more than the T2 production limit.
    if (n < 1) n = 1;
    return static_cast<std::int32_t>(std::min(n, static_cast<double>(t2->ProductionLimit)));
}

// Every manufacturing cost of this rule set goes through here, so skill waste and the installation
// modifier apply the same way everywhere.
double Rules2011::ManufactureMaterialMultiplier() const {
    return settings_.Skills->SkillWasteFactor() *
           settings_.Installation->ManufactureMaterialModifier;
}

double Rules2011::OutputBuildCost(const InventionCalculation& calc) const {
    if (!calc.T2Item) return 0.0;
    // Materials of a single run at the copy's ME.
    return calc.T2Item->BuildCost(1, OutputME(calc), ManufactureMaterialMultiplier());
}

double Rules2011::SuccessRevenue(const InventionCalculation& calc) const {
    const CatalogueItem* t2 = calc.T2Item;
    if (!t2) return 0.0;
    const std::int32_t n = OutputRuns(calc);
    // Sales of all the copy's runs less their materials and n times the single-run manufacturing
    // job cost; with taxes on, broker's fee and sales tax come off this net value, not the gross
    // sales.
    double v = n * t2->Price * t2->PortionSize -
               t2->BuildCost(n, OutputME(calc), ManufactureMaterialMultiplier()) -
               n * JobCost(calc, acManufacturing);
    const GeneralSettings& s = *settings_.Settings;
    if (s.UseTaxes) v = v - v * s.BrokersFee - v * s.SalesTax;
    return v;
}

double Rules2011::SuccessChance(const InventionCalculation& calc) const {
    if (!calc.T2Item) return 0.0;
    const CatalogueItem& t1 = *calc.T1Item;
    const SkillSettings& k = *settings_.Skills;
    // Without a decryptor the probability multiplier is 1.
    const double d = calc.Decryptor ? calc.Decryptor->Probability() : 1.0;
    // Hands the T1 item's skill levels and datacore amounts, the T2 base chance, the decryptor
    // multiplier and the meta level to the user's chance formula.
    return settings_.Success->Chance(t1.InventionType, k.SkillLevel(t1.EncryptionSkill),
                                     calc.T2Item->BaseChance, k.SkillLevel(t1.DatacoreSkill1),
                                     k.SkillLevel(t1.DatacoreSkill2), t1.DatacoreAmount1,
                                     t1.DatacoreAmount2, d, calc.MetaLevel);
}

double Rules2011::TotalCostPerItem(const InventionCalculation& calc) const {
    const CatalogueItem* t2 = calc.T2Item;
    if (!t2) return 0.0;
    const std::int32_t n = OutputRuns(calc);
    const double units = static_cast<double>(n) * t2->PortionSize;
    // A zero unit count (no runs or a zero portion size) would divide by zero, so it gives 0.
    if (units == 0) return 0.0;
    // The cost per success plus the job and materials of all n runs, spread over every unit made:
    // 10 runs of portion 1 divide the sum by 10.
    return (calc.CostPerSuccess() + n * JobCost(calc, acManufacturing) +
            t2->BuildCost(n, OutputME(calc), ManufactureMaterialMultiplier())) /
           units;
}

// --- builds and skills -------------------------------------------------------------------

ItemRequirementList Rules2011::BuildMaterials(const CatalogueItem& product, std::int64_t runs,
                                              int me) const {
    // Uses the current material multiplier, unlike ListedBuildMaterials.
    return product.BuildRequirementList(runs, me, ManufactureMaterialMultiplier(), acManufacturing);
}

// The same sum without the list: the main list asks for it on every row.
double Rules2011::BuildCost(const CatalogueItem& product, std::int64_t runs, int me) const {
    return product.BuildCost(runs, me, ManufactureMaterialMultiplier());
}

ItemRequirementList Rules2011::ListedBuildMaterials(const CatalogueItem& product, std::int64_t runs,
                                                    int me, double addedFactor) const {
    // The caller's stored factor takes the place of the current skill and installation multiplier.
    return product.BuildRequirementList(runs, me, addedFactor, acManufacturing);
}

double Rules2011::ListedBuildCost(const CatalogueItem& product, std::int64_t runs, int me,
                                  double addedFactor) const {
    return product.BuildCost(runs, me, addedFactor);
}

// Seconds of one run at PE 0, where the productivity factor reduces to 1 − p/b.
std::int64_t Rules2011::UnitBuildTime(const CatalogueItem& item) const {
    // Without a build time the productivity share has nothing to divide.
    if (item.BuildTime == 0) return 0;
    const double bt = item.BuildTime;
    const double pm = item.ProductivityModifier;
    const SkillSettings& skills = *settings_.Skills;
    // E.g. build time 600, productivity modifier 120, Industry 5 and unit factors: (1 − 120 / 600)
    // × 600 × 0.8 = 384 s.
    const double seconds = skills.BuildTimeFactor() * (1.0 - pm / bt) * bt *
                           (1.0 - 0.04 * skills.SkillLevel(skIndustry)) *
                           settings_.Installation->ManufactureTimeModifier;
    return static_cast<std::int64_t>(std::ceil(seconds));
}

std::vector<RuleSkill> Rules2011::Skills() const {
    std::vector<RuleSkill> skills;
    // Walks each skill code from skAmarrEncryptionMethods to skProductionEfficiency in code order,
    // relying on those codes being contiguous.
    for (int s = skAmarrEncryptionMethods; s <= skProductionEfficiency; ++s)
        skills.push_back({SkillTypeID(static_cast<SkillCode>(s)), SkillName(s),
                          settings_.Skills->SkillLevel(s)});
    return skills;
}

bool Rules2011::SetSkillLevel(std::int32_t typeId, std::int32_t level) {
    for (int s = skAmarrEncryptionMethods; s <= skProductionEfficiency; ++s) {
        // Skills are matched by their game type ID; the first match is set.
        if (SkillTypeID(static_cast<SkillCode>(s)) != typeId) continue;
        // Levels are clamped to 0–5, so 7 stores 5 and −1 stores 0.
        settings_.Skills->SkillLevels[s] = std::clamp(level, 0, 5);
        return true;
    }
    // False tells the caller the type ID is no skill of this rule set.
    return false;
}
