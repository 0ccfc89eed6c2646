#pragma once
// The arithmetic of the main item list: which columns the slots show, how wide the
// window becomes for them, which list column is the sort column, the text of each cell
// and the order of two rows.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/Columns.h"

class TNewItem;
class TUserSettings;
class TVexilon;

// The detail panel and the window's margins beside the list.
constexpr int kMainPanelWidth = 432;
// The list never makes the window wider than this much beside the panel.
constexpr int kMainListMaxWidth = 600;

// The codes of the shown columns in slot order: empty slots and codes outside 1..11
// are skipped.
std::vector<std::uint8_t> ShownColumnCodes(const TColumnSlots& columns);

// min(sum of the shown columns' widths + 5, 600) + 432.
int MainWindowWidth(const TColumnSlots& columns);

// The list column that shows sortCode; -1 when sortCode is 0 or not shown.
int SortColumnIndex(const TColumnSlots& columns, std::uint8_t sortCode);

// The material factor of the main window's build costs: the production efficiency
// waste factor (1.25 - 0.05 x level) times the manufacturing installation's multiplier.
double MainMaterialFactor(const TUserSettings& settings);

// The text of one cell of the row of a Tech 1 item. The invention profit (code 8) is
// the best profit per job of a fresh calculation with every default of the settings.
QString MainListCellText(int code, TNewItem& item, TVexilon& core);

// The texts of a row for the shown codes: the caption first, then the sub-items.
QStringList MainListRowTexts(const std::vector<std::uint8_t>& codes, TNewItem& item,
                             TVexilon& core);

// The order of two rows (their texts as MainListRowTexts gives them) under the sort
// column and direction: negative, 0 or positive. Numeric codes compare their values
// after the separators are removed, the others compare text without regard to case.
int CompareMainListRows(const QStringList& row1, const QStringList& row2, int sortColumn,
                        std::uint8_t sortCode, bool ascending);
