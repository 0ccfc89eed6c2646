/*
 * Orders two tree rows by one column, giving -1, 0 or 1.
 */
#include "ui/ListSort.h"

#include <QTreeWidgetItem>

int CompareListRows(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column) {
    const QVariant x = a.data(column, kSortValueRole);
    const QVariant y = b.data(column, kSortValueRole);
    // A cell with a value beside one without falls back to comparing the texts.
    if (x.isValid() && y.isValid()) {
        const double u = x.toDouble(), v = y.toDouble();
        return (u > v) - (u < v);
    }
    const int order = QString::compare(a.text(column), b.text(column), Qt::CaseInsensitive);
    return (order > 0) - (order < 0);
}
