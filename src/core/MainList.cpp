#include "core/MainList.h"

#include <algorithm>

#include "calc/Invention.h"
#include "catalogue/GlobalRecordsAndEnums.h"
#include "catalogue/Items.h"
#include "core/Vexilon.h"
#include "settings/UserSettings.h"

std::vector<std::uint8_t> ShownColumnCodes(const TColumnSlots& columns) {
    std::vector<std::uint8_t> codes;
    for (std::uint8_t code : columns)
        if (FindColumnCode(code)) codes.push_back(code);
    return codes;
}

int MainWindowWidth(const TColumnSlots& columns) {
    int total = 0;
    for (std::uint8_t code : ShownColumnCodes(columns)) total += ColumnWidth(code);
    return std::min(total + 5, kMainListMaxWidth) + kMainPanelWidth;
}

int SortColumnIndex(const TColumnSlots& columns, std::uint8_t sortCode) {
    if (sortCode == 0) return -1;
    // The index among the shown columns: it is the slot position as long as the slots
    // are contiguous, and still names the right column when a damaged settings file
    // left gaps or unknown codes in them.
    const std::vector<std::uint8_t> codes = ShownColumnCodes(columns);
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == sortCode) return static_cast<int>(i);
    return -1;
}

double MainMaterialFactor(const TUserSettings& settings) {
    return settings.Skills->SkillWasteFactor() * settings.Installation->ManufactureMaterialModifier;
}

namespace {
QString YieldName(const TNewItem& item, int index) {
    const TItemAmount* yield = item.GetYield(index);
    return (yield && yield->Item) ? yield->Item->Name : QString();
}

double BuildCostOf(const TNewItem& item, TVexilon& core) {
    return item.BuildCost(1, item.BpoME, MainMaterialFactor(core.Settings()));
}
}  // namespace

QString MainListCellText(int code, TNewItem& item, TVexilon& core) {
    switch (code) {
        case 1:
            return QString::number(item.TypeID);
        case 2:
            return item.Name;
        case 3:
            return InventionTypeShortName(item.InventionType);
        case 4:
            return SkillName(item.DatacoreSkill1);
        case 5:
            return SkillName(item.DatacoreSkill2);
        case 6:
            return YieldName(item, 0);
        case 7:
            return YieldName(item, 1);
        case 8: {
            TInvention invention = core.NewInvention(&item);
            return MoneyText(invention.BestProfitPerJob());
        }
        case 9:
            return MoneyText(BuildCostOf(item, core));
        case 10:
            return RaceName(item.InventionRace);
        case 11:
            return MoneyText(item.Price - BuildCostOf(item, core));
        default:
            return QString();
    }
}

QStringList MainListRowTexts(const std::vector<std::uint8_t>& codes, TNewItem& item,
                             TVexilon& core) {
    QStringList texts;
    texts.reserve(static_cast<int>(codes.size()));
    for (std::uint8_t code : codes) texts << MainListCellText(code, item, core);
    return texts;
}

int CompareMainListRows(const QStringList& row1, const QStringList& row2, int sortColumn,
                        std::uint8_t sortCode, bool ascending) {
    if (sortColumn < 0) return 0;
    return CompareListItems(row1, row2, IsNumericColumn(sortCode), sortColumn, ascending);
}
