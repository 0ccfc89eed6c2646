/*
 * Shows a list of catalogue item pointers as one draggable column of names.
 */
#include "ui/UnassignedItemsModel.h"

UnassignedItemsModel::UnassignedItemsModel(QObject* parent)
    : ListModel({QStringLiteral("Unassigned Items")}, parent) {}

CatalogueItem* UnassignedItemsModel::ItemAt(int row) const {
    CatalogueItem* const* item = RowAt(row);
    // RowAt gives null outside the rows, which becomes a null item here.
    return item ? *item : nullptr;
}

Qt::ItemFlags UnassignedItemsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QVariant UnassignedItemsModel::Cell(CatalogueItem* const& item, int column, int role) const {
    // Only the first column has data; a null row shows empty, and sorting goes by the displayed
    // name.
    if (column != 0 || !item) return {};
    if (role == Qt::DisplayRole || role == kSortRole) return item->Name;
    return {};
}
