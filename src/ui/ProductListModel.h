#pragma once
// The detail panel's list of the Tech 2 products of its Tech 1 item: one row per
// product, its name, shown whole in the tooltip where the list cuts it.

#include "catalogue/CatalogueItem.h"
#include "ui/ListModel.h"

class ProductListModel : public ListModel<CatalogueItem*> {
    Q_OBJECT
public:
    explicit ProductListModel(QObject* parent = nullptr);
    // The products the item yields, in its order.
    void ShowProductsOf(const CatalogueItem& item);
    // The product of a row; none outside the rows.
    CatalogueItem* ProductAt(int row) const;
    // The first row that shows the product; -1 when none does.
    int RowOf(const CatalogueItem* product) const;

protected:
    QVariant Cell(CatalogueItem* const& product, int column, int role) const override;
};
