/*
 * Implements today's rule set: invented copies start at ME 2 and TE 4 with base runs taken from
 * the T1 item's yield of the T2 item, and any decryptor adjusts them. Times and material
 * quantities come from skill levels and facilities in TodaySettings, job costs from the adjusted
 * prices through JobCostParts, and skills from the TodayCatalogue. BuildRuns ties the pieces
 * together: OutputBuildTime, OutputBuildCost, SuccessRevenue, TotalCostPerItem and the
 * manufacturing job cost all cover that many runs. ApplyDefaults and SetDecryptor, which set Runs,
 * therefore change them all.
 */
#include "calc/RulesToday.h"

#include <algorithm>
#include <cmath>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/NumberText.h"
#include "catalogue/TodayCatalogue.h"
#include "formula/ChanceFormula.h"
#include "settings/AdjustedPrices.h"
#include "settings/TodaySettings.h"
#include "settings/UserSettings.h"

namespace {
// The invented copy before its decryptor: ME 2, TE 4.
constexpr std::int32_t kInventedME = 2;
// OutputPE returns this TE plus the decryptor's PE, and BuildTimeOf takes it as a percentage off
// the time.
constexpr std::int32_t kInventedTE = 4;

// The invented copy's base runs: the yield's amount for the Tech 2 item.
std::int32_t BaseRuns(const InventionCalculation& calc) {
    // Yields are matched to the T2 item by pointer, so an item not among them gives 0 base runs,
    // which OutputRuns lifts to 1.
    for (const auto& yield : calc.T1Item->Yields)
        if (yield->Item == calc.T2Item) return yield->Amount;
    return 0;
}
}  // namespace

// Static, so the formula text is available without a rule set.
QString RulesToday::TodayDefaultFormula() {
    return QStringLiteral(
        "%Base% * (1 + ((%Skill1% + %Skill2%) / 30) + (%EncrSkill% / 40)) * "
        "%Decryptor%");
}

// --- inputs ------------------------------------------------------------------------------

void RulesToday::ApplyDefaults(InventionCalculation& calc, const DecryptorLookup&) const {
    // No decryptor and no meta item; the whole invented copy of the first product is built.
    calc.Decryptor = nullptr;
    calc.MetaPrice = 0.0;
    calc.MetaLevel = 0;
    calc.Runs = 0;
    // Runs take the amount of the first yield that names an item, at least 1; with no such yield
    // Runs stays 0, which BuildRuns reads as the whole copy.
    for (const auto& yield : calc.T1Item->Yields) {
        if (!yield->Item) continue;
        calc.Runs = std::max(1, yield->Amount);
        break;
    }
}

void RulesToday::SetDecryptor(InventionCalculation& calc, DecryptorItem* decryptor) const {
    // Whether Runs covered the whole copy is decided before the change; if so Runs follows the new
    // copy size. With 10 base runs and a +2 decryptor, Runs 10 becomes 12 while Runs 4 stays 4.
    const bool wholeCopy = calc.Runs >= OutputRuns(calc);
    calc.Decryptor = decryptor;
    if (wholeCopy) calc.Runs = OutputRuns(calc);
}

std::vector<DecryptorItem*> RulesToday::UsableDecryptors(const CatalogueItem&,
                                                         const DecryptorSet& decryptors) const {
    std::vector<DecryptorItem*> usable;
    // Every decryptor in the set qualifies; the T1 item's race plays no part.
    for (const auto& d : decryptors.Decryptors) usable.push_back(d.get());
    return usable;
}

std::int32_t RulesToday::MaxRuns(const InventionCalculation& calc) const {
    // A build can cover at most the runs of the invented copy.
    return OutputRuns(calc);
}

// --- the invented copy -------------------------------------------------------------------

std::int32_t RulesToday::OutputME(const InventionCalculation& calc) const {
    return kInventedME + (calc.Decryptor ? calc.Decryptor->ME() : 0);
}

std::int32_t RulesToday::OutputPE(const InventionCalculation& calc) const {
    return kInventedTE + (calc.Decryptor ? calc.Decryptor->PE() : 0);
}

std::int32_t RulesToday::OutputRuns(const InventionCalculation& calc) const {
    if (!calc.T2Item) return 0;
    // Base runs plus the decryptor's runs: 10 with a +2 decryptor gives 12, and any sum of 0 or
    // less gives 1.
    return std::max(1, BaseRuns(calc) + (calc.Decryptor ? calc.Decryptor->Runs() : 0));
}

double RulesToday::SuccessChance(const InventionCalculation& calc) const {
    if (!calc.T2Item) return 0.0;
    // The skill type IDs come from the catalogue entry of the T1 item; without one every level is
    // 0.
    const TodayInventionSkills* skills = catalogue_.InventionSkillsOf(calc.T1Item->TypeID);
    const auto level = [&](std::int32_t typeId) { return skills ? today_.SkillLevel(typeId) : 0; };
    const double d = calc.Decryptor ? calc.Decryptor->Probability() : 1.0;
    const CatalogueItem& t1 = *calc.T1Item;
    // The meta level is always 0, as these rules use no meta items.
    return settings_.Success->Chance(t1.InventionType, level(skills ? skills->Encryption : 0),
                                     calc.T2Item->BaseChance, level(skills ? skills->Science1 : 0),
                                     level(skills ? skills->Science2 : 0), t1.DatacoreAmount1,
                                     t1.DatacoreAmount2, d, 0);
}

// --- skills ------------------------------------------------------------------------------

std::vector<RuleSkill> RulesToday::Skills() const {
    std::vector<RuleSkill> skills;
    // Lists every catalogue skill with its current level, sorted by name without regard to case;
    // stable_sort keeps catalogue order among equal names.
    for (const TodaySkill& s : catalogue_.Skills)
        skills.push_back({s.TypeID, s.Name, today_.SkillLevel(s.TypeID)});
    std::stable_sort(skills.begin(), skills.end(), [](const RuleSkill& a, const RuleSkill& b) {
        return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
    });
    return skills;
}

bool RulesToday::SetSkillLevel(std::int32_t typeId, std::int32_t level) {
    // Only skills known to the catalogue are accepted, and the level is passed on as given.
    if (!catalogue_.FindSkill(typeId)) return false;
    today_.SetSkillLevel(typeId, level);
    return true;
}

// --- facilities --------------------------------------------------------------------------

namespace {
// Skills that are not the datacores' or encryption's.
constexpr std::int32_t kIndustry = 3380;
constexpr std::int32_t kAdvancedIndustry = 3388;
constexpr std::int32_t kScience = 3402;

// Material, time and job cost multipliers of a structure type; 1.0 means no bonus.
struct StructureBonus {
    double Material, Time, Cost;
};
// By StructureCode: NPC station, Raitaru, Azbel, Sotiyo, other citadel.
constexpr StructureBonus kStructures[] = {
    {1.0, 1.0, 1.0}, {0.99, 0.85, 0.97}, {0.99, 0.80, 0.96}, {0.99, 0.70, 0.95}, {1.0, 1.0, 1.0}};

// Codes past the last row fall back to it, so the index never leaves the five entries.
const StructureBonus& StructureOf(const Facility& f) {
    return kStructures[std::min<std::size_t>(static_cast<std::size_t>(f.Structure), 4)];
}

// A rig's bonus grows with the system's security: high-sec 1.0, low-sec 1.9, null-sec
// and wormhole space 2.1.
double SecurityFactor(const Facility& f) {
    // High-sec and any other security code give 1.0.
    switch (f.Security) {
        case SecurityCode::Low:
            return 1.9;
        case SecurityCode::Null:
            return 2.1;
        default:
            return 1.0;
    }
}

// The rig's multiplier of a T1 and a T2 rig's bonus.
double RigMultiplier(const Facility& f, double t1Bonus, double t2Bonus) {
    // No rig, or any other rig code, leaves the multiplier at 1.
    switch (f.Rig) {
        case RigCode::T1:
            return 1.0 - t1Bonus * SecurityFactor(f);
        case RigCode::T2:
            return 1.0 - t2Bonus * SecurityFactor(f);
        default:
            return 1.0;
    }
}

double RigMaterialMultiplier(const Facility& f) {
    // E.g. a T2 rig in null-sec: 1 − 0.024 × 2.1 = 0.9496.
    return RigMultiplier(f, 0.02, 0.024);
}
double RigTimeMultiplier(const Facility& f) {
    // E.g. a T1 rig in low-sec: 1 − 0.20 × 1.9 = 0.62.
    return RigMultiplier(f, 0.20, 0.24);
}

// Whole ISK, halves up. The shares and fractions behind a part are not exact in binary;
// a part the game sees as x.5 may come out a hair below it.
double WholeIsk(double value) {
    // NaN and infinite values count as 0.
    if (!std::isfinite(value)) return 0.0;
    // The tiny relative nudge lifts values just below a half: 12.499999999999 gives 13, while 12.4
    // still gives 12.
    return std::floor(value + 0.5 + std::fabs(value) * 1e-12);
}

// A material quantity of a job: the figure to two decimals, then up to whole units, and
// at least one per run.
std::int64_t MaterialQuantity(std::int64_t runs, double perRun, double multiplier) {
    // Runs × amount × multiplier is rounded to hundredths, then up to whole units: 2.004 units
    // gives 2, 2.006 gives 3.
    constexpr double kLimit = 9.0e17;  // hundredths; far beyond any job
    const double hundredths = std::round(static_cast<double>(runs) * perRun * multiplier * 100.0);
    // Too large or NaN products fail the comparison and are capped at kLimit / 100 units.
    if (!(hundredths < kLimit)) return static_cast<std::int64_t>(kLimit / 100);
    // A negative product counts as 0, leaving only the per-run minimum.
    const auto h = static_cast<std::int64_t>(std::max(0.0, hundredths));
    // At least one unit per run: 10 runs needing 0.3 units each gives 10, not 3.
    return std::max(runs, (h + 99) / 100);
}
}  // namespace

// Levels are read from today's settings on each call.
double RulesToday::Level(std::int32_t skillTypeId) const {
    return today_.SkillLevel(skillTypeId);
}

double RulesToday::FacilityTimeMultiplier(ActivityCode activity) const {
    const Facility& f = today_.FacilityOf(activity);
    // E.g. the 0.70 structure row with a T2 rig in null-sec: 0.70 × (1 − 0.24 × 2.1) = 0.3472.
    return StructureOf(f).Time * RigTimeMultiplier(f);
}

// --- times -------------------------------------------------------------------------------

std::int64_t RulesToday::CopyTimePerRun(const InventionCalculation& calc) const {
    // Science takes 5% and Advanced Industry 3% per level off the item's copy time, then the
    // copying facility's multiplier; the result is rounded to the nearest second.
    return WholeSeconds(std::round(calc.T1Item->CopyTime * (1.0 - 0.05 * Level(kScience)) *
                                   (1.0 - 0.03 * Level(kAdvancedIndustry)) *
                                   FacilityTimeMultiplier(acCopying)));
}

std::int64_t RulesToday::CopyTimeMaxRuns(const InventionCalculation& calc) const {
    // The full production limit times the unrounded per-run time, so it can differ from
    // CopyTimePerRun times the limit.
    return WholeSeconds(std::round(static_cast<double>(calc.T1Item->ProductionLimit) *
                                   calc.T1Item->CopyTime * (1.0 - 0.05 * Level(kScience)) *
                                   (1.0 - 0.03 * Level(kAdvancedIndustry)) *
                                   FacilityTimeMultiplier(acCopying)));
}

// Each attempt uses a copy of one run.
std::int64_t RulesToday::CopyJobTime(const InventionCalculation& calc) const {
    return CopyTimePerRun(calc);
}

std::int64_t RulesToday::InventionJobTime(const InventionCalculation& calc) const {
    // Only Advanced Industry shortens invention here.
    return WholeSeconds(
        std::round(calc.T1Item->InventionTime * (1.0 - 0.03 * Level(kAdvancedIndustry)) *
                   FacilityTimeMultiplier(acInvention)));
}

std::int64_t RulesToday::OutputBuildTime(const InventionCalculation& calc) const {
    if (!calc.T2Item) return 0;
    // Covers all BuildRuns runs at the copy's TE.
    return BuildTimeOf(*calc.T2Item, BuildRuns(calc), OutputPE(calc));
}

std::int64_t RulesToday::UnitBuildTime(const CatalogueItem& item) const {
    // One run at TE 0.
    return BuildTimeOf(item, 1, 0);
}

std::int64_t RulesToday::BuildTimeOf(const CatalogueItem& item, std::int64_t runs, int te) const {
    // Industry takes 4% and Advanced Industry 3% per level, and each other skill listed for
    // building the item takes 1%: levels 5, 5 and 4 give 0.8 × 0.85 × 0.96 = 0.6528.
    double skills = (1.0 - 0.04 * Level(kIndustry)) * (1.0 - 0.03 * Level(kAdvancedIndustry));
    // The two general skills are skipped here so they do not count twice.
    for (const TodayBuildSkill& s : catalogue_.BuildSkillsOf(item.TypeID))
        if (s.SkillTypeID != kIndustry && s.SkillTypeID != kAdvancedIndustry)
            skills *= 1.0 - 0.01 * Level(s.SkillTypeID);
    // TE is a percentage off: TE 4 on 3600 s per run over 2 runs gives 2 × 3600 × 0.96 = 6912 s
    // before skills and facility.
    return WholeSeconds(std::round(static_cast<double>(runs) * item.BuildTime * (1.0 - te / 100.0) *
                                   skills * FacilityTimeMultiplier(acManufacturing)));
}

// --- job costs ---------------------------------------------------------------------------

TodayJobCost RulesToday::JobCostParts(double eiv, double baseShare, double costIndex,
                                      double costMultiplier, double tax, bool alphaClone) {
    TodayJobCost c;
    // The value and base are rounded first, so each part is computed from the same whole-ISK base.
    c.Eiv = WholeIsk(eiv);
    c.Base = WholeIsk(c.Eiv * baseShare);
    const double index = c.Base * costIndex;
    c.IndexPart = WholeIsk(index);
    // The bonus is the share of the unrounded index part that the multiplier removes: index 1000
    // with multiplier 0.97 gives 30.
    c.IndexBonus = WholeIsk(index * (1.0 - costMultiplier));
    c.Tax = WholeIsk(c.Base * tax);
    c.Surcharge = WholeIsk(c.Base * kSurcharge);
    c.AlphaPart = alphaClone ? WholeIsk(c.Base * kAlphaSurcharge) : 0.0;
    // Summed from the rounded parts, e.g. base 10000, cost index 0.05, multiplier 0.97, tax 0.01,
    // no alpha clone: 500 − 15 + 100 + 400 = 985.
    c.Total = c.IndexPart - c.IndexBonus + c.Tax + c.Surcharge + c.AlphaPart;
    return c;
}

bool RulesToday::JobCostsKnown() const {
    // Without adjusted prices every item value would be 0, so job costs count as unknown.
    return !adjusted_.Empty();
}

// Sums each manufacturing input's amount times its adjusted price, then scales by runs.
double RulesToday::ItemValue(const CatalogueItem& product, std::int64_t runs) const {
    double value = 0.0;
    for (const auto& e : product.Requirements)
        if (e->Activity == acManufacturing)
            value += static_cast<double>(e->Amount) * adjusted_.PriceOf(e->TypeID);
    return value * static_cast<double>(runs);
}

TodayJobCost RulesToday::JobCostOf(const InventionCalculation& calc, ActivityCode activity) const {
    if (!JobCostsKnown()) return {};
    const CatalogueItem* product = nullptr;
    std::int64_t runs = 1;
    // Copying and invention value one run at the research share; only manufacturing changes both.
    double share = kResearchShare;
    switch (activity) {
        case acCopying:
            product = calc.T1Item;
            break;
        case acInvention:
            product = calc.T2Item;
            break;
        // Manufacturing values all BuildRuns runs of the T2 item at its full value.
        case acManufacturing:
            product = calc.T2Item;
            runs = BuildRuns(calc);
            share = 1.0;
            break;
        default:
            break;
    }
    // A missing product, or an activity not listed above, gives no cost.
    if (!product) return {};
    const Facility& f = today_.FacilityOf(activity);
    // Only the structure's cost bonus is passed as the multiplier.
    return JobCostParts(ItemValue(*product, runs), share, f.CostIndex, StructureOf(f).Cost, f.Tax,
                        today_.AlphaClone);
}

double RulesToday::JobCost(const InventionCalculation& calc, ActivityCode activity) const {
    return JobCostOf(calc, activity).Total;
}

double RulesToday::MaterialsCost(const InventionCalculation& calc) const {
    // Inputs of one attempt with a neutral modifier of 1.0.
    return calc.T1Item->InventionCost(1, 1.0);
}

// --- the build of the invented copy --------------------------------------------------------

std::int32_t RulesToday::BuildRuns(const InventionCalculation& calc) const {
    const std::int32_t copy = OutputRuns(calc);
    // E.g. a 12-run copy: Runs 5 builds 5, Runs 20 builds 12, Runs 0 builds 12.
    return calc.Runs > 0 ? std::min(calc.Runs, copy) : copy;
}

double RulesToday::OutputBuildCost(const InventionCalculation& calc) const {
    if (!calc.T2Item) return 0.0;
    double cost = 0.0;
    // Prices each material of the whole job at its item's price; quantities are rounded per job,
    // so this is not a per-run cost times runs.
    for (const ItemRequirement& r : BuildMaterials(*calc.T2Item, BuildRuns(calc), OutputME(calc)))
        cost += static_cast<double>(r.Quantity) * r.Item->Price;
    return cost;
}

double RulesToday::SuccessRevenue(const InventionCalculation& calc) const {
    const CatalogueItem* t2 = calc.T2Item;
    if (!t2) return 0.0;
    const std::int32_t n = BuildRuns(calc);
    // The manufacturing job cost already covers every built run, so it is subtracted once.
    double v = static_cast<double>(n) * t2->Price * t2->PortionSize - OutputBuildCost(calc) -
               JobCost(calc, acManufacturing);
    const GeneralSettings& s = *settings_.Settings;
    // Fees come off the net value, not the gross sales.
    if (s.UseTaxes) v = v - v * s.BrokersFee - v * s.SalesTax;
    return v;
}

double RulesToday::TotalCostPerItem(const InventionCalculation& calc) const {
    const CatalogueItem* t2 = calc.T2Item;
    if (!t2) return 0.0;
    const double units = static_cast<double>(BuildRuns(calc)) * t2->PortionSize;
    if (units == 0) return 0.0;
    // The cost per success and the single manufacturing job are spread over every unit built.
    return (calc.CostPerSuccess() + JobCost(calc, acManufacturing) + OutputBuildCost(calc)) / units;
}

std::int64_t RulesToday::RunsForUnits(const CatalogueItem& item, std::int64_t units) const {
    // A portion size below 1 counts as 1, and runs round up: 25 units at portion 10 need 24 / 10 +
    // 1 = 3 runs; zero or negative units need none.
    const std::int64_t portion = std::max(1, item.PortionSize);
    return units <= 0 ? 0 : (units - 1) / portion + 1;
}

ItemRequirementList RulesToday::BuildMaterials(const CatalogueItem& product, std::int64_t runs,
                                               int me) const {
    // The structure's material bonus counts for manufacturing, and this is manufacturing.
    const Facility& f = today_.FacilityOf(acManufacturing);
    // E.g. ME 10 in a 0.99 structure with a T1 rig in high-sec: 0.9 × 0.99 × 0.98 = 0.87318.
    const double multiplier =
        (1.0 - me / 100.0) * StructureOf(f).Material * RigMaterialMultiplier(f);
    ItemRequirementList list;
    for (const auto& e : product.Requirements) {
        // An entry that names no item of the catalogue counts as nothing.
        if (e->Activity != acManufacturing || !e->Item) continue;
        // Quantities are rounded per job through MaterialQuantity, and each entry gets 1.0 as its
        // last value.
        list.push_back({e->Item, MaterialQuantity(runs, e->Amount, multiplier), 1.0});
    }
    return list;
}
