#include "maintenance/ItemsEditorList.h"

#include <algorithm>

#include "catalogue/GlobalRecordsAndEnums.h"
#include "core/Vexilon.h"
#include "settings/UserSettings.h"

namespace {

const char* const kCaptions[kItemsEditorColumnCount] = {"Type", "Name", "Price", "Manufacture",
                                                        "BPO ME"};
constexpr int kPriceColumn = 2;
constexpr int kBpoMeColumn = 4;

double CellNumber(QString text) {
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : -999.0;
}

}  // namespace

QString ItemsEditorColumnCaption(int column) {
    if (column < 0 || column >= kItemsEditorColumnCount) return QString();
    return QString::fromLatin1(kCaptions[column]);
}

TNewItemsList ItemsEditorItems(const TVexilon& core, const TItemsTypeFilter& types,
                               const QString& name) {
    TNewItemsList items;
    for (std::int32_t slot = 0; slot < core.ItemSlotCount(); ++slot) {
        TNewItem* item = core.ItemAtSlot(slot);
        if (!item || !types[ItemTypeIndex(item->ItemType) + 1]) continue;
        if (!name.isEmpty() && !item->Name.contains(name, Qt::CaseInsensitive)) continue;
        items.push_back(item);
    }
    return items;
}

double ItemsEditorBuildCost(const TNewItem& item, const TUserSettings& settings) {
    const double multiplier =
        settings.Skills->SkillWasteFactor() * settings.Installation->ManufactureMaterialModifier;
    return item.BuildCost(1, item.BpoME, multiplier);
}

QString ItemsEditorCell(const TNewItem& item, int column) {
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

int CompareItemsEditorCells(int column, const QString& a, const QString& b) {
    if (column == kPriceColumn || column == kBpoMeColumn) {
        const double x = CellNumber(a);
        const double y = CellNumber(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return a.compare(b, Qt::CaseInsensitive);
}

void SortItemsEditorItems(TNewItemsList& items, int column, bool ascending) {
    std::stable_sort(items.begin(), items.end(), [&](const TNewItem* x, const TNewItem* y) {
        const int order = CompareItemsEditorCells(column, ItemsEditorCell(*x, column),
                                                  ItemsEditorCell(*y, column));
        return ascending ? order < 0 : order > 0;
    });
}
