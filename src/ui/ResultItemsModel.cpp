/*
 * Lists items with results, one column holding each item's name for display and sorting.
 */
#include "ui/ResultItemsModel.h"

ResultItemsModel::ResultItemsModel(QObject* parent) : ListModel({QStringLiteral("Item")}, parent) {}

CatalogueItem* ResultItemsModel::ItemAt(int row) const {
    CatalogueItem* const* item = RowAt(row);
    return item ? *item : nullptr;
}

QVariant ResultItemsModel::Cell(CatalogueItem* const& item, int column, int role) const {
    // A null item gives an empty cell in every role.
    if (column != 0 || !item) return {};
    if (role == Qt::DisplayRole || role == kSortRole) return item->Name;
    return {};
}
