#pragma once
// The results window's list of items with results: one row per item, its name.

#include "catalogue/Items.h"
#include "ui/ListModel.h"

class ResultItemsModel : public ListModel<TNewItem*> {
    Q_OBJECT
public:
    explicit ResultItemsModel(QObject* parent = nullptr);
    // The item of a row; none outside the rows.
    TNewItem* ItemAt(int row) const;

protected:
    QVariant Cell(TNewItem* const& item, int column, int role) const override;
};
