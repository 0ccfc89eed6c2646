#pragma once
// The single item editor's lists: the entries linked to the item (name, amount, damage),
// or only the names of catalogue items. A row's item is ItemAt(row).

#include <QAbstractTableModel>
#include <vector>

class CatalogueItem;
class ItemAmount;

class LinkedItemsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // With `namesOnly` the model shows items (SetItems) in one column; else linked
    // entries (SetEntries) in three.
    explicit LinkedItemsModel(bool namesOnly, QObject* parent = nullptr);
    void SetEntries(std::vector<const ItemAmount*> entries);
    void SetItems(std::vector<CatalogueItem*> items);
    CatalogueItem* ItemAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    bool namesOnly_;
    std::vector<const ItemAmount*> entries_;
    std::vector<CatalogueItem*> items_;
};
