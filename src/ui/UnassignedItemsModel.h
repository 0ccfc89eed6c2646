#pragma once
// The organisation window's Tech 1 items placed nowhere: one row per item, its name,
// dragged onto the tree to place it.

#include "catalogue/CatalogueItem.h"
#include "ui/ListModel.h"

class UnassignedItemsModel : public ListModel<CatalogueItem*> {
    Q_OBJECT
public:
    explicit UnassignedItemsModel(QObject* parent = nullptr);
    // The item of a row; none outside the rows.
    CatalogueItem* ItemAt(int row) const;
    // Every row can be dragged.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    QVariant Cell(CatalogueItem* const& item, int column, int role) const override;
};
