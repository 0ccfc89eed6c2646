#pragma once
// Sorting the rows of a list view by the value of a cell, never by its text: a number
// shown grouped by the locale (1 000,00 in fr_FR, grouped by a narrow no-break space)
// sorts as the number. A numeric cell keeps its value under kSortValueRole.

#include <Qt>

class QTreeWidgetItem;

inline constexpr int kSortValueRole = Qt::UserRole + 64;

// The order of two rows by one column: by the values under kSortValueRole where both
// cells have one, else by the texts without regard to case. Negative, 0 or positive.
int CompareListRows(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column);
