#pragma once
// The main window's item list as a table model: the core's rows (cell texts with their
// sort keys) under the shown columns' captions, numbers right-aligned. MainListSortModel
// shows it sorted by the keys made when the list was filled.

#include <QSortFilterProxyModel>
#include <cstdint>
#include <vector>

#include "core/MainList.h"
#include "ui/ListModel.h"

class MainListModel : public ListModel<ListedItemRow> {
    Q_OBJECT
public:
    explicit MainListModel(QObject* parent = nullptr);

    // The codes of the shown columns, in column order; the rows go with the old columns.
    // Without a code the list keeps one empty column.
    void SetColumns(std::vector<std::uint8_t> codes);
    // The code a column shows; 0 for none.
    std::uint8_t CodeAt(int column) const;
    // The item of a row of this model; none outside it.
    CatalogueItem* ItemAt(int row) const;

protected:
    QVariant Cell(const ListedItemRow& row, int column, int role) const override;

private:
    std::vector<std::uint8_t> codes_;
};

// The list in the order of one column: rows compare as CompareMainListRows has them (the
// keys, not the texts), the direction is the sort order.
class MainListSortModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    MainListSortModel(MainListModel* source, QObject* parent = nullptr);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    const MainListModel* source_;
};
