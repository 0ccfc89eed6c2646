/*
 * Builds the rows of the main item list and compares them for sorting. ShownColumnCodes turns the
 * settings' slots into the codes actually shown, skipping 0 and unknown codes. Both MainListRow
 * and SortColumnIndex index by that list, so a cell's position is the position of its column. Each
 * cell keeps its text, a number and a folded text. CompareMainListRows sorts by the number for
 * numeric codes and by the folded text otherwise.
 */
#include "core/MainList.h"

#include <algorithm>
#include <optional>

#include "calc/InventionCalculation.h"
#include "catalogue/CatalogueItem.h"
#include "catalogue/Vocabulary.h"
#include "core/Vexilon.h"
#include "settings/UserSettings.h"

std::vector<std::uint8_t> ShownColumnCodes(const ColumnSlots& columns) {
    std::vector<std::uint8_t> codes;
    for (std::uint8_t code : columns)
        if (FindColumnCode(code)) codes.push_back(code);
    return codes;
}

int MainWindowWidth(const ColumnSlots& columns) {
    int total = 0;
    for (std::uint8_t code : ShownColumnCodes(columns)) total += ColumnWidth(code);
    // The columns' widths plus 5 are capped at kMainListMaxWidth, then the panel is added. For
    // example, two columns of 200 and 100 give 305 before the cap.
    return std::min(total + 5, kMainListMaxWidth) + kMainPanelWidth;
}

int SortColumnIndex(const ColumnSlots& columns, std::uint8_t sortCode) {
    if (sortCode == 0) return -1;
    // The index among the shown columns: it is the slot position as long as the slots
    // are contiguous, and still names the right column when a damaged settings file
    // left gaps or unknown codes in them.
    const std::vector<std::uint8_t> codes = ShownColumnCodes(columns);
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == sortCode) return static_cast<int>(i);
    return -1;
}

double MainMaterialFactor(const UserSettings& settings) {
    // The same product ItemInfo uses as its build multiplier.
    return settings.Skills->SkillWasteFactor() * settings.Installation->ManufactureMaterialModifier;
}

namespace {
QString YieldName(const CatalogueItem& item, int index) {
    const ItemAmount* yield = item.GetYield(index);
    return (yield && yield->Item) ? yield->Item->Name : QString();
}

double BuildCostOf(const CatalogueItem& item, Vexilon& core) {
    // The cost of one run at the blueprint's own ME, worked out by the core's rules.
    return core.Rules().BuildCost(item, 1, item.BpoME);
}

// The case-folded text. Names in the catalogue are nearly all ASCII, where folding is
// lowering A-Z; that is done here, as Qt's general folding costs more than the rest of
// a text cell. A text without capitals is shared, not copied.
QString FoldedText(const QString& text) {
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    auto isUpper = [](char16_t c) { return c >= u'A' && c <= u'Z'; };
    qsizetype firstUpper = size;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        // One character outside ASCII sends the whole text to Qt's full folding.
        if (c >= 0x80) return text.toCaseFolded();
        if (firstUpper == size && isUpper(c)) firstUpper = i;
    }
    if (firstUpper == size) return text;
    QString folded = text;
    QChar* out = folded.data();
    // Characters before firstUpper are already known to be lower case, so the loop starts there;
    // "Tritanium" starts at 0 and becomes "tritanium".
    for (qsizetype i = firstUpper; i < size; ++i) {
        const char16_t c = out[i].unicode();
        if (isUpper(c)) out[i] = QChar(static_cast<char16_t>(c + (u'a' - u'A')));
    }
    return folded;
}
}  // namespace

MainListCell MainListIdCell(std::int32_t typeId) {
    const QString text = QString::number(typeId);
    // The ID's number makes it sort numerically, and its text doubles as the folded form.
    return {1, text, static_cast<double>(typeId), text};
}

MainListCell MainListTextCell(std::uint8_t code, const QString& text) {
    // A text cell's number stays 0; it sorts by the folded text.
    return {code, text, 0.0, FoldedText(text)};
}

MainListCell MainListMoneyCell(std::uint8_t code, double value) {
    const QString text = MoneyText(value);
    // The cell sorts by MoneyShownValue of the value rather than by the raw value.
    return {code, text, MoneyShownValue(value), text};
}

ListedItemRow MainListRow(const std::vector<std::uint8_t>& codes, CatalogueItem& item,
                          Vexilon& core) {
    ListedItemRow row;
    row.Item = &item;
    row.Cells.reserve(codes.size());
    // The build cost feeds two columns; it is worked out once per row.
    std::optional<double> buildCost;
    auto build = [&] {
        if (!buildCost) buildCost = BuildCostOf(item, core);
        return *buildCost;
    };
    for (std::uint8_t code : codes) {
        switch (code) {
            case 1:
                row.Cells.push_back(MainListIdCell(item.TypeID));
                break;
            case 2:
                row.Cells.push_back(MainListTextCell(code, item.Name));
                break;
            case 3:
                row.Cells.push_back(
                    MainListTextCell(code, InventionTypeShortName(item.InventionType)));
                break;
            case 4:
                row.Cells.push_back(MainListTextCell(code, SkillName(item.DatacoreSkill1)));
                break;
            case 5:
                row.Cells.push_back(MainListTextCell(code, SkillName(item.DatacoreSkill2)));
                break;
            case 6:
                row.Cells.push_back(MainListTextCell(code, YieldName(item, 0)));
                break;
            case 7:
                row.Cells.push_back(MainListTextCell(code, YieldName(item, 1)));
                break;
            case 8: {
                // Each row with this column builds a full invention calculation and shows the best
                // profit per job it finds.
                InventionCalculation invention = core.NewInvention(&item);
                row.Cells.push_back(MainListMoneyCell(code, invention.BestProfitPerJob()));
                break;
            }
            case 9:
                row.Cells.push_back(MainListMoneyCell(code, build()));
                break;
            case 10:
                row.Cells.push_back(MainListTextCell(code, RaceName(item.InventionRace)));
                break;
            case 11:
                // The item's price minus the cost of one build run.
                row.Cells.push_back(MainListMoneyCell(code, item.Price - build()));
                break;
            default:
                // An unknown code still gets an empty cell, so the cell count always equals the
                // code count and positions stay aligned.
                row.Cells.push_back(MainListTextCell(code, QString()));
                break;
        }
    }
    return row;
}

int CompareMainListRows(const ListedItemRow& row1, const ListedItemRow& row2, int sortColumn,
                        std::uint8_t sortCode, bool ascending) {
    // A missing sort column, or one past either row's cells, makes the rows equal, so the order is
    // left to the caller's sort.
    if (sortColumn < 0) return 0;
    const auto column = static_cast<std::size_t>(sortColumn);
    if (column >= row1.Cells.size() || column >= row2.Cells.size()) return 0;
    const MainListCell& a = row1.Cells[column];
    const MainListCell& b = row2.Cells[column];
    int result = 0;
    // The sort code, not the cell's own code, chooses number or text. NaN numbers compare as equal
    // to everything.
    if (IsNumericColumn(sortCode)) {
        result = (a.Number > b.Number) - (a.Number < b.Number);
    } else {
        // A case-sensitive compare of already-folded texts, so ASCII names sort without regard to
        // case.
        const int c = QString::compare(a.Folded, b.Folded, Qt::CaseSensitive);
        result = (c > 0) - (c < 0);
    }
    // Always -1, 0 or 1, with the sign reversed for a descending sort.
    return ascending ? result : -result;
}
