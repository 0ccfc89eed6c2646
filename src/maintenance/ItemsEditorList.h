#pragma once
// What the items editor lists: the catalogue filtered by item type and name, its cells
// and its order. The window and `vexilon-cli prices` share it.

#include <QString>
#include <QVariant>
#include <array>

#include "catalogue/CatalogueItem.h"

class RuleSet;
class UserSettings;
class Vexilon;

// Flags indexed by ItemTypeIndex + 1: slot 0 is index -1 (decryptors and items without a
// type, listed in maintenance mode only), slots 1-12 the item types 0-11.
using ItemTypeChecks = std::array<bool, 13>;

inline constexpr int kItemsEditorColumnCount = 5;
// "Type", "Name", "Price", "Manufacture", "BPO ME".
QString ItemsEditorColumnCaption(int column);

// The catalogue's items in slot order that pass the type flags and whose name contains
// `name` ignoring case (every name when empty).
CatalogueItemList ItemsEditorItems(const Vexilon& core, const ItemTypeChecks& types,
                                   const QString& name);

// The build cost the editor shows: one run at the item's BPO ME, built as the folder's
// rules build it (2011: the skill and installation material multiplier; today: the
// manufacturing facility).
double ItemsEditorBuildCost(const CatalogueItem& item, const RuleSet& rules);

// The text of one cell of the item's row.
QString ItemsEditorCell(const CatalogueItem& item, int column);

// The value a column sorts by: the number for Price and BPO ME (an item without a
// blueprint, shown "-", before every number), so that numbers sort by value in every
// locale; the cell's text case-folded for the other columns.
QVariant ItemsEditorSortValue(const CatalogueItem& item, int column);

// Sorts the items by the column's sort values, keeping equal ones in their order.
void SortItemsEditorItems(CatalogueItemList& items, int column, bool ascending);
