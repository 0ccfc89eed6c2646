#pragma once
// The items editor's list as a table model: one row per listed item with the cells of
// ItemsEditorCell, the item type's colour when the settings colour the editor, and under
// kSortRole the value a column sorts by (a price sorts as a number, whatever the locale
// makes of its text). The window shows it sorted through a QSortFilterProxyModel.

#include <QPalette>

#include "maintenance/ItemsEditorList.h"
#include "ui/ListModel.h"

class ColorSettings;

class ItemsEditorModel : public ListModel<CatalogueItem*> {
    Q_OBJECT
public:
    // The colours are the settings'; the palette gives the system colour for window text.
    ItemsEditorModel(const ColorSettings& colors, const QPalette& palette,
                     QObject* parent = nullptr);

    // Lists the items, in the order given.
    void SetItems(CatalogueItemList items) { SetRows(std::move(items)); }
    // The item of a row of this model; none outside it.
    CatalogueItem* ItemAt(int row) const;
    // The row of this model that shows the item; -1 when none does.
    int RowOf(const CatalogueItem* item) const;
    // The item's cells changed (its price, manufacture choice or ME).
    void ItemChanged(const CatalogueItem* item);

protected:
    QVariant Cell(CatalogueItem* const& item, int column, int role) const override;

private:
    const ColorSettings& colors_;
    QPalette palette_;
};
