#include "ui/ProductListModel.h"

ProductListModel::ProductListModel(QObject* parent)
    : ListModel({QStringLiteral("Product")}, parent) {}

void ProductListModel::ShowProductsOf(const TNewItem& item) {
    std::vector<TNewItem*> products;
    for (const auto& yield : item.Yields) products.push_back(yield->Item);
    SetRows(std::move(products));
}

TNewItem* ProductListModel::ProductAt(int row) const {
    TNewItem* const* product = RowAt(row);
    return product ? *product : nullptr;
}

int ProductListModel::RowOf(const TNewItem* product) const {
    for (int row = 0; row < rowCount(); ++row)
        if (product && ProductAt(row) == product) return row;
    return -1;
}

QVariant ProductListModel::Cell(TNewItem* const& product, int column, int role) const {
    if (column != 0) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == kSortRole)
        return product ? product->Name : QString();
    return {};
}
