/*
 * Lists the products a Tech 1 item yields, one pointer per row taken from its yields. A single
 * column shows each product's name for display, tooltip and sorting.
 */
#include "ui/ProductListModel.h"

ProductListModel::ProductListModel(QObject* parent)
    : ListModel({QStringLiteral("Product")}, parent) {}

void ProductListModel::ShowProductsOf(const CatalogueItem& item) {
    std::vector<CatalogueItem*> products;
    // A yield whose Item is null still gets a row, shown with an empty name by Cell.
    for (const auto& yield : item.Yields) products.push_back(yield->Item);
    SetRows(std::move(products));
}

CatalogueItem* ProductListModel::ProductAt(int row) const {
    CatalogueItem* const* product = RowAt(row);
    return product ? *product : nullptr;
}

int ProductListModel::RowOf(const CatalogueItem* product) const {
    // A null product never matches, not even a null row, so RowOf(nullptr) is -1.
    for (int row = 0; row < rowCount(); ++row)
        if (product && ProductAt(row) == product) return row;
    return -1;
}

QVariant ProductListModel::Cell(CatalogueItem* const& product, int column, int role) const {
    if (column != 0) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole || role == kSortRole)
        return product ? product->Name : QString();
    return {};
}
