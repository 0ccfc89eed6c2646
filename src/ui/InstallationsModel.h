#pragma once
// The known installations as a table: name, time and material multipliers, activity. A
// row is the installation of the same index in the list.

#include <QAbstractTableModel>

#include "catalogue/ProductionLocation.h"

class InstallationsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 4;

    explicit InstallationsModel(const ProductionLocationList& locations, QObject* parent = nullptr);
    // Shows the list as it stands now.
    void Refill();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    const ProductionLocationList& locations_;
    int rows_ = 0;
};
