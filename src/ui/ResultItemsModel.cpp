#include "ui/ResultItemsModel.h"

ResultItemsModel::ResultItemsModel(QObject* parent) : ListModel({QStringLiteral("Item")}, parent) {}

TNewItem* ResultItemsModel::ItemAt(int row) const {
    TNewItem* const* item = RowAt(row);
    return item ? *item : nullptr;
}

QVariant ResultItemsModel::Cell(TNewItem* const& item, int column, int role) const {
    if (column != 0 || !item) return {};
    if (role == Qt::DisplayRole || role == kSortRole) return item->Name;
    return {};
}
