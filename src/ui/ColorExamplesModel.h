#pragma once
// The settings' example list: one name a row, each drawn in its item type's colour (the
// view's own text colour where none is set).

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <optional>
#include <vector>

class ColorExamplesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ColorExamplesModel(QStringList names, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void SetColor(int row, std::optional<QColor> color);

private:
    QStringList names_;
    std::vector<std::optional<QColor>> colors_;
};
