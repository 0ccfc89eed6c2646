/*
 * Turns a ShoppingListStore into the rows, texts and figures that the shopping list shows.
 * BuildShoppingRows walks the jobs, then the store's buy entries, then its manufacture entries.
 * Invention jobs add what they consume, and their decryptors, as buy rows; MergeBuyRows folds only
 * those rows by name before the store's buy entries are appended. ManufactureFigures prices one
 * manufacture entry through the RuleSet. ShoppingTotals takes the buy totals from the rows and
 * sums build time and profit over the manufacture entries. BuildJob and InventionJob make the
 * entries that the store's AddJob takes.
 */
#include "core/ShoppingView.h"

#include <cmath>

#include "calc/RuleSet.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/DecryptorItem.h"
#include "catalogue/Vocabulary.h"
#include "core/MainList.h"
#include "core/ShoppingListStore.h"
#include "settings/UserSettings.h"

namespace {
QString GroupedWholeNumber(std::int64_t value) {
    return LocaleFormat.toString(static_cast<qlonglong>(value));
}

// A shop type other than the two constants gets an empty text rather than an error.
QString ShopTypeText(std::uint8_t shopType) {
    switch (shopType) {
        case stInvention:
            return QStringLiteral("Invention");
        case stManufacturing:
            return QStringLiteral("Manufacturing");
        default:
            return QString();
    }
}

// A row of what to buy: `amount` of an item of the given volume and price.
ShoppingRow BuyRow(std::int64_t amount, QString amountText, const QString& name,
                   const QString& type, double volume, double price, ShoppingEntry* entry) {
    ShoppingRow row;
    row.Amount = amount;
    row.AmountText = std::move(amountText);
    row.Name = name;
    row.Type = type;
    // Volume and price are per unit, so both scale by the amount: 3 units of volume 5.0 at price
    // 100.0 give 15.0 and 300.0.
    row.Volume = static_cast<double>(amount) * volume;
    row.TotalPrice = static_cast<double>(amount) * price;
    row.Entry = entry;
    return row;
}

// Rows of one name become one: the sum goes to the end, the next row takes the place.
void MergeBuyRows(std::vector<ShoppingRow>& rows) {
    // p stays put after a merge, because the row after it slides into its place and must be
    // checked next. The appended sum is checked again later, so any number of rows of one name end
    // as one: A1,B,A2,A3 becomes B,A3,A12 and then B,A123. Each merge shortens the vector by one,
    // so the loop ends.
    std::size_t p = 0;
    while (p < rows.size()) {
        std::size_t twin = p + 1;
        while (twin < rows.size() && rows[twin].Name != rows[p].Name) ++twin;
        if (twin == rows.size()) {
            ++p;
            continue;
        }
        // The merged row keeps the first row's Type and Entry, so it points at the earlier job.
        ShoppingRow merged = rows[p];
        merged.Amount = rows[p].Amount + rows[twin].Amount;
        merged.AmountText = GroupedWholeNumber(merged.Amount);
        merged.Volume = rows[p].Volume + rows[twin].Volume;
        merged.TotalPrice = rows[p].TotalPrice + rows[twin].TotalPrice;
        // twin is erased before p because it stands after p, so p's index stays valid.
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(twin));
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(p));
        rows.push_back(std::move(merged));
    }
}

// Only exactly 1 takes the singular; 0 reads "0 items:".
QString ItemCaption(const char* prefix, std::int64_t amount) {
    return QString::fromLatin1(prefix) + QString::number(amount) +
           (amount == 1 ? QStringLiteral(" item:") : QStringLiteral(" items:"));
}
}  // namespace

// The material factor is worked out from the settings once and stored in the job. Amount counts
// runs.
std::unique_ptr<ShoppingEntry> BuildJob(CatalogueItem& t2Item, int runs, int me,
                                        const UserSettings& settings) {
    auto job = std::make_unique<ShoppingEntry>();
    job->Item = &t2Item;
    job->ItemTypeID = t2Item.TypeID;
    job->Amount = runs;
    job->ShopType = stManufacturing;
    job->ME = me;
    job->MaterialFactor = MainMaterialFactor(settings);
    return job;
}

std::unique_ptr<ShoppingEntry> InventionJob(CatalogueItem& t1Item, int jobs,
                                            DecryptorItem* decryptor) {
    auto job = std::make_unique<ShoppingEntry>();
    job->Item = &t1Item;
    job->ItemTypeID = t1Item.TypeID;
    job->Decryptor = decryptor;
    // Without a decryptor the type ID stays -1, as in a default entry, so the entry matches others
    // with no decryptor.
    job->DecryptorTypeID = decryptor ? decryptor->TypeID : -1;
    job->Amount = jobs;
    job->ShopType = stInvention;
    job->ME = 0;
    job->MaterialFactor = 1.0;
    return job;
}

// Without prices the row has three cells; with prices, volume and total price follow, both written
// by MoneyText.
QStringList ShoppingRow::Cells(bool withPrices) const {
    QStringList cells{AmountText, Name, Type};
    if (withPrices) cells << MoneyText(Volume) << MoneyText(TotalPrice);
    return cells;
}

// Only rows that go through addBuy count towards the totals; job rows and manufacture rows add
// nothing to them.
ShoppingRows BuildShoppingRows(const ShoppingListStore& list) {
    ShoppingRows rows;
    auto addBuy = [&rows](ShoppingRow row) {
        rows.TotalBuyVolume += row.Volume;
        rows.TotalBuyCost += row.TotalPrice;
        rows.Buy.push_back(std::move(row));
    };
    for (int i = 0; i < list.JobCount(); ++i) {
        ShoppingEntry* job = list.GetJob(i);
        ShoppingRow row;
        row.Amount = job->Amount;
        row.AmountText = GroupedWholeNumber(job->Amount);
        row.Name = job->Item->Name;
        row.Type = ShopTypeText(job->ShopType);
        row.Entry = job;
        rows.Jobs.push_back(row);
        // Only invention jobs add buy rows here; a build's materials reach the buy list through
        // the store's buy entries below.
        if (job->ShopType != stInvention) continue;
        for (const ItemRequirement& r :
             job->Item->BuildRequirementList(job->Amount, 0, job->MaterialFactor, acInvention)) {
            if (r.Consumed <= 0) continue;  // a data interface is kept, not bought again
            addBuy(BuyRow(r.Quantity, GroupedWholeNumber(r.Quantity), r.Item->Name,
                          ItemTypeShortName(r.Item->ItemType), r.Item->Volume, r.Item->Price, job));
        }
        if (const DecryptorItem* d = job->Decryptor)
            addBuy(BuyRow(job->Amount, GroupedWholeNumber(job->Amount), d->Name,
                          QStringLiteral("Decryptor"), d->Volume, d->Price, job));
    }
    // The totals were added before merging, and merging sums both amount and price, so the totals
    // do not change. The store's buy entries come after the merge and are never merged with these
    // rows.
    MergeBuyRows(rows.Buy);
    for (int i = 0; i < list.BuyCount(); ++i) {
        ShoppingEntry* e = list.GetBuyEntry(i);
        addBuy(BuyRow(e->Amount, GroupedWholeNumber(e->Amount), e->Item->Name,
                      ItemTypeShortName(e->Item->ItemType), e->Item->Volume, e->Item->Price, e));
    }
    for (int i = 0; i < list.ManufactureCount(); ++i) {
        ShoppingEntry* e = list.GetManufactureEntry(i);
        ShoppingRow row;
        row.Amount = e->Amount;
        row.AmountText = GroupedWholeNumber(e->Amount);
        row.Name = e->Item->Name;
        row.Type = ItemTypeShortName(e->Item->ItemType);
        row.Entry = e;
        rows.Manufacture.push_back(row);
    }
    return rows;
}

ManufactureEntryFigures ManufactureFigures(const ShoppingEntry& entry, const RuleSet& rules) {
    const CatalogueItem& item = *entry.Item;
    ManufactureEntryFigures f;
    f.Amount = entry.Amount;
    // The unit figures price a single run at the entry's ME and factor.
    f.UnitBuildCost = rules.ListedBuildCost(item, 1, entry.ME, entry.MaterialFactor);
    f.Price = item.Price;
    f.UnitProfit = f.Price - f.UnitBuildCost;
    // The total cost and build time use the runs that RulesForUnits gives for Amount units, while
    // the total value is Amount times the price.
    const std::int64_t runs = rules.RunsForUnits(item, entry.Amount);
    f.TotalBuildCost = rules.ListedBuildCost(item, runs, entry.ME, entry.MaterialFactor);
    f.TotalValue = static_cast<double>(entry.Amount) * f.Price;
    f.TotalProfit = f.TotalValue - f.TotalBuildCost;
    f.TotalBuildTime = rules.UnitBuildTime(item) * runs;
    return f;
}

QString TotalBuildCostCaption(std::int64_t amount) {
    return ItemCaption("Total build cost for ", amount);
}
QString TotalValueCaption(std::int64_t amount) {
    return ItemCaption("Total value of ", amount);
}
QString TotalProfitCaption(std::int64_t amount) {
    return ItemCaption("Total profit for ", amount);
}

ShoppingTotalFigures ShoppingTotals(const ShoppingListStore& list, const RuleSet& rules) {
    // The rows are built again only for their buy totals, so those totals include what the
    // invention jobs consume.
    const ShoppingRows rows = BuildShoppingRows(list);
    ShoppingTotalFigures totals;
    totals.BuyVolume = rows.TotalBuyVolume;
    totals.BuyCost = rows.TotalBuyCost;
    for (int i = 0; i < list.ManufactureCount(); ++i) {
        const ManufactureEntryFigures f = ManufactureFigures(*list.GetManufactureEntry(i), rules);
        totals.BuildTime += f.TotalBuildTime;
        totals.ManufacturingProfit += f.TotalProfit;
    }
    return totals;
}
