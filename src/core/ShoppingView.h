#pragma once
// What the shopping list window and the shopping command show of the store: the rows of
// the three lists with their texts, the figures of a manufacture entry and the totals.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class CatalogueItem;
class DecryptorItem;
class ShoppingEntry;
class ShoppingListStore;
class RuleSet;
class UserSettings;

// A build of `runs` runs of the Tech 2 item at the given ME, its materials at the
// manufacturing material factor of the settings (skill waste times the installation's).
std::unique_ptr<ShoppingEntry> BuildJob(CatalogueItem& t2Item, int runs, int me,
                                        const UserSettings& settings);
// `jobs` invention jobs of the Tech 1 item with the decryptor (or none).
std::unique_ptr<ShoppingEntry> InventionJob(CatalogueItem& t1Item, int jobs,
                                            DecryptorItem* decryptor);

struct ShoppingRow {
    std::int64_t Amount = 0;
    QString AmountText;  // the amount as the list shows it
    QString Name;
    QString Type;                    // job rows: the shop type; other rows: the item type
    double Volume = 0.0;             // buy rows
    double TotalPrice = 0.0;         // buy rows
    ShoppingEntry* Entry = nullptr;  // the entry shown; an invention row's job

    // The cells of the row as the list shows them, amount first.
    QStringList Cells(bool withPrices) const;
};

struct ShoppingRows {
    std::vector<ShoppingRow> Jobs;
    std::vector<ShoppingRow> Buy;
    std::vector<ShoppingRow> Manufacture;
    double TotalBuyVolume = 0.0;
    double TotalBuyCost = 0.0;
};

// The rows of the three lists in store order. The buy list holds what the invention jobs
// consume (one row per material, merged by name), then the store's buy entries.
ShoppingRows BuildShoppingRows(const ShoppingListStore& list);

// The figures of one manufacture entry, for one unit and for its whole amount.
struct ManufactureEntryFigures {
    std::int64_t Amount = 0;
    double UnitBuildCost = 0.0;
    double Price = 0.0;
    double UnitProfit = 0.0;
    double TotalBuildCost = 0.0;  // built in one job of Amount runs
    double TotalValue = 0.0;
    double TotalProfit = 0.0;
    std::int64_t TotalBuildTime = 0;
};
// A run is the unit by 2011's rules; today a run makes the item's portion, and the whole
// amount is built in the runs its portions need.
ManufactureEntryFigures ManufactureFigures(const ShoppingEntry& entry, const RuleSet& rules);

// "Total build cost for 1 item:", "Total value of 2 items:" and so on.
QString TotalBuildCostCaption(std::int64_t amount);
QString TotalValueCaption(std::int64_t amount);
QString TotalProfitCaption(std::int64_t amount);

struct ShoppingTotalFigures {
    double BuyVolume = 0.0;
    double BuyCost = 0.0;
    std::int64_t BuildTime = 0;
    double ManufacturingProfit = 0.0;
};
ShoppingTotalFigures ShoppingTotals(const ShoppingListStore& list, const RuleSet& rules);
