#pragma once
// The items editor's list as a table model: one row per listed item with the cells of
// ItemsEditorCell, the item type's colour when the settings colour the editor, and under
// kSortRole the value a column sorts by (a price sorts as a number, whatever the locale
// makes of its text). The window shows it sorted through a QSortFilterProxyModel.

#include <QPalette>

#include "maintenance/ItemsEditorList.h"
#include "ui/ListModel.h"

class TColors;

class ItemsEditorModel : public ListModel<TNewItem*> {
    Q_OBJECT
public:
    // The colours are the settings'; the palette gives the system colour for window text.
    ItemsEditorModel(const TColors& colors, const QPalette& palette, QObject* parent = nullptr);

    // Lists the items, in the order given.
    void SetItems(TNewItemsList items) { SetRows(std::move(items)); }
    // The item of a row of this model; none outside it.
    TNewItem* ItemAt(int row) const;
    // The row of this model that shows the item; -1 when none does.
    int RowOf(const TNewItem* item) const;
    // The item's cells changed (its price, manufacture choice or ME).
    void ItemChanged(const TNewItem* item);

protected:
    QVariant Cell(TNewItem* const& item, int column, int role) const override;

private:
    const TColors& colors_;
    QPalette palette_;
};
