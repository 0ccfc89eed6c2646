#include "calc/RulesToday.h"

#include <algorithm>
#include <cmath>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/NumberText.h"
#include "catalogue/TodayCatalogue.h"
#include "formula/ChanceFormula.h"
#include "settings/TodaySettings.h"
#include "settings/UserSettings.h"

namespace {
// The invented copy before its decryptor: ME 2, TE 4.
constexpr std::int32_t kInventedME = 2;
constexpr std::int32_t kInventedTE = 4;

// The invented copy's base runs: the yield's amount for the Tech 2 item.
std::int32_t BaseRuns(const InventionCalculation& calc) {
    for (const auto& yield : calc.T1Item->Yields)
        if (yield->Item == calc.T2Item) return yield->Amount;
    return 0;
}
}  // namespace

QString RulesToday::TodayDefaultFormula() {
    return QStringLiteral(
        "%Base% * (1 + ((%Skill1% + %Skill2%) / 30) + (%EncrSkill% / 40)) * "
        "%Decryptor%");
}

// --- inputs ------------------------------------------------------------------------------

void RulesToday::ApplyDefaults(InventionCalculation& calc, const DecryptorLookup&) const {
    // No decryptor and no meta item; the whole invented copy is built.
    calc.Decryptor = nullptr;
    calc.MetaPrice = 0.0;
    calc.MetaLevel = 0;
    calc.Runs = 0;
}

std::vector<DecryptorItem*> RulesToday::UsableDecryptors(const CatalogueItem&,
                                                         const DecryptorSet& decryptors) const {
    std::vector<DecryptorItem*> usable;
    for (const auto& d : decryptors.Decryptors) usable.push_back(d.get());
    return usable;
}

std::int32_t RulesToday::MaxRuns(const InventionCalculation& calc) const {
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
    return std::max(1, BaseRuns(calc) + (calc.Decryptor ? calc.Decryptor->Runs() : 0));
}

double RulesToday::SuccessChance(const InventionCalculation& calc) const {
    if (!calc.T2Item) return 0.0;
    const TodayInventionSkills* skills = catalogue_.InventionSkillsOf(calc.T1Item->TypeID);
    const auto level = [&](std::int32_t typeId) { return skills ? today_.SkillLevel(typeId) : 0; };
    const double d = calc.Decryptor ? calc.Decryptor->Probability() : 1.0;
    const CatalogueItem& t1 = *calc.T1Item;
    return settings_.Success->Chance(t1.InventionType, level(skills ? skills->Encryption : 0),
                                     calc.T2Item->BaseChance, level(skills ? skills->Science1 : 0),
                                     level(skills ? skills->Science2 : 0), t1.DatacoreAmount1,
                                     t1.DatacoreAmount2, d, 0);
}

// --- skills ------------------------------------------------------------------------------

std::vector<RuleSkill> RulesToday::Skills() const {
    std::vector<RuleSkill> skills;
    for (const TodaySkill& s : catalogue_.Skills)
        skills.push_back({s.TypeID, s.Name, today_.SkillLevel(s.TypeID)});
    std::stable_sort(skills.begin(), skills.end(), [](const RuleSkill& a, const RuleSkill& b) {
        return QString::compare(a.Name, b.Name, Qt::CaseInsensitive) < 0;
    });
    return skills;
}

bool RulesToday::SetSkillLevel(std::int32_t typeId, std::int32_t level) {
    if (!catalogue_.FindSkill(typeId)) return false;
    today_.SetSkillLevel(typeId, level);
    return true;
}

// --- still to come: times, materials, job costs, revenue -----------------------------------

std::int64_t RulesToday::CopyTimePerRun(const InventionCalculation&) const {
    return 0;
}
std::int64_t RulesToday::CopyTimeMaxRuns(const InventionCalculation&) const {
    return 0;
}
std::int64_t RulesToday::CopyJobTime(const InventionCalculation&) const {
    return 0;
}
std::int64_t RulesToday::InventionJobTime(const InventionCalculation&) const {
    return 0;
}
std::int64_t RulesToday::OutputBuildTime(const InventionCalculation&) const {
    return 0;
}
double RulesToday::JobCost(const InventionCalculation&, ActivityCode) const {
    return 0.0;
}
double RulesToday::MaterialsCost(const InventionCalculation& calc) const {
    return calc.T1Item->InventionCost(1, 1.0);
}
double RulesToday::OutputBuildCost(const InventionCalculation&) const {
    return 0.0;
}
double RulesToday::SuccessRevenue(const InventionCalculation&) const {
    return 0.0;
}
double RulesToday::TotalCostPerItem(const InventionCalculation&) const {
    return 0.0;
}
ItemRequirementList RulesToday::BuildMaterials(const CatalogueItem& product, std::int64_t runs,
                                               int me) const {
    return product.BuildRequirementList(runs, me, 1.0, acManufacturing);
}
