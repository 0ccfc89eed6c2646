/*
 * Builds the rows of the items editor: it walks the catalogue's item slots and keeps those that
 * pass the type flags and the name filter, then gives each row's cell text and the value each
 * column sorts by. The sort goes through the same column indexes as the cells, so Price and BPO ME
 * compare as numbers and every other column compares as case-folded text.
 */
#include "maintenance/ItemsEditorList.h"

#include <algorithm>
#include <limits>

#include "calc/RuleSet.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "settings/UserSettings.h"

namespace {

// In column order: a column number indexes this table directly, so its order must match the cases
// of ItemsEditorCell.
const char* const kCaptions[kItemsEditorColumnCount] = {"Type", "Name", "Price", "Manufacture",
                                                        "BPO ME"};
// Shared by ItemsEditorCell, ItemsEditorSortValue and SortItemsEditorItems, which treat only these
// two columns as numbers.
constexpr int kPriceColumn = 2;
constexpr int kBpoMeColumn = 4;

}  // namespace

QString ItemsEditorColumnCaption(int column) {
    // A column outside 0..4 gets an empty caption rather than reading past the table.
    if (column < 0 || column >= kItemsEditorColumnCount) return QString();
    return QString::fromLatin1(kCaptions[column]);
}

CatalogueItemList ItemsEditorItems(const Vexilon& core, const ItemTypeChecks& types,
                                   const QString& name) {
    CatalogueItemList items;
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        CatalogueItem* item = core.ItemAtSlot(slot);
        // Empty slots are passed over; the +1 shifts the type index onto the flag array, so an
        // item with index -1 is governed by flag 0.
        if (!item || !types[ItemTypeIndex(item->ItemType) + 1]) continue;
        // An empty filter keeps every name; otherwise any substring match counts, for example
        // "ore" keeps "Core Probe".
        if (!name.isEmpty() && !item->Name.contains(name, Qt::CaseInsensitive)) continue;
        items.push_back(item);
    }
    return items;
}

double ItemsEditorBuildCost(const CatalogueItem& item, const RuleSet& rules) {
    return rules.BuildCost(item, 1, item.BpoME);
}

QString ItemsEditorCell(const CatalogueItem& item, int column) {
    // Items that cannot be built show "-" in both blueprint columns instead of their stored
    // values.
    const bool buildable = item.IsBuildable();
    switch (column) {
        case 0:
            return ItemTypeShortName(item.ItemType);
        case 1:
            return item.Name;
        case kPriceColumn:
            return MoneyText(item.Price);
        case 3:
            return buildable ? (item.Manufacture ? QStringLiteral("Yes") : QStringLiteral("No"))
                             : QStringLiteral("-");
        case kBpoMeColumn:
            return buildable ? QString::number(item.BpoME) : QStringLiteral("-");
        default:
            return QString();
    }
}

QVariant ItemsEditorSortValue(const CatalogueItem& item, int column) {
    switch (column) {
        case kPriceColumn:
            return item.Price;
        case kBpoMeColumn:
            // The lowest double puts unbuildable items before every real ME when ascending, and
            // after them when descending.
            return item.IsBuildable() ? static_cast<double>(item.BpoME)
                                      : std::numeric_limits<double>::lowest();
        default:
            // Case folding makes "alpha" and "Alpha" sort together, by the same text the cell
            // shows.
            return ItemsEditorCell(item, column).toCaseFolded();
    }
}

void SortItemsEditorItems(CatalogueItemList& items, int column, bool ascending) {
    // Numeric columns compare as doubles, the others as strings, matching the QVariant kinds
    // ItemsEditorSortValue returns.
    const bool numeric = column == kPriceColumn || column == kBpoMeColumn;
    auto less = [&](const CatalogueItem* x, const CatalogueItem* y) {
        const QVariant a = ItemsEditorSortValue(*x, column);
        const QVariant b = ItemsEditorSortValue(*y, column);
        return numeric ? a.toDouble() < b.toDouble() : a.toString() < b.toString();
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const CatalogueItem* x, const CatalogueItem* y) {
                         // Descending swaps the arguments rather than negating, so the comparison
                         // stays strict and stable_sort keeps equal items in their first order in
                         // both directions.
                         return ascending ? less(x, y) : less(y, x);
                     });
}
