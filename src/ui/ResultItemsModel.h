#pragma once
// The results window's list of items with results: one row per item, its name.

#include "catalogue/CatalogueItem.h"
#include "ui/ListModel.h"

class ResultItemsModel : public ListModel<CatalogueItem*> {
    Q_OBJECT
public:
    explicit ResultItemsModel(QObject* parent = nullptr);
    // The item of a row; none outside the rows.
    CatalogueItem* ItemAt(int row) const;

protected:
    QVariant Cell(CatalogueItem* const& item, int column, int role) const override;
};
