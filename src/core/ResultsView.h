#pragma once
// What the results windows and `vexilon-cli results` show of the results store: the
// tallies of one item per configuration, the percentages, the expected chance of a
// configuration and the details text.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/CatalogueItem.h"
#include "core/ResultsLog.h"

class ItemFilter;
class Vexilon;

struct ConfigurationResultList {
    InventionConfiguration* Configuration = nullptr;
    std::int32_t Amount = 0;
    std::int32_t Successes = 0;
    std::int32_t Failures = 0;
    double SuccessRatio = 0.0;  // Successes / Amount; 0 without attempts
};

// One entry per configuration, in the order the configurations first occur.
std::vector<ConfigurationResultList> TallyResults(const InventionResultList& results);

// A percentage as the results windows show it: grouped, two decimals, at most five
// significant digits, in the locale of LocaleFormat; no "%" sign.
QString PercentText(double percent);

// The items with results that the results list shows, sorted by name (case-insensitive).
// With a filter, only those that pass it and the race switches.
CatalogueItemList ResultItemsToList(const ResultsLog& results, const ItemFilter* filter,
                                    const std::array<bool, 4>& raceFilter);

// The chance the formula gives the Tech 2 item under the configuration: for the first
// Tech 1 item of the core that yields it, with the user's skills, the configuration's
// decryptor type and meta level. None when no Tech 1 item yields it.
std::optional<double> ExpectedChance(Vexilon& core, const CatalogueItem& t2Item,
                                     const InventionConfiguration& configuration);

// Every configuration of the store, sorted by name (case-insensitive; equal names in
// store order): what the add-result dialog offers.
std::vector<InventionConfiguration*> ConfigurationsByName(const ResultsLog& results);

// "Details for configuration <name>:" and one line per field, each ending in a line break.
QString ConfigurationDetails(const InventionConfiguration& configuration);

// Records `attempts` results of the item under the configuration, dated now: the first
// `successes` of them successes (all when successes >= attempts), none when attempts <= 0.
void AddAttempts(ResultsLog& results, CatalogueItem* item, InventionConfiguration* configuration,
                 std::int32_t attempts, std::int32_t successes);
