#pragma once
// What the items editor lists: the catalogue filtered by item type and name, its cells
// and its order. The window and `vexilon-cli prices` share it.

#include <QString>
#include <QVariant>
#include <array>

#include "catalogue/Items.h"

class TUserSettings;
class TVexilon;

// Flags indexed by ItemTypeIndex + 1: slot 0 is index -1 (decryptors and items without a
// type, listed in maintenance mode only), slots 1-12 the item types 0-11.
using TItemsTypeFilter = std::array<bool, 13>;

inline constexpr int kItemsEditorColumnCount = 5;
// "Type", "Name", "Price", "Manufacture", "BPO ME".
QString ItemsEditorColumnCaption(int column);

// The catalogue's items in slot order that pass the type flags and whose name contains
// `name` ignoring case (every name when empty).
TNewItemsList ItemsEditorItems(const TVexilon& core, const TItemsTypeFilter& types,
                               const QString& name);

// The build cost the editor shows: one run at the item's BPO ME with the skill and
// installation material multiplier.
double ItemsEditorBuildCost(const TNewItem& item, const TUserSettings& settings);

// The text of one cell of the item's row.
QString ItemsEditorCell(const TNewItem& item, int column);

// The value a column sorts by: the number for Price and BPO ME (an item without a
// blueprint, shown "-", before every number), so that numbers sort by value in every
// locale; the cell's text case-folded for the other columns.
QVariant ItemsEditorSortValue(const TNewItem& item, int column);

// Sorts the items by the column's sort values, keeping equal ones in their order.
void SortItemsEditorItems(TNewItemsList& items, int column, bool ascending);
