/*
 * Turns the results log into what the results windows show: tallies per configuration, percentage
 * text, the filtered and sorted item list, configurations sorted by name, a details text and the
 * expected chance from the core's formula. The functions are free and hold no state of their own.
 * They read the log and the core, and only AddAttempts writes to the log, through AddResult.
 */
#include "core/ResultsView.h"

#include <algorithm>
#include <cmath>

#include "catalogue/DecryptorItem.h"
#include "catalogue/ProductionLocation.h"
#include "catalogue/Vocabulary.h"
#include "core/ItemFilter.h"
#include "core/Vexilon.h"
#include "formula/ChanceFormula.h"
#include "settings/UserSettings.h"

std::vector<ConfigurationResultList> TallyResults(const InventionResultList& results) {
    std::vector<ConfigurationResultList> tallies;
    for (const InventionResult* r : results) {
        // Each result searches the tallies in turn, so each configuration keeps the slot of its
        // first result, and a null configuration forms an entry of its own.
        auto it = std::find_if(tallies.begin(), tallies.end(),
                               [r](const auto& t) { return t.Configuration == r->Configuration; });
        if (it == tallies.end()) {
            tallies.push_back({r->Configuration, 0, 0, 0, 0.0});
            it = std::prev(tallies.end());
        }
        // Example: the results (A success, B failure, A failure) give A: 2, 1, 1 with ratio 0.5,
        // and B: 1, 0, 1 with ratio 0.
        ++it->Amount;
        ++(r->Success ? it->Successes : it->Failures);
    }
    for (auto& t : tallies)
        t.SuccessRatio = t.Amount > 0 ? static_cast<double>(t.Successes) / t.Amount : 0.0;
    return tallies;
}

QString PercentText(double percent) {
    constexpr int kDigits = 5;
    // NaN and infinities go to LocaleFormat unchanged.
    if (!std::isfinite(percent)) return LocaleFormat.toString(percent);
    const double magnitude = std::fabs(percent);
    // The digits before the point, at least 1: 0.5 counts 1, 12.3 counts 2 and 99999.9 counts 5.
    const int integerDigits =
        magnitude < 1.0 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    // More than five such digits switch to scientific notation with five significant digits; for
    // example, 123456 becomes 1.2346E+05 in an English locale.
    if (integerDigits > kDigits) return LocaleFormat.toString(percent, 'E', kDigits - 1);
    // Rounded to five significant digits, then shown with two decimals.
    const double scale = std::pow(10.0, std::min(2, kDigits - integerDigits));
    const double rounded = std::round(percent * scale) / scale;
    QLocale locale = LocaleFormat;
    // Clearing OmitGroupSeparator turns grouping on even when LocaleFormat omits it.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(rounded, 'f', 2);
}

CatalogueItemList ResultItemsToList(const ResultsLog& results, const ItemFilter* filter,
                                    const std::array<bool, 4>& raceFilter) {
    CatalogueItemList items;
    // ItemsWithResults gives first-result order, which the stable sort keeps for names that
    // compare equal.
    for (CatalogueItem* item : results.ItemsWithResults())
        if (!filter || filter->Passes(*item, raceFilter)) items.push_back(item);
    std::stable_sort(items.begin(), items.end(),
                     [](const CatalogueItem* a, const CatalogueItem* b) {
                         return QString::compare(a->Name, b->Name, Qt::CaseInsensitive) < 0;
                     });
    return items;
}

std::optional<double> ExpectedChance(Vexilon& core, const CatalogueItem& t2Item,
                                     const InventionConfiguration& configuration) {
    for (int i = 0; i < core.T1ItemCount(); ++i) {
        const CatalogueItem* t1 = core.GetT1Item(i);
        if (!t1) continue;
        // Compared by pointer: the Tech 1 item must yield this very item object.
        const bool yields = std::any_of(t1->Yields.begin(), t1->Yields.end(),
                                        [&](const auto& y) { return y->Item == &t2Item; });
        if (!yields) continue;
        const UserSettings& settings = core.Settings();
        const SkillSettings& skills = *settings.Skills;
        // No decryptor counts as a probability of 1.0.
        const double decryptor =
            configuration.DecryptorType ? configuration.DecryptorType->Probability : 1.0;
        // Returns for the first Tech 1 item found, so later ones that yield the same item are not
        // considered.
        return settings.Success->Chance(t1->InventionType, skills.SkillLevel(t1->EncryptionSkill),
                                        t2Item.BaseChance, skills.SkillLevel(t1->DatacoreSkill1),
                                        skills.SkillLevel(t1->DatacoreSkill2), t1->DatacoreAmount1,
                                        t1->DatacoreAmount2, decryptor, configuration.MetaLevel);
    }
    return std::nullopt;
}

std::vector<InventionConfiguration*> ConfigurationsByName(const ResultsLog& results) {
    std::vector<InventionConfiguration*> configurations;
    // Indexes 0 to count - 1 are always in range, so no null enters the list.
    for (int i = 0; i < results.ConfigurationCount(); ++i)
        configurations.push_back(results.GetConfiguration(i));
    std::stable_sort(configurations.begin(), configurations.end(),
                     [](const InventionConfiguration* a, const InventionConfiguration* b) {
                         return QString::compare(a->Name, b->Name, Qt::CaseInsensitive) < 0;
                     });
    return configurations;
}

QString ConfigurationDetails(const InventionConfiguration& c) {
    const QString n = QStringLiteral("\n");
    auto boolText = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    // Runs is listed even when MaxRuns is set; a missing installation leaves the Location line
    // empty.
    return QStringLiteral("Details for configuration ") + c.Name + QStringLiteral(":") + n + n +
           QStringLiteral("Decryptor type: ") +
           (c.DecryptorType ? c.DecryptorType->Name : QStringLiteral("No decryptor")) + n +
           QStringLiteral("Meta-item level: ") + QString::number(c.MetaLevel) + n +
           QStringLiteral("BPC is max runs: ") + boolText(c.MaxRuns) + n +
           QStringLiteral("BPC runs: ") + QString::number(c.Runs) + n + QStringLiteral("BPC ME: ") +
           QString::number(c.ME) + n + QStringLiteral("BPC PE: ") + QString::number(c.PE) + n +
           QStringLiteral("Location: ") + (c.Location ? c.Location->Name : QString()) + n;
}

void AddAttempts(ResultsLog& results, CatalogueItem* item, InventionConfiguration* configuration,
                 std::int32_t attempts, std::int32_t successes) {
    // Each result goes through AddResult with date 0, which dates it now. Attempts 5 with
    // successes 2 records S, S, F, F, F; a negative successes records only failures.
    for (std::int32_t i = 0; i < attempts; ++i)
        results.AddResult(item, configuration, 0.0, i < successes);
}
