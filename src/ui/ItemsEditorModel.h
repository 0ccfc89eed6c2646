#pragma once
// The items editor's list as a table model: one row per listed item with the cells of
// ItemsEditorCell, the item type's colour when the settings colour the editor, and under
// kSortRole the value a column sorts by (a price sorts as a number, whatever the locale
// makes of its text). The window shows it sorted through a QSortFilterProxyModel.

#include <QAbstractTableModel>
#include <QPalette>

#include "maintenance/ItemsEditorList.h"

class TColors;

class ItemsEditorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kSortRole = Qt::UserRole + 1;

    // The colours are the settings'; the palette gives the system colour for window text.
    ItemsEditorModel(const TColors& colors, const QPalette& palette, QObject* parent = nullptr);

    // Lists the items, in the order given.
    void SetItems(TNewItemsList items);
    // The item of a row of this model; none outside it.
    TNewItem* ItemAt(int row) const;
    // The row of this model that shows the item; -1 when none does.
    int RowOf(const TNewItem* item) const;
    // The item's cells changed (its price, manufacture choice or ME).
    void ItemChanged(const TNewItem* item);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const TColors& colors_;
    QPalette palette_;
    TNewItemsList items_;
};
