#pragma once
// The arithmetic of the main item list: which columns the slots show, how wide the
// window becomes for them, which list column is the sort column, the row of each listed
// item (cell texts with their sort keys) and the order of two rows.

#include <QString>
#include <cstdint>
#include <vector>

#include "core/Columns.h"

class CatalogueItem;
class UserSettings;
class Vexilon;

// The detail panel and the window's margins beside the list.
constexpr int kMainPanelWidth = 432;
// The list never makes the window wider than this much beside the panel.
constexpr int kMainListMaxWidth = 600;

// The codes of the shown columns in slot order: empty slots and codes outside 1..11
// are skipped.
std::vector<std::uint8_t> ShownColumnCodes(const ColumnSlots& columns);

// min(sum of the shown columns' widths + 5, 600) + 432.
int MainWindowWidth(const ColumnSlots& columns);

// The list column that shows sortCode; -1 when sortCode is 0 or not shown.
int SortColumnIndex(const ColumnSlots& columns, std::uint8_t sortCode);

// The material factor of the main window's build costs: the production efficiency
// waste factor (1.25 - 0.05 x level) times the manufacturing installation's multiplier.
double MainMaterialFactor(const UserSettings& settings);

// One cell of a row of the list: the text shown and the key the row sorts by in this
// column, both made once when the list is filled.
struct MainListCell {
    std::uint8_t Code = 0;
    QString Text;
    // Numeric codes: the value the text shows (money as rounded to the cent for display),
    // so that cells showing the same text compare equal and 1,000.00 follows 999.00.
    double Number = 0.0;
    // Text codes: the text case-folded, so that keys compare as the texts do without
    // regard to case. (Numeric cells keep their text here.)
    QString Folded;
};

// The row of a listed Tech 1 item: one cell per shown column, in column order.
struct ListedItemRow {
    CatalogueItem* Item = nullptr;  // not owned
    std::vector<MainListCell> Cells;
};

// The ID cell (code 1): the type ID, sorted as a number.
MainListCell MainListIdCell(std::int32_t typeId);
// A text cell (codes 2-7, 10), sorted by its text without regard to case.
MainListCell MainListTextCell(std::uint8_t code, const QString& text);
// A money cell (codes 8, 9, 11): the value in money format, sorted by the value shown.
MainListCell MainListMoneyCell(std::uint8_t code, double value);

// The row of a Tech 1 item for the shown codes. The invention profit (code 8) is the best
// profit per job of a fresh calculation with every default of the settings.
ListedItemRow MainListRow(const std::vector<std::uint8_t>& codes, CatalogueItem& item,
                          Vexilon& core);

// The order of two rows under the sort column and direction: negative, 0 or positive.
// The comparison is numeric when sortCode is a numeric code, else textual without regard
// to case; descending swaps less and greater. Without a sort column (-1) rows are equal.
int CompareMainListRows(const ListedItemRow& row1, const ListedItemRow& row2, int sortColumn,
                        std::uint8_t sortCode, bool ascending);
